# ferrovane_test(NAME SOURCES file... [LIBS lib...] [LABELS label...] [X_DISPLAY])
# One GoogleTest executable registered with CTest; cross-built test programs
# run under the toolchain's emulator (Wine), in a Wine prefix of the build,
# and with X_DISPLAY (they open windows) on a private Xvfb of their own.
# Each label also names a target, tests_<label>, that builds the tests
# carrying it and nothing else.
if(CMAKE_CROSSCOMPILING)
  # Debian's googletest package ships the sources; they are built for the target.
  set(FERROVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${FERROVANE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its own targets come with the GTest:: names that find_package gives.
  foreach(lib gtest gtest_main gmock gmock_main)
    target_compile_options(${lib} PRIVATE -w)
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()

# Wine for test programs: quiet, and without the Mono and Gecko installers.
set(FERROVANE_WINE_SETTINGS WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
if(CMAKE_CROSSCOMPILING_EMULATOR)
  # The fixture "wine" creates the prefix before the first test program runs.
  set(FERROVANE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH "Wine prefix of the tests")
  set(FERROVANE_WINE_ENVIRONMENT WINEPREFIX=${FERROVANE_WINEPREFIX} ${FERROVANE_WINE_SETTINGS})
  find_program(FERROVANE_WINEBOOT wineboot REQUIRED)
  set(FERROVANE_PRIVATE_XVFB ${CMAKE_CURRENT_LIST_DIR}/on_private_xvfb.sh)
endif()

function(ferrovane_test name)
  cmake_parse_arguments(T "X_DISPLAY" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  if(T_X_DISPLAY AND CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME ${name} COMMAND ${FERROVANE_PRIVATE_XVFB} ${CMAKE_CROSSCOMPILING_EMULATOR}
      $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${FERROVANE_WINE_ENVIRONMENT}" FIXTURES_REQUIRED wine)
  endif()
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  foreach(label ${T_LABELS})
    if(NOT TARGET tests_${label})
      add_custom_target(tests_${label})
    endif()
    add_dependencies(tests_${label} ${name})
  endforeach()
endfunction()
