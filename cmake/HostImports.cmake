# Windows builds: the host's operations under the host's own decorated (MSVC) names, as
# the modules import them from Orbiter.exe and as the stand-in host exports them. Both are
# made from the table of the host's names for the target, host/abi/orbiter-names-<arch>.txt
# (one pair a line: GCC's name of the declaration in host/, the host's decorated name):
# - host_imports: the import library of Orbiter.exe, made by the toolchain's dlltool from a
#   module-definition file whose lines map each GCC name to its decorated name
#   (`gcc == msvc`). Every module links it (veskar_add_module), so that its import table
#   names Orbiter.exe and the decorated names only.
# - VESKAR_HOST_EXPORTS_DEF: a module-definition file for GNU ld that exports each
#   decorated name as an alias of the GCC symbol (`msvc = gcc`), for the stand-in host
#   (sim/CMakeLists.txt).
# - VESKAR_HOST_NAMES: the table's decorated names, which cmake/CheckDlls.cmake checks the
#   DLLs against.
# Before the import library is made, tools/host-names checks that host/ still gives the
# table's GCC names and types; after a change to a declaration it says what differs.
if(NOT WIN32)
  return()
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(VESKAR_HOST_ARCH x86_64)
else()
  set(VESKAR_HOST_ARCH i686)
endif()
set(VESKAR_HOST_NAMES_TABLE ${PROJECT_SOURCE_DIR}/host/abi/orbiter-names-${VESKAR_HOST_ARCH}.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VESKAR_HOST_NAMES_TABLE})

# GNU dlltool of the target (llvm-dlltool's import libraries do not resolve with GNU ld).
find_program(VESKAR_DLLTOOL NAMES ${MINGW_TRIPLE}-dlltool REQUIRED)
find_program(VESKAR_NM NAMES ${MINGW_TRIPLE}-nm REQUIRED)
find_program(VESKAR_PYTHON3 NAMES python3 REQUIRED)
find_program(VESKAR_UNDNAME NAMES llvm-undname llvm-undname-14 REQUIRED)

# The pairs of the table.
file(STRINGS ${VESKAR_HOST_NAMES_TABLE} table_lines)
set(import_lines "")
set(export_lines "")
set(VESKAR_HOST_NAMES "")
foreach(line IN LISTS table_lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  elseif(NOT line MATCHES "^([^ ]+) ([^ ]+)$")
    message(FATAL_ERROR "${VESKAR_HOST_NAMES_TABLE}: not a pair of names: ${line}")
  endif()
  set(gcc "${CMAKE_MATCH_1}")
  set(msvc "${CMAKE_MATCH_2}")
  string(APPEND import_lines "  ${gcc} == ${msvc}\n")
  # One export a decorated name (the constructor's two GCC names share one).
  if(NOT msvc IN_LIST VESKAR_HOST_NAMES)
    list(APPEND VESKAR_HOST_NAMES "${msvc}")
    string(APPEND export_lines "  ${msvc} = ${gcc}\n")
  endif()
endforeach()
list(LENGTH VESKAR_HOST_NAMES count)
if(count EQUAL 0)
  message(FATAL_ERROR "${VESKAR_HOST_NAMES_TABLE} has no names")
endif()

# Writes <file> only when its text changes, so that a new configure rebuilds nothing.
function(veskar_write_if_changed file text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

set(abi_dir ${CMAKE_BINARY_DIR}/host-abi)
set(imports_def ${abi_dir}/orbiter-imports.def)
set(imports_lib ${abi_dir}/libOrbiter-imports.a)
set(VESKAR_HOST_EXPORTS_DEF ${abi_dir}/orbiter-exports.def)
veskar_write_if_changed(${imports_def}
  "; Orbiter.exe as the modules import from it: GCC's name == the host's decorated name.\n; Made from ${VESKAR_HOST_NAMES_TABLE}.\nLIBRARY \"Orbiter.exe\"\nEXPORTS\n${import_lines}")
veskar_write_if_changed(${VESKAR_HOST_EXPORTS_DEF}
  "; The stand-in host's exports under the host's decorated names: decorated name = GCC's name.\n; Made from ${VESKAR_HOST_NAMES_TABLE}.\nEXPORTS\n${export_lines}")

# host/ against the table: the GCC names and the exact types of every operation.
set(host_headers dialog.h handles.h host.h keys.h module.h oapi.h platform.h records.h vector.h vessel.h)
list(TRANSFORM host_headers PREPEND ${PROJECT_SOURCE_DIR}/host/)
set(names_checked ${abi_dir}/host-names.checked)
add_custom_command(OUTPUT ${names_checked}
  COMMAND ${VESKAR_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/host-names --check --table-only
          --arch ${VESKAR_HOST_ARCH} --cxx ${CMAKE_CXX_COMPILER} --nm ${VESKAR_NM}
          --objdump ${CMAKE_OBJDUMP} --undname ${VESKAR_UNDNAME}
  COMMAND ${CMAKE_COMMAND} -E touch ${names_checked}
  DEPENDS ${host_headers} ${VESKAR_HOST_NAMES_TABLE} ${PROJECT_SOURCE_DIR}/tools/host-names
  COMMENT "Checking host/ against the table of the host's names (${VESKAR_HOST_ARCH})"
  VERBATIM)

add_custom_command(OUTPUT ${imports_lib}
  COMMAND ${VESKAR_DLLTOOL} -d ${imports_def} -l ${imports_lib}
  DEPENDS ${imports_def} ${names_checked}
  COMMENT "Making the import library of Orbiter.exe (${VESKAR_HOST_ARCH})"
  VERBATIM)
add_custom_target(host_imports_lib DEPENDS ${imports_lib})

add_library(host_imports INTERFACE)
target_link_libraries(host_imports INTERFACE ${imports_lib})
add_dependencies(host_imports host_imports_lib)
