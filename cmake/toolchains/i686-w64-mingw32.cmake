# Windows x86 (32-bit), the plug-in's own platform:
#   cmake -B build/windows-x86 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake
set(FERROVANE_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_common.cmake)

# Doubles in SSE2 registers, as on x86_64: the x87 unit's 80-bit registers
# would round differently and break bit-exact results. Hosts may call in with
# a stack aligned to 4 bytes only, so functions realign it for their slots.
string(APPEND CMAKE_C_FLAGS_INIT " -msse2 -mfpmath=sse -mstackrealign")
string(APPEND CMAKE_CXX_FLAGS_INIT " -msse2 -mfpmath=sse -mstackrealign")
