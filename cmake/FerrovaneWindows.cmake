# The Windows builds, cross-compiled with MinGW-w64 beside this Linux build
# (-DFERROVANE_WINDOWS=ON):
#   <build>/windows-x86      the 32-bit module and its tests
#   <build>/windows-x86_64   the 64-bit bundle, the CLAP module and their tests
# Both build with this build and as it is configured; their tests run under
# Wine as tests of this build, and the Linux-side tests read their files.
include(ExternalProject)

set(FERROVANE_WINDOWS_ARCHS x86 x86_64)
set(FERROVANE_WINDOWS_TRIPLET_x86 i686-w64-mingw32)
set(FERROVANE_WINDOWS_TRIPLET_x86_64 x86_64-w64-mingw32)

foreach(arch ${FERROVANE_WINDOWS_ARCHS})
  set(FERROVANE_WINDOWS_${arch}_DIR ${CMAKE_BINARY_DIR}/windows-${arch})
  set(FERROVANE_WINDOWS_${arch}_WINEPREFIX ${FERROVANE_WINDOWS_${arch}_DIR}/wine-prefix)
  ExternalProject_Add(windows_${arch}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${FERROVANE_WINDOWS_${arch}_DIR}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/${FERROVANE_WINDOWS_TRIPLET_${arch}}.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      # No debugging information, as the Windows packages ship none: a third
      # less build time. The optimisation stays the Linux build's.
      "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
      -DFERROVANE_WERROR=${FERROVANE_WERROR}
      -DFERROVANE_TESTS=${FERROVANE_TESTS}
      -DFERROVANE_WINEPREFIX=${FERROVANE_WINDOWS_${arch}_WINEPREFIX}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
endforeach()
