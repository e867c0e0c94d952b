# The hardening of the shipped binaries, read from the built files as
# Debian's own checks read them:
#   ELF (readelf): a GNU_RELRO segment, BIND_NOW, the stack protector
#     (__stack_chk_fail imported), and the fortified C library calls: a
#     binary that calls a function of lintian's list of those with a
#     fortified form calls at least one fortified form (lintian's rule);
#   PE (objdump -p): ASLR (DYNAMIC_BASE, with a relocation table to move by)
#     and NX_COMPAT, and HIGH_ENTROPY_VA in 64-bit modules.
#   cmake -DREADELF=... -DHARDENED_FUNCTIONS=... -DELF=a|b|... [-DOBJDUMP=... -DWINDOWS_DIRS=d|...]
#         -P hardening_test.cmake
# Each Windows build dir holds shipped_files.cmake, which names its modules.
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" elf_files "${ELF}")
string(REPLACE "|" ";" windows_dirs "${WINDOWS_DIRS}")
set(faults "")

function(read_elf file out)
  execute_process(COMMAND ${READELF} -W -l -d --dyn-syms ${file}
    RESULT_VARIABLE failed OUTPUT_VARIABLE text ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "readelf cannot read ${file}: ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The functions whose fortified forms lintian looks for, from its own list.
file(STRINGS ${HARDENED_FUNCTIONS} fortifiable REGEX "^[^#]")
if(NOT fortifiable)
  message(FATAL_ERROR "no function listed in ${HARDENED_FUNCTIONS}")
endif()

foreach(file ${elf_files})
  read_elf(${file} text)
  get_filename_component(name ${file} NAME)
  if(NOT text MATCHES "\n +GNU_RELRO ")
    list(APPEND faults "${name}: no GNU_RELRO segment")
  endif()
  if(NOT text MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" AND NOT text MATCHES "\\(FLAGS_1\\)[^\n]* NOW")
    list(APPEND faults "${name}: not bound now (BIND_NOW)")
  endif()
  # The imported functions, without their versions.
  string(REGEX MATCHALL "UND ([A-Za-z0-9_]+)" imports "${text}")
  list(TRANSFORM imports REPLACE "^UND " "")
  if(NOT "__stack_chk_fail" IN_LIST imports)
    list(APPEND faults "${name}: no stack protector (__stack_chk_fail not imported)")
  endif()
  set(plain "")
  set(fortified "")
  foreach(symbol ${imports})
    if(symbol MATCHES "^__(.+)_chk$" AND CMAKE_MATCH_1 IN_LIST fortifiable)
      list(APPEND fortified ${symbol})
    elseif(symbol IN_LIST fortifiable)
      list(APPEND plain ${symbol})
    endif()
  endforeach()
  if(plain AND NOT fortified)
    list(JOIN plain ", " calls)
    list(APPEND faults "${name}: no fortified call, where it calls ${calls}")
  endif()
endforeach()

set(kDynamicBase 0x40)
set(kHighEntropyVa 0x20)
set(kNxCompat 0x100)
foreach(dir ${windows_dirs})
  unset(WINDOWS_VST3_MODULE)
  unset(WINDOWS_CLAP_MODULE)
  include(${dir}/shipped_files.cmake)
  foreach(file ${WINDOWS_VST3_MODULE} ${WINDOWS_CLAP_MODULE})
    execute_process(COMMAND ${OBJDUMP} -p -h ${file}
      RESULT_VARIABLE failed OUTPUT_VARIABLE text ERROR_VARIABLE errors)
    if(failed OR NOT text MATCHES "\nDllCharacteristics[ \t]+([0-9a-fA-F]+)\n")
      message(FATAL_ERROR "objdump cannot read ${file}: ${errors}")
    endif()
    set(hex ${CMAKE_MATCH_1})
    math(EXPR flags "0x${hex}")
    set(wanted ${kDynamicBase} ${kNxCompat})
    if(text MATCHES "\nMagic[ \t]+020b")
      list(APPEND wanted ${kHighEntropyVa})
    endif()
    foreach(flag ${wanted})
      math(EXPR set "${flags} & ${flag}")
      if(NOT set)
        math(EXPR shown "${flag}" OUTPUT_FORMAT HEXADECIMAL)
        list(APPEND faults "${file}: DllCharacteristics 0x${hex} lacks ${shown}")
      endif()
    endforeach()
    if(NOT text MATCHES "\n +[0-9]+ \\.reloc ")
      list(APPEND faults "${file}: no relocation table to move the module by")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "binaries without their hardening:\n  ${shown}")
endif()
