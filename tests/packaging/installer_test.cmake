# The Windows installer as a user runs it, under Wine in a fresh 64-bit
# prefix: made by the build, installed silently (/S), every file where its
# hosts look and as it was staged, the uninstaller registered under
# Add/Remove Programs; the module's own tests (factory, a whole session
# against the reference) run on each installed bundle; then the silent
# uninstaller leaves none of it behind. The same again with the 32-bit
# plug-in as the single file (/32BIT=FILE).
#   cmake -DBUILD_DIR=... -DINSTALLER=... -DSTAGE=... -DPREFIX=... -DWINE=...
#         -DWINEBOOT=... -DWINESERVER=... -DNAME=... -DMODULE_NAME=...
#         -DX86_DIR=... -DX86_64_DIR=... -P installer_test.cmake
cmake_policy(VERSION 3.25)
foreach(var BUILD_DIR INSTALLER STAGE PREFIX WINE WINEBOOT WINESERVER NAME MODULE_NAME X86_DIR
    X86_64_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target windows_installer
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed OR NOT EXISTS ${INSTALLER})
  message(FATAL_ERROR "the Windows installer was not made:\n${output}")
endif()

set(wine_environment WINEPREFIX=${PREFIX} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
# Runs a Windows program and waits until every process of the prefix has
# ended (an uninstaller runs on from a copy of itself).
function(run_in_prefix what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_environment} ${ARGN}
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_environment} ${WINESERVER} -w)
  if(failed)
    message(FATAL_ERROR "${what} failed (${failed}):\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE ${PREFIX})
run_in_prefix("wineboot" ${WINEBOOT} --init)
set(drive ${PREFIX}/drive_c)
if(NOT IS_DIRECTORY "${drive}/Program Files (x86)")
  message(FATAL_ERROR "${PREFIX} is not a 64-bit prefix")
endif()
run_in_prefix("the silent install" ${WINE} ${INSTALLER} /S)

# Each part's folder on drive C: and the folder of the uninstaller.
set(part_vst3_64 "${drive}/Program Files/Common Files/VST3")
set(part_vst3_32_bundle "${drive}/Program Files (x86)/Common Files/VST3")
set(part_vst3_32_file "${part_vst3_32_bundle}")
set(part_clap "${drive}/Program Files/Common Files/CLAP")
set(own "${drive}/Program Files/${NAME}")
set(optional_parts "")
if(IS_DIRECTORY ${STAGE}/clap)
  set(optional_parts clap)
endif()

# Every part's folder holds what was staged for it, and nothing else.
function(check_installed)
  foreach(part ${ARGN})
    set(folder "${part_${part}}")
    file(GLOB_RECURSE staged RELATIVE ${STAGE}/${part} ${STAGE}/${part}/*)
    file(GLOB_RECURSE found RELATIVE "${folder}" "${folder}/*")
    list(SORT staged)
    list(SORT found)
    if(NOT found STREQUAL staged)
      message(FATAL_ERROR "${folder} holds\n  ${found}\nin place of\n  ${staged}")
    endif()
    foreach(file ${staged})
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${STAGE}/${part}/${file}
        "${folder}/${file}" RESULT_VARIABLE differ)
      if(differ)
        message(FATAL_ERROR "${folder}/${file} is not the file that was staged")
      endif()
    endforeach()
  endforeach()
  file(GLOB own_files RELATIVE "${own}" "${own}/*")
  list(SORT own_files)
  if(NOT own_files STREQUAL "LICENCE.txt;Uninstall ${NAME}.exe")
    message(FATAL_ERROR "${own} holds ${own_files}")
  endif()
endfunction()

# The registry as Wine keeps it in the prefix (written when its server ends).
function(uninstall_entry out)
  file(READ ${PREFIX}/system.reg registry)
  string(REGEX MATCH
    "\n\\[Software\\\\\\\\Microsoft\\\\\\\\Windows\\\\\\\\CurrentVersion\\\\\\\\Uninstall\\\\\\\\${NAME}\\][^[]*"
    entry "${registry}")
  set(${out} "${entry}" PARENT_SCOPE)
endfunction()

# The module's own tests (the factory, a whole session against the
# reference) of the Windows build in DIR on the installed module at PATH.
function(test_installed dir path)
  foreach(test module_bundle_test module_session_test)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
        "FERROVANE_TEST_BUNDLE=${path}" ${WINE} ${dir}/tests/module/${test}.exe
      RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
      message(FATAL_ERROR "${test} fails on ${path}:\n${output}")
    endif()
  endforeach()
endfunction()

# The silent uninstaller takes every part with it, and its entry.
function(uninstall)
  run_in_prefix("the silent uninstall" ${WINE} "C:\\Program Files\\${NAME}\\Uninstall ${NAME}.exe" /S)
  set(left "")
  foreach(part vst3_64 vst3_32_bundle vst3_32_file ${optional_parts})
    file(GLOB staged RELATIVE ${STAGE}/${part} ${STAGE}/${part}/*)
    foreach(file ${staged})
      if(EXISTS "${part_${part}}/${file}")
        list(APPEND left "${part_${part}}/${file}")
      endif()
    endforeach()
  endforeach()
  if(EXISTS "${own}")
    list(APPEND left "${own}")
  endif()
  uninstall_entry(entry)
  if(entry)
    list(APPEND left "the entry under Add/Remove Programs")
  endif()
  if(left)
    message(FATAL_ERROR "the uninstaller leaves behind:\n  ${left}")
  endif()
endfunction()

set(module ${MODULE_NAME}.vst3)
check_installed(vst3_64 vst3_32_bundle ${optional_parts})
uninstall_entry(entry)
foreach(value
    "\"DisplayName\"=\"${NAME}\""
    "\"UninstallString\"=\"\\\\\"C:\\\\\\\\Program Files\\\\\\\\${NAME}\\\\\\\\Uninstall ${NAME}.exe\\\\\"\""
    "\"QuietUninstallString\"=\"[^\n]* /S\"")
  if(NOT entry MATCHES "\n${value}\n")
    message(FATAL_ERROR "the uninstaller is not registered with ${value}:\n${entry}")
  endif()
endforeach()
test_installed(${X86_64_DIR} "C:/Program Files/Common Files/VST3/${module}")
test_installed(${X86_DIR} "C:/Program Files (x86)/Common Files/VST3/${module}")
uninstall()

# The other form of the 32-bit plug-in, chosen on the command line.
run_in_prefix("the silent install of the 32-bit single file" ${WINE} ${INSTALLER} /S /32BIT=FILE)
check_installed(vst3_64 vst3_32_file ${optional_parts})
test_installed(${X86_DIR} "C:/Program Files (x86)/Common Files/VST3/${module}")
uninstall()
