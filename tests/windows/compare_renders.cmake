# Renders the session with the Linux probe and the Linux bundle, and under
# Wine with the Windows probe and the Windows module, and fails unless the
# two outputs are the same bytes.
#   cmake -DLINUX_PROBE=... -DLINUX_MODULE=... -DWINDOWS_PROBE=... -DWINDOWS_MODULE=...
#         -DWINE=... -DOUTPUT_DIR=... -P compare_renders.cmake
file(MAKE_DIRECTORY ${OUTPUT_DIR})
execute_process(COMMAND ${LINUX_PROBE} ${LINUX_MODULE} ${OUTPUT_DIR}/linux.f32 RESULT_VARIABLE linux)
if(NOT linux EQUAL 0)
  message(FATAL_ERROR "the Linux render failed (${linux})")
endif()
execute_process(COMMAND ${WINE} ${WINDOWS_PROBE} Z:${WINDOWS_MODULE} Z:${OUTPUT_DIR}/windows.f32
  RESULT_VARIABLE windows)
if(NOT windows EQUAL 0)
  message(FATAL_ERROR "the Windows render failed (${windows})")
endif()
file(SIZE ${OUTPUT_DIR}/linux.f32 size)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT_DIR}/linux.f32 ${OUTPUT_DIR}/windows.f32
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the Windows module's output differs from the Linux module's")
endif()
message(STATUS "${size} bytes of output, the same on Linux and Windows")
