# Shared part of the MinGW-w64 cross toolchains (Debian's g++-mingw-w64-*-posix).
# The including file sets FERROVANE_MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model: std::thread and friends through winpthread.
set(CMAKE_C_COMPILER ${FERROVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FERROVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FERROVANE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FERROVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC cannot align stack slots beyond 16 bytes on Windows (the AVX and
# AVX-512 kernels spill wider vectors): the assembler writes every aligned
# vector move as an unaligned one, which costs nothing on aligned data.
string(APPEND CMAKE_C_FLAGS_INIT " -Wa,-muse-unaligned-vector-move")
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wa,-muse-unaligned-vector-move")

# libgcc, libstdc++ and winpthread go into every binary, so that a plug-in or
# test program imports nothing but DLLs that come with Windows.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static")
endforeach()

# Test programs run under Wine.
find_program(FERROVANE_WINE wine)
if(FERROVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FERROVANE_WINE})
endif()
