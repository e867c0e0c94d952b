# Lays out the Windows files and packs them into OUTPUT, all inside FOLDER:
#   FOLDER/MODULE_NAME.vst3/Contents/x86-win/MODULE_NAME.vst3     32-bit
#   FOLDER/MODULE_NAME.vst3/Contents/x86_64-win/MODULE_NAME.vst3  64-bit
#   FOLDER/MODULE_NAME.vst3/Contents/Resources/                   as in every bundle
#   FOLDER/32-bit single file/MODULE_NAME.vst3                    for hosts that load only a file
#   FOLDER/CLAP/<name>.clap                                       where the 64-bit build makes it
#   FOLDER/README.txt                                             how to install by hand
#   FOLDER/LICENCE.txt
# The DLLs lose their debugging information on the way.
foreach(var MODULE_NAME X86_DIR X86_64_DIR RESOURCES NOTE LICENCE STRIP_X86 STRIP_X86_64 WORK FOLDER OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/windows_layout.cmake)
set(top ${WORK}/${FOLDER})
set(dll ${MODULE_NAME}.vst3)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${top})
file(COPY ${NOTE} ${LICENCE} DESTINATION ${top})
lay_out_bundle(${top}/${MODULE_NAME}.vst3 ${RESOURCES} ${MODULE_NAME}
  x86-win ${STRIP_X86} ${X86_DIR}/${dll}
  x86_64-win ${STRIP_X86_64} ${X86_64_DIR}/${dll}/Contents/x86_64-win/${dll})
copy_stripped(${STRIP_X86} ${X86_DIR}/${dll} "${top}/32-bit single file/${dll}")
include(${X86_64_DIR}/shipped_files.cmake)
if(WINDOWS_CLAP_MODULE)
  get_filename_component(clap_file ${WINDOWS_CLAP_MODULE} NAME)
  copy_stripped(${STRIP_X86_64} ${WINDOWS_CLAP_MODULE} ${top}/CLAP/${clap_file})
endif()

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT} --format=zip ${FOLDER}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "cannot write ${OUTPUT}")
endif()
