# Makes the Debian package with CPACK_CONFIG, unpacks it into a fresh root
# under WORK and loads the plug-in from the root's /usr/lib/vst3/ with the
# root's own command-line host. With BUILD_DIR and ZIP, also builds the
# Windows zip and checks the layout that it unpacks to.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/deb ${WORK}/root)

execute_process(COMMAND cpack -G DEB --config ${CPACK_CONFIG} -B ${WORK}/deb
  RESULT_VARIABLE failed OUTPUT_QUIET)
file(GLOB debs ${WORK}/deb/*.deb)
list(LENGTH debs count)
if(failed OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no single .deb (${failed}): ${debs}")
endif()
execute_process(COMMAND dpkg-deb -x ${debs} ${WORK}/root RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dpkg-deb cannot unpack ${debs}")
endif()

set(bundle ${WORK}/root/usr/lib/vst3/${MODULE_NAME}.vst3)
foreach(file
    ${bundle}/Contents/x86_64-linux/${MODULE_NAME}.so
    ${bundle}/Contents/Resources/moduleinfo.json
    ${WORK}/root/usr/bin/ferrovane-host)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "the package does not install ${file}")
  endif()
endforeach()
execute_process(COMMAND ${WORK}/root/usr/bin/ferrovane-host info ${bundle}
  RESULT_VARIABLE failed OUTPUT_VARIABLE info ERROR_VARIABLE errors)
if(failed OR NOT info MATCHES "Audio Module Class +\"Ferrovane\"")
  message(FATAL_ERROR "the installed host does not load the installed plug-in (${failed}):\n${info}${errors}")
endif()

if(NOT ZIP)
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target windows_zip
  RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "the Windows zip was not made")
endif()
file(MAKE_DIRECTORY ${WORK}/zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK}/zip
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${ZIP} does not unpack")
endif()
file(GLOB_RECURSE unpacked RELATIVE ${WORK}/zip ${WORK}/zip/*)
list(FILTER unpacked EXCLUDE REGEX "/Contents/Resources/")
list(SORT unpacked)
set(expected
  "32-bit single file/${MODULE_NAME}.vst3"
  INSTALL.txt
  ${MODULE_NAME}.vst3/Contents/x86-win/${MODULE_NAME}.vst3
  ${MODULE_NAME}.vst3/Contents/x86_64-win/${MODULE_NAME}.vst3)
if(NOT unpacked STREQUAL expected)
  message(FATAL_ERROR "the zip holds\n  ${unpacked}\nin place of\n  ${expected}")
endif()
if(NOT EXISTS ${WORK}/zip/${MODULE_NAME}.vst3/Contents/Resources/moduleinfo.json)
  message(FATAL_ERROR "the zip's bundle has no Contents/Resources/moduleinfo.json")
endif()
file(READ ${WORK}/zip/INSTALL.txt note)
if(NOT note MATCHES "Common Files.VST3")
  message(FATAL_ERROR "INSTALL.txt does not name the common VST 3 folder")
endif()
