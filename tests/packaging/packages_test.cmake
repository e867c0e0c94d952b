# Unpacks the Debian package in DEB_DIR into a fresh root under WORK and
# loads the plug-in from the root's /usr/lib/vst3/ with the root's own
# command-line host, and finds the LV2 plug-in in the root's /usr/lib/lv2/. With BUILD_DIR, ZIP and ZIP_FOLDER, also builds the
# Windows zip and checks the layout that it unpacks to, its install note and
# its licence.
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
foreach(file Ferrovane.so Ferrovane_ui.so manifest.ttl ferrovane.ttl ferrovane_ui.ttl VST_BACKGROUND.BMP)
  if(NOT EXISTS ${lv2_bundle}/${file})
    message(FATAL_ERROR "the package does not install ${lv2_bundle}/${file}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LV2_PATH=${WORK}/root/usr/lib/lv2:/usr/lib/lv2
    lv2info urn:vornhage:ferrovane:stereo
  RESULT_VARIABLE failed OUTPUT_VARIABLE info ERROR_VARIABLE errors)
if(failed OR NOT info MATCHES "Binary: +file://${lv2_bundle}/Ferrovane.so\n"
    OR NOT info MATCHES "Binary: file://${lv2_bundle}/Ferrovane_ui.so\n")
  message(FATAL_ERROR "lilv does not find the installed LV2 plug-in (${failed}):\n${info}${errors}")
endif()

# The CLAP module where CLAP hosts look for system-wide plug-ins.
if(NOT EXISTS ${WORK}/root/usr/lib/clap/Ferrovane/Ferrovane.clap)
  message(FATAL_ERROR "the package does not install /usr/lib/clap/Ferrovane/Ferrovane.clap")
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
  ${ZIP_FOLDER}/CLAP/${PLUGIN_NAME}.clap
  ${ZIP_FOLDER}/LICENCE.txt
  ${ZIP_FOLDER}/${MODULE_NAME}.vst3/Contents/x86-win/${MODULE_NAME}.vst3
  ${ZIP_FOLDER}/${MODULE_NAME}.vst3/Contents/x86_64-win/${MODULE_NAME}.vst3
  ${ZIP_FOLDER}/README.txt)
if(NOT unpacked STREQUAL expected)
  message(FATAL_ERROR "the zip holds\n  ${unpacked}\nin place of\n  ${expected}")
endif()
if(NOT EXISTS ${WORK}/zip/${ZIP_FOLDER}/${MODULE_NAME}.vst3/Contents/Resources/moduleinfo.json)
  message(FATAL_ERROR "the zip's bundle has no Contents/Resources/moduleinfo.json")
endif()
# Each snapshot that moduleinfo.json lists is found from the bundle's root
# and is a picture of the editor at its stated scale (the PNG header's size).
set(zip_bundle ${WORK}/zip/${ZIP_FOLDER}/${MODULE_NAME}.vst3)
file(READ ${zip_bundle}/Contents/Resources/moduleinfo.json info)
string(JSON classes LENGTH "${info}" Classes)
set(snapshots_seen 0)
math(EXPR last_class "${classes} - 1")
foreach(c RANGE ${last_class})
  string(JSON snapshots ERROR_VARIABLE none LENGTH "${info}" Classes ${c} Snapshots)
  if(none)
    continue()
  endif()
  math(EXPR last_snapshot "${snapshots} - 1")
  foreach(s RANGE ${last_snapshot})
    string(JSON path GET "${info}" Classes ${c} Snapshots ${s} Path)
    string(JSON scale GET "${info}" Classes ${c} Snapshots ${s} "Scale Factor")
    if(NOT EXISTS ${zip_bundle}/${path})
      message(FATAL_ERROR "the zip's moduleinfo.json names ${path}, which is not in its bundle")
    endif()
    file(READ ${zip_bundle}/${path} size OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING ${size} 0 8 width)
    string(SUBSTRING ${size} 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    math(EXPR expected_width "169 * ${scale}")
    math(EXPR expected_height "133 * ${scale}")
    if(NOT width EQUAL expected_width OR NOT height EQUAL expected_height)
      message(FATAL_ERROR "${path} is ${width} x ${height}, not the editor at scale ${scale}")
    endif()
    math(EXPR snapshots_seen "${snapshots_seen} + 1")
  endforeach()
endforeach()
if(snapshots_seen EQUAL 0)
  message(FATAL_ERROR "the zip's moduleinfo.json lists no snapshot")
endif()

# Windows line ends throughout (read as bytes: a text read drops every CR),
# and each kind of host sent to the folder it scans.
set(note_file ${WORK}/zip/${ZIP_FOLDER}/README.txt)
file(READ ${note_file} note_bytes HEX)
string(REGEX REPLACE "(..)" "\\1 " note_bytes "${note_bytes}")
string(REGEX MATCH "(^|[0-9a-f][0-9a-ce-f] |[1-9a-f]d )0a " bare_line_end "${note_bytes}")
if(bare_line_end OR NOT note_bytes MATCHES "0d 0a $")
  message(FATAL_ERROR "README.txt has a line that does not end in CR LF")
endif()
file(READ ${note_file} note)
foreach(host_folder
    "64-bit hosts +C:.Program Files.Common Files.VST3."
    "32-bit hosts on 64-bit Windows +C:.Program Files \\(x86\\).Common Files.VST3."
    "64-bit CLAP hosts +C:.Program Files.Common Files.CLAP.")
  if(NOT note MATCHES "${host_folder}")
    message(FATAL_ERROR "README.txt does not say \"${host_folder}\":\n${note}")
  endif()
endforeach()
