# Checks that TetherWatch.dll, the module of another add-on built against the kit, takes
# from Veskar.dll exactly the kit's names of the payload members for its target (the MSVC
# names of kit/payload-names.txt), read with llvm-readobj; on success writes the stamp.
#   cmake -DREADOBJ=llvm-readobj -DDLL=TetherWatch.dll -DNAMES=payload-names.txt -DARCH=i686
#         -DSTAMP=imports.ok -P check-client-imports.cmake
foreach(var READOBJ DLL NAMES ARCH STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check-client-imports: ${var} not given")
  endif()
endforeach()

execute_process(COMMAND ${READOBJ} --coff-imports ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check-client-imports: ${READOBJ} failed on ${DLL}")
endif()
# The names under "Name: Veskar.dll" up to the next module.
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
set(module "")
set(imported "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" module)
  elseif(module STREQUAL "veskar.dll" AND line MATCHES "^ *Symbol: ([^ ]+)")
    list(APPEND imported "${CMAKE_MATCH_1}")
  endif()
endforeach()

file(STRINGS ${NAMES} table REGEX "^${ARCH} ")
set(expected "")
foreach(line IN LISTS table)
  string(REGEX REPLACE "^[^ ]+ [^ ]+ " "" name "${line}")
  list(APPEND expected "${name}")
endforeach()
list(SORT imported)
list(SORT expected)
if(NOT imported STREQUAL expected OR NOT expected)
  file(REMOVE ${STAMP})
  message(FATAL_ERROR "check-client-imports: ${DLL} imports [${imported}] from Veskar.dll, expected [${expected}]")
endif()
message(STATUS "check-client-imports: ${DLL} imports exactly the kit's names from Veskar.dll")
file(WRITE ${STAMP} "${imported}\n")
