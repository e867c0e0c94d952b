# What the zip and the installer share: the Windows modules copied without
# their debugging information, and the VST 3 bundle laid out for any of the
# Windows architectures.

# copy_stripped(STRIP FROM TO)
function(copy_stripped strip from to)
  get_filename_component(dir ${to} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${from} ${to})
  execute_process(COMMAND ${strip} --strip-debug ${to} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${strip} failed on ${to}")
  endif()
endfunction()

# lay_out_bundle(BUNDLE RESOURCES MODULE_NAME [ARCH STRIP DLL]...): BUNDLE's
# Contents/Resources/ from RESOURCES and Contents/ARCH/MODULE_NAME.vst3 from
# each DLL, e.g. x86-win and x86_64-win.
function(lay_out_bundle bundle resources module_name)
  file(MAKE_DIRECTORY ${bundle}/Contents)
  file(COPY ${resources} DESTINATION ${bundle}/Contents)
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args arch strip dll)
    copy_stripped(${strip} ${dll} ${bundle}/Contents/${arch}/${module_name}.vst3)
  endwhile()
endfunction()
