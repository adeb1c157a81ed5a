# Helpers that place modules where the host looks for them.

# veskar_add_module(<target> <subdir> <sources>...): a module, <subdir>/<target>.so
# (<subdir>/<target>.dll on Windows, where a DLL is a runtime output), with the support
# code every module carries. Only what the sources mark for export is visible.
function(veskar_add_module target subdir)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${target}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${subdir}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${subdir}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE host_api)
  # The support code every module carries: its library entry point, which hands the module
  # to the host's InitLib, and GetModuleVersion (host/support/).
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:host_module_support>)
  if(WIN32)
    # The host's operations are imported from Orbiter.exe under the host's decorated names,
    # through the import library made from the table of the host's names (HostImports.cmake).
    target_link_libraries(${target} PRIVATE host_imports)
  else()
    # Hidden visibility still exports the type information of the host's classes, which
    # the compiler emits into every module; the version script keeps the list exact.
    set(exports ${PROJECT_SOURCE_DIR}/cmake/module_exports.map)
    target_link_options(${target} PRIVATE "LINKER:--version-script=${exports}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
  endif()
endfunction()
