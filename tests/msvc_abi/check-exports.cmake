# Compares the export table of the driver (read with llvm-readobj) with the list of the
# host's decorated names: the same set, no name missing and none extra. On success it
# writes the stamp file.
#   cmake -DREADOBJ=llvm-readobj -DEXE=Orbiter.exe -DEXPECTED=expected-names-x86_64.txt
#         -DSTAMP=exports.ok -P check-exports.cmake
foreach(var READOBJ EXE EXPECTED STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check-exports: ${var} not given")
  endif()
endforeach()

execute_process(COMMAND ${READOBJ} --coff-exports ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check-exports: ${READOBJ} failed on ${EXE}")
endif()
string(REGEX MATCHALL "Name: [^\n]+" lines "${dump}")
set(exported "")
foreach(line ${lines})
  string(REGEX REPLACE "^Name: " "" name "${line}")
  list(APPEND exported "${name}")
endforeach()

file(STRINGS ${EXPECTED} expected REGEX "^[^#]")
set(missing ${expected})
if(exported)
  list(REMOVE_ITEM missing ${exported})
endif()
set(extra ${exported})
if(expected)
  list(REMOVE_ITEM extra ${expected})
endif()

list(LENGTH expected wanted)
list(LENGTH exported found)
if(missing OR extra OR NOT wanted EQUAL 75)
  list(JOIN missing "\n  " missing_text)
  list(JOIN extra "\n  " extra_text)
  file(REMOVE ${STAMP})
  message(FATAL_ERROR "check-exports: ${EXE} exports ${found} names, ${EXPECTED} lists ${wanted}\n"
                      "missing:\n  ${missing_text}\nextra:\n  ${extra_text}")
endif()
message(STATUS "check-exports: ${EXE} exports exactly the ${wanted} names of ${EXPECTED}")
file(WRITE ${STAMP} "${found} names\n")
