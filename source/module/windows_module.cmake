# The Windows module, a DLL named <name>.vst3 with its exports from a .def
# file and its version information as a resource; resource/ adds the images.
#   32-bit: <name>.vst3 (the single file that Windows hosts load), and the
#           same DLL as bundle/<name>.vst3/Contents/x86-win/<name>.vst3
#   64-bit: <name>.vst3/Contents/x86_64-win/<name>.vst3
enable_language(RC)
set(module_file ${FERROVANE_MODULE_NAME}.vst3)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(windows_arch x86-win)
  set(FERROVANE_FACTORY_SYMBOL "=GetPluginFactory@0")
  set(FERROVANE_MODULE ${CMAKE_BINARY_DIR}/${module_file} CACHE INTERNAL "What a host loads")
  set(FERROVANE_BUNDLE ${CMAKE_BINARY_DIR}/bundle/${module_file} CACHE INTERNAL "The built plug-in bundle")
  set(module_dir ${CMAKE_BINARY_DIR})
else()
  set(windows_arch x86_64-win)
  set(FERROVANE_FACTORY_SYMBOL "")
  set(FERROVANE_BUNDLE ${CMAKE_BINARY_DIR}/${module_file} CACHE INTERNAL "The built plug-in bundle")
  set(FERROVANE_MODULE ${FERROVANE_BUNDLE} CACHE INTERNAL "What a host loads")
  set(module_dir ${FERROVANE_BUNDLE}/Contents/${windows_arch})
endif()
set(FERROVANE_WINDOWS_ARCH ${windows_arch} CACHE INTERNAL "The bundle's architecture folder")

# The version resource takes the version as four comma-separated numbers too.
string(REPLACE "." "," FERROVANE_VERSION_COMMAS ${PROJECT_VERSION})
configure_file(qtz_clipper.def.in ${CMAKE_CURRENT_BINARY_DIR}/QTZ_Clipper.def @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resource/version_info.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version_info.rc @ONLY)

add_library(QTZ_Clipper MODULE
  factory_definition.cpp
  windows_entry.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/QTZ_Clipper.def
  ${CMAKE_CURRENT_BINARY_DIR}/version_info.rc)
target_link_libraries(QTZ_Clipper PRIVATE
  ferrovane_factory_entries ferrovane_bundle_resources ferrovane_component ferrovane_controller sdk_vst)
# Only the .def file says what leaves the DLL.
target_compile_definitions(QTZ_Clipper PRIVATE SMTG_EXPORT_SYMBOL=)
set_target_properties(QTZ_Clipper PROPERTIES
  PREFIX ""
  OUTPUT_NAME ${FERROVANE_MODULE_NAME}
  SUFFIX .vst3
  LIBRARY_OUTPUT_DIRECTORY ${module_dir})

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_custom_command(TARGET QTZ_Clipper POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FERROVANE_BUNDLE}/Contents/${windows_arch}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:QTZ_Clipper> ${FERROVANE_BUNDLE}/Contents/${windows_arch}/
    COMMENT "Wrapping ${module_file} as a bundle")
endif()
