// Basic VST types and the SDK version string named by the factory entries.
#pragma once

#include "pluginterfaces/base/ftypes.h"

// The VST version that the class entries report in PClassInfo2::sdkVersion.
#define kVstVersionMajor 3
#define kVstVersionMinor 1
#define kVstVersionSub 0
#define VST_VERSION 0x030100
#define kVstVersionString "VST 3.1.0"

namespace Steinberg
{
namespace Vst
{

using TChar = char16;
// 128 UTF-16 units ending at the first 0 unit; decays to TChar* as a parameter.
using String128 = TChar[128];
// 8-bit string; not the same as Steinberg::CString (UTF-16).
using CString = const char8*;

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using CtrlNumber = int16;
using TQuarterNotes = double;
using TSamples = int64;

using ParamID = uint32;
using ParamValue = double;
using SampleRate = double;
using Sample32 = float;
using Sample64 = double;

using Speaker = uint64;
using SpeakerArrangement = uint64;

using KnobMode = int32;

static constexpr ParamID kNoParamId = 0xFFFFFFFF;
static constexpr ParamID kMaxParamId = 0x7FFFFFFF;

} // namespace Vst
} // namespace Steinberg
