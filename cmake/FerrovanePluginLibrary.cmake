# ferrovane_plugin_library(TARGET EXPORTS_MAP OUTPUT_NAME DIRECTORY)
# Makes the MODULE library TARGET what a host loads: DIRECTORY/OUTPUT_NAME.so
# without a prefix, from which only the entry points that the version script
# EXPORTS_MAP names leave (hidden visibility for our code, nothing re-exported
# from the static libraries, everything else local), with every symbol
# resolved at link time except under sanitizers, whose runtime the loading
# program brings.
function(ferrovane_plugin_library target map name directory)
  target_link_options(${target} PRIVATE
    -Wl,--exclude-libs,ALL
    -Wl,--version-script=${map})
  if(NOT FERROVANE_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,-z,defs)
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${directory}
    LINK_DEPENDS ${map})
endfunction()
