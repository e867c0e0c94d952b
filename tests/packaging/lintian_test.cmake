# The .deb in DEB_DIR passes lintian with no error and no warning, and its
# informational tags name no missing hardening of a binary (FORTIFIED off:
# the fortified calls are not asked for).
file(GLOB deb ${DEB_DIR}/*.deb)
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info --tag-display-limit 0 ${deb}
  RESULT_VARIABLE failed OUTPUT_VARIABLE report ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "lintian finds fault with ${deb} (${failed}):\n${report}${errors}")
endif()
string(REGEX MATCHALL "[^\n]*hardening-[^\n]*" hardening "${report}")
if(NOT FORTIFIED)
  list(FILTER hardening EXCLUDE REGEX "hardening-no-fortify-functions")
endif()
if(hardening)
  list(JOIN hardening "\n" hardening)
  message(FATAL_ERROR "lintian finds a binary of ${deb} not hardened:\n${hardening}")
endif()
