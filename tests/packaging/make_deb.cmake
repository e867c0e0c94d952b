# Makes the Debian package with CPACK_CONFIG into OUTPUT, which then holds
# that one .deb and nothing else of it.
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND cpack -G DEB --config ${CPACK_CONFIG} -B ${OUTPUT}
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB debs ${OUTPUT}/*.deb)
list(LENGTH debs count)
if(failed OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no single .deb (${failed}): ${debs}\n${output}")
endif()
