# Lays out the Windows files and packs them into OUTPUT:
#   QTZ_Clipper.vst3/Contents/x86-win/QTZ_Clipper.vst3     32-bit
#   QTZ_Clipper.vst3/Contents/x86_64-win/QTZ_Clipper.vst3  64-bit
#   QTZ_Clipper.vst3/Contents/Resources/                   as in every bundle
#   32-bit single file/QTZ_Clipper.vst3                    for hosts that load only a file
#   INSTALL.txt
# The DLLs lose their debugging information on the way.
foreach(var X86_DIR X86_64_DIR RESOURCES NOTE STRIP_X86 STRIP_X86_64 WORK OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(bundle ${WORK}/QTZ_Clipper.vst3)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${bundle}/Contents/x86-win ${bundle}/Contents/x86_64-win "${WORK}/32-bit single file")
file(COPY ${RESOURCES} DESTINATION ${bundle}/Contents)
file(COPY ${NOTE} DESTINATION ${WORK})

function(copy_stripped strip from to)
  file(COPY_FILE ${from} ${to})
  execute_process(COMMAND ${strip} --strip-debug ${to} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${strip} failed on ${to}")
  endif()
endfunction()
copy_stripped(${STRIP_X86} ${X86_DIR}/QTZ_Clipper.vst3 ${bundle}/Contents/x86-win/QTZ_Clipper.vst3)
copy_stripped(${STRIP_X86} ${X86_DIR}/QTZ_Clipper.vst3 "${WORK}/32-bit single file/QTZ_Clipper.vst3")
copy_stripped(${STRIP_X86_64} ${X86_64_DIR}/QTZ_Clipper.vst3/Contents/x86_64-win/QTZ_Clipper.vst3
  ${bundle}/Contents/x86_64-win/QTZ_Clipper.vst3)

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT} --format=zip
    QTZ_Clipper.vst3 "32-bit single file" INSTALL.txt
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot write ${OUTPUT}")
endif()
