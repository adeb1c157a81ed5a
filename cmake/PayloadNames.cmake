# Windows builds: the tether's payload members under the host's compiler's (MSVC) names as
# well as GCC's, for other add-ons. From the table kit/payload-names.txt (target, GCC name,
# MSVC name) it writes, for this build's target:
# - VESKAR_PAYLOAD_ALIASES_DEF: a module-definition file for GNU ld that exports each MSVC
#   name as an alias of the GCC name (`msvc = gcc`), linked into Veskar.dll
#   (veskar/CMakeLists.txt), whose own exports keep the GCC names;
# - VESKAR_KIT_DEF: the module-definition file of the kit's import library (kit/), the MSVC
#   names exported by Veskar.dll;
# - VESKAR_PAYLOAD_NAMES_TABLE: the table, which cmake/CheckDlls.cmake checks Veskar.dll's
#   exports against.
# Needs VESKAR_HOST_ARCH (HostImports.cmake).
if(NOT WIN32)
  return()
endif()

set(VESKAR_PAYLOAD_NAMES_TABLE ${PROJECT_SOURCE_DIR}/kit/payload-names.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VESKAR_PAYLOAD_NAMES_TABLE})
file(STRINGS ${VESKAR_PAYLOAD_NAMES_TABLE} payload_lines)
set(alias_lines "")
set(kit_lines "")
set(count 0)
foreach(line IN LISTS payload_lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  elseif(NOT line MATCHES "^([^ ]+) ([^ ]+) ([^ ]+)$")
    message(FATAL_ERROR "${VESKAR_PAYLOAD_NAMES_TABLE}: not a target and two names: ${line}")
  endif()
  if(CMAKE_MATCH_1 STREQUAL VESKAR_HOST_ARCH)
    string(APPEND alias_lines "  ${CMAKE_MATCH_3} = ${CMAKE_MATCH_2}\n")
    string(APPEND kit_lines "  ${CMAKE_MATCH_3}\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(NOT count EQUAL 3)
  message(FATAL_ERROR "${VESKAR_PAYLOAD_NAMES_TABLE}: ${count} members for ${VESKAR_HOST_ARCH}, not 3")
endif()

set(VESKAR_PAYLOAD_ALIASES_DEF ${CMAKE_BINARY_DIR}/kit/veskar-payload-aliases.def)
set(VESKAR_KIT_DEF ${CMAKE_BINARY_DIR}/kit/Veskar.def)
veskar_write_if_changed(${VESKAR_PAYLOAD_ALIASES_DEF}
  "; Veskar.dll's payload members also under the host's compiler's names: MSVC name = GCC name.\n; Made from ${VESKAR_PAYLOAD_NAMES_TABLE}.\nEXPORTS\n${alias_lines}")
veskar_write_if_changed(${VESKAR_KIT_DEF}
  "; The payload members Veskar.dll exports under the host's compiler's names (${VESKAR_HOST_ARCH}).\n; Made from ${VESKAR_PAYLOAD_NAMES_TABLE}.\nLIBRARY \"Veskar.dll\"\nEXPORTS\n${kit_lines}")
