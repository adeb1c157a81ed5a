# The kit's page of the user's manual shows the example that the MSVC-ABI tests build and
# run as another add-on's module (tests/msvc_abi/client/tether_watch.cpp): the module's
# example part, between its two "// ----" lines, must stand word for word in the page's
# C++ block, so that the example users copy is the code that was run.
#   cmake -DMANUAL=data/Doc/VeskarKit.md -DCLIENT=tests/msvc_abi/client/tether_watch.cpp -P manual-example.cmake
foreach(var MANUAL CLIENT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "manual-example: ${var} not given")
  endif()
endforeach()

file(READ ${CLIENT} client)
string(REGEX MATCH "// ---- the user's manual's example\n\n(.*)\n// ---- for the driver" found "${client}")
set(example "${CMAKE_MATCH_1}")
string(STRIP "${example}" example)
if(NOT found OR example STREQUAL "")
  message(FATAL_ERROR "manual-example: ${CLIENT} has no part between \"// ---- the user's manual's example\" "
                      "and \"// ---- for the driver\"")
endif()

file(READ ${MANUAL} manual)
string(REGEX MATCH "```cpp\n([^`]*)```" block "${manual}")
if(NOT block)
  message(FATAL_ERROR "manual-example: ${MANUAL} has no C++ block")
endif()
string(FIND "${CMAKE_MATCH_1}" "${example}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "manual-example: the C++ block of ${MANUAL} does not hold the example of ${CLIENT} "
                      "word for word:\n${example}")
endif()
message(STATUS "manual-example: ${MANUAL} shows the example ${CLIENT} runs")
