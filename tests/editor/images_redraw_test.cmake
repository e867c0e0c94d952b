# Draws the editor's images afresh into OUT and fails unless each is, byte
# for byte, the committed file in COMMITTED: the images cannot drift from the
# layout that the editor and the image program share.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${DRAW_IMAGES} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "draw_images failed: ${result}")
endif()
set(differing "")
foreach(image ${IMAGES})
  file(SHA256 ${COMMITTED}/${image} committed)
  file(SHA256 ${OUT}/${image} redrawn)
  if(NOT committed STREQUAL redrawn)
    list(APPEND differing ${image})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "redrawn images differ from the committed ones: ${differing}\n"
                      "(cmake --build <build> --target redraw_images draws them into resource/)")
endif()
