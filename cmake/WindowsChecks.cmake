# Windows builds: after the modules and the stand-in host are linked, the modules' exports
# and imports, the stand-in host's exports of the host's decorated names and the plug-in's
# dialog resource are checked with the toolchain's objdump and windres (CheckDlls.cmake).
# A DLL that breaks the rules fails the build.
find_program(VESKAR_WINDRES NAMES ${CMAKE_RC_COMPILER} REQUIRED)
add_custom_target(dll_check ALL
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DWINDRES=${VESKAR_WINDRES} -DTREE=${CMAKE_BINARY_DIR}
          -DHOST=$<TARGET_FILE:veskar_host> -DNAMES=${VESKAR_HOST_NAMES_TABLE}
          -DRES=$<TARGET_PROPERTY:VeskarPayloadRelease,VESKAR_RESOURCE_FILE> -DWORK=${CMAKE_BINARY_DIR}/dll-check
          -DPAYLOAD_NAMES=${VESKAR_PAYLOAD_NAMES_TABLE} -DARCH=${VESKAR_HOST_ARCH}
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckDlls.cmake
  COMMENT "Checking the DLLs' exports, imports and resources")
add_dependencies(dll_check Veskar QRM_Shade VeskarPayloadRelease veskar_host release_dialog_res)
