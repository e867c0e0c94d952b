// Pushes the structure packing used by the interface headers. Included in
// pairs with falignpop.h; deliberately without an include guard.
// On every x86 target the value is at least the largest natural alignment, so
// structs keep natural alignment; the pragmas pin that down for every compiler.
#if defined(_WIN32)
#pragma pack(push)
#if defined(_WIN64) || defined(_M_ARM64)
#pragma pack(16)
#else
#pragma pack(8)
#endif
#elif defined(__APPLE__)
#if defined(__LP64__)
#pragma pack(push, 16)
#else
#pragma pack(push, 1)
#endif
#else
#if defined(__LP64__) || defined(_LP64)
#pragma pack(push, 16)
#else
#pragma pack(push, 8)
#endif
#endif
