# Unpacks the Debian package in DEB_DIR into a fresh root under WORK and
# loads the plug-in from the root's /usr/lib/vst3/ with the root's own
# command-line host, and finds the LV2 plug-in in the root's /usr/lib/lv2/. With BUILD_DIR, ZIP and ZIP_FOLDER, also builds the
# Windows zip and checks the layout that it unpacks to and its install note.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root)

file(GLOB debs ${DEB_DIR}/*.deb)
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

# The LV2 bundle where LV2 hosts look, read by lilv from there alone.
set(lv2_bundle ${WORK}/root/usr/lib/lv2/Ferrovane.lv2)
foreach(file Ferrovane.so manifest.ttl ferrovane.ttl ferrovane_ui.ttl VST_BACKGROUND.BMP)
  if(NOT EXISTS ${lv2_bundle}/${file})
    message(FATAL_ERROR "the package does not install ${lv2_bundle}/${file}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LV2_PATH=${WORK}/root/usr/lib/lv2:/usr/lib/lv2
    lv2info urn:vornhage:ferrovane:stereo
  RESULT_VARIABLE failed OUTPUT_VARIABLE info ERROR_VARIABLE errors)
if(failed OR NOT info MATCHES "Binary: +file://${lv2_bundle}/Ferrovane.so")
  message(FATAL_ERROR "lilv does not find the installed LV2 plug-in (${failed}):\n${info}${errors}")
endif()

if(NOT BUILD_DIR)
  return()
endif()
if(NOT ZIP OR NOT ZIP_FOLDER)
  message(FATAL_ERROR "a build with the Windows modules names no zip to check")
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
  "${ZIP_FOLDER}/32-bit single file/${MODULE_NAME}.vst3"
  ${ZIP_FOLDER}/INSTALL.txt
  ${ZIP_FOLDER}/${MODULE_NAME}.vst3/Contents/x86-win/${MODULE_NAME}.vst3
  ${ZIP_FOLDER}/${MODULE_NAME}.vst3/Contents/x86_64-win/${MODULE_NAME}.vst3)
if(NOT unpacked STREQUAL expected)
  message(FATAL_ERROR "the zip holds\n  ${unpacked}\nin place of\n  ${expected}")
endif()
if(NOT EXISTS ${WORK}/zip/${ZIP_FOLDER}/${MODULE_NAME}.vst3/Contents/Resources/moduleinfo.json)
  message(FATAL_ERROR "the zip's bundle has no Contents/Resources/moduleinfo.json")
endif()

# Windows line ends throughout (read as bytes: a text read drops every CR),
# and each kind of host sent to the folder it scans.
set(note_file ${WORK}/zip/${ZIP_FOLDER}/INSTALL.txt)
file(READ ${note_file} note_bytes HEX)
string(REGEX REPLACE "(..)" "\\1 " note_bytes "${note_bytes}")
string(REGEX MATCH "(^|[0-9a-f][0-9a-ce-f] |[1-9a-f]d )0a " bare_line_end "${note_bytes}")
if(bare_line_end OR NOT note_bytes MATCHES "0d 0a $")
  message(FATAL_ERROR "INSTALL.txt has a line that does not end in CR LF")
endif()
file(READ ${note_file} note)
foreach(host_folder
    "64-bit hosts +C:.Program Files.Common Files.VST3."
    "32-bit hosts on 64-bit Windows +C:.Program Files \\(x86\\).Common Files.VST3.")
  if(NOT note MATCHES "${host_folder}")
    message(FATAL_ERROR "INSTALL.txt does not say \"${host_folder}\":\n${note}")
  endif()
endforeach()
