# Makes the Windows installer OUTPUT with makensis from SCRIPT. The files go
# in as they go on the target machine, each part staged under WORK/stage/:
#   vst3_64         the 64-bit bundle               for $COMMONFILES64\VST3
#   vst3_32_bundle  the 32-bit bundle               for $COMMONFILES32\VST3
#   vst3_32_file    the 32-bit single file          for $COMMONFILES32\VST3
#   clap            the CLAP module, where the 64-bit Windows build makes one,
#                   for $COMMONFILES64\CLAP
# WORK/files.nsh gives the script, for each part, a macro that installs it
# and one that removes exactly its files and then its folders if empty.
# Each Windows build's shipped_files.cmake names its modules.
cmake_policy(VERSION 3.25)
foreach(var MODULE_NAME X86_DIR X86_64_DIR RESOURCES LICENCE STRIP_X86 STRIP_X86_64 MAKENSIS SCRIPT
    NAME VENDOR VERSION HOMEPAGE COPYRIGHT WORK OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/windows_layout.cmake)
include(${X86_DIR}/shipped_files.cmake)
set(x86_module ${WINDOWS_VST3_MODULE})
include(${X86_64_DIR}/shipped_files.cmake)
set(x86_64_module ${WINDOWS_VST3_MODULE})

set(stage ${WORK}/stage)
file(REMOVE_RECURSE ${WORK})
lay_out_bundle(${stage}/vst3_64/${MODULE_NAME}.vst3 ${RESOURCES} ${MODULE_NAME}
  x86_64-win ${STRIP_X86_64} ${x86_64_module})
lay_out_bundle(${stage}/vst3_32_bundle/${MODULE_NAME}.vst3 ${RESOURCES} ${MODULE_NAME}
  x86-win ${STRIP_X86} ${x86_module})
copy_stripped(${STRIP_X86} ${x86_module} ${stage}/vst3_32_file/${MODULE_NAME}.vst3)
set(parts vst3_64 "$COMMONFILES64\\VST3" vst3_32_bundle "$COMMONFILES32\\VST3"
  vst3_32_file "$COMMONFILES32\\VST3")
set(defines "")
if(WINDOWS_CLAP_MODULE)
  get_filename_component(clap_name ${WINDOWS_CLAP_MODULE} NAME)
  copy_stripped(${STRIP_X86_64} ${WINDOWS_CLAP_MODULE} ${stage}/clap/${clap_name})
  list(APPEND parts clap "$COMMONFILES64\\CLAP")
  list(APPEND defines -DCLAP_FILE=${clap_name})
endif()

set(nsh "")
while(parts)
  list(POP_FRONT parts part root)
  file(GLOB_RECURSE files RELATIVE ${stage}/${part} ${stage}/${part}/*)
  list(SORT files)
  set(install "")
  set(remove "")
  set(folders "")
  set(out_path "")
  foreach(file ${files})
    get_filename_component(folder ${file} DIRECTORY)
    string(REPLACE "/" "\\" target "${root}/${file}")
    if(NOT folder STREQUAL out_path OR NOT install)
      string(REPLACE "/" "\\" target_folder "${root}/${folder}")
      string(REGEX REPLACE "\\\\$" "" target_folder "${target_folder}")
      string(APPEND install "  SetOutPath \"${target_folder}\"\n")
      set(out_path ${folder})
    endif()
    string(APPEND install "  File \"${stage}/${part}/${file}\"\n")
    string(APPEND remove "  Delete \"${target}\"\n")
    while(folder AND NOT folder IN_LIST folders)
      list(APPEND folders ${folder})
      get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
  endforeach()
  # Deepest first, so that each is empty when its turn comes.
  list(SORT folders ORDER DESCENDING)
  foreach(folder ${folders})
    string(REPLACE "/" "\\" target_folder "${root}/${folder}")
    string(APPEND remove "  RMDir \"${target_folder}\"\n")
  endforeach()
  string(APPEND nsh "!macro Install_${part}\n${install}!macroend\n"
    "!macro Remove_${part}\n${remove}!macroend\n")
endwhile()
file(WRITE ${WORK}/files.nsh "${nsh}")

# Written under another name and renamed when makensis has finished.
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
set(partial ${OUTPUT}.part)
file(REMOVE ${OUTPUT} ${partial})
execute_process(COMMAND ${MAKENSIS} -V2 -DNAME=${NAME} -DVENDOR=${VENDOR} -DVERSION=${VERSION}
    -DMODULE_NAME=${MODULE_NAME} -DHOMEPAGE=${HOMEPAGE} "-DCOPYRIGHT=${COPYRIGHT}"
    -DLICENCE=${LICENCE} -DFILES=${WORK}/files.nsh ${defines} -DOUTFILE=${partial} ${SCRIPT}
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  file(REMOVE ${partial})
  message(FATAL_ERROR "makensis failed (${failed}):\n${output}")
endif()
file(RENAME ${partial} ${OUTPUT})
