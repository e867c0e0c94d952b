# Hardening as Debian builds its own packages (dpkg-buildflags with
# hardening=+all): every Linux binary with the stack protector, the
# fortified C library calls and a read-only relocation table bound at load
# time (BIND_NOW); every Windows binary relocatable (ASLR, with the 64-bit
# address space's entropy) and with data pages that cannot run.
# tests/packaging/hardening_test.cmake reads these from the built binaries.
if(WIN32)
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_link_options(-Wl,--high-entropy-va)
  endif()
  return()
endif()
add_compile_options(-fstack-protector-strong)
# The fortified calls need the optimiser (the C library warns without it);
# under the sanitizers, which check every access themselves, they would take
# calls past the sanitizers' own checks.
if(NOT FERROVANE_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
