# The .deb in DEB_DIR passes lintian with no error and no warning.
file(GLOB deb ${DEB_DIR}/*.deb)
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --tag-display-limit 0 ${deb}
  RESULT_VARIABLE failed OUTPUT_VARIABLE report ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "lintian finds fault with ${deb} (${failed}):\n${report}${errors}")
endif()
