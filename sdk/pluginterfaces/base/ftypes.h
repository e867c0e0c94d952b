// Primitive types and platform macros shared by every interface header.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define SMTG_OS_WINDOWS 1
#define SMTG_OS_LINUX 0
#define SMTG_OS_MACOS 0
#elif defined(__APPLE__)
#define SMTG_OS_WINDOWS 0
#define SMTG_OS_LINUX 0
#define SMTG_OS_MACOS 1
#else
#define SMTG_OS_WINDOWS 0
#define SMTG_OS_LINUX 1
#define SMTG_OS_MACOS 0
#endif

#if defined(_WIN64) || defined(_M_ARM64) || defined(__LP64__) || defined(_LP64)
#define SMTG_PLATFORM_64 1
#else
#define SMTG_PLATFORM_64 0
#endif

// Windows hosts treat the interfaces as COM interfaces: IIDs are stored in
// GUID byte order and result codes are HRESULTs.
#if SMTG_OS_WINDOWS
#define COM_COMPATIBLE 1
#else
#define COM_COMPATIBLE 0
#endif

// Every interface method and factory entry uses the COM calling convention on
// Windows; without it 32-bit MSVC would use __thiscall and break the ABI.
#if SMTG_OS_WINDOWS
#define PLUGIN_API __stdcall
// A module that lists its exports in a .def file defines this as empty, so
// that the decorated names do not leave the DLL as well.
#ifndef SMTG_EXPORT_SYMBOL
#define SMTG_EXPORT_SYMBOL __declspec(dllexport)
#endif
#else
#define PLUGIN_API
#define SMTG_EXPORT_SYMBOL __attribute__((visibility("default")))
#endif

namespace Steinberg
{

using int8 = char;
using uint8 = std::uint8_t;
using uchar = unsigned char;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using TSize = int64;
using tresult = int32;
using TBool = uint8;
using TPtrInt = std::uintptr_t;

using char8 = char;
// A UTF-16 code unit on every platform (wchar_t is 4 bytes on Linux).
using char16 = char16_t;
using tchar = char16;

using CStringA = const char8*;
using CStringW = const char16*;
using CString = const tchar*;
// Message IDs, class and interface IDs in createInstance, platform type names.
using FIDString = const char8*;

} // namespace Steinberg
