# The Windows plug-ins, cross-built with mingw-w64 (see cmake/mingw-w64.cmake): the VST 2.4 DLL,
# and on 64-bit Windows the VST3 bundle's DLL.
set(QV_WINDOWS_PLUGINS QVDelayZT_VST)
if(TARGET QVDelayZT_VST3)
    list(APPEND QV_WINDOWS_PLUGINS QVDelayZT_VST3)
endif()

# Hosts look for "QV-Delay ZT.dll", not CMake's "libQV-Delay ZT.dll".
set_target_properties(QVDelayZT_VST PROPERTIES PREFIX "")

# JUCE 7.0.5 gives plug-ins no version resource, and its generator for applications' leaves
# out the product version.
string(REPLACE "." "," QV_VERSION_FIELDS "${QV_VERSION}.0")
configure_file(${CMAKE_CURRENT_LIST_DIR}/VersionInfo.rc.in ${CMAKE_CURRENT_BINARY_DIR}/VersionInfo.rc @ONLY)

# JUCE's entry points, renamed in FormatShims.cmake, are declared dllexport on Windows; ours take
# their place, so JUCE's must not be exported as well. Each DLL exports what its .def file lists.
foreach(format IN ITEMS VST2 VST3)
    set_property(SOURCE ${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_${format}.cpp
        APPEND PROPERTY COMPILE_DEFINITIONS dllexport=)
endforeach()
# VST 2.4 exports by name and ordinal; 32-bit hosts also look for "main".
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(QV_VST2_LEGACY_EXPORT "    main = VSTPluginMain @4")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/VstExports.def.in ${CMAKE_CURRENT_BINARY_DIR}/VstExports.def @ONLY)
target_sources(QVDelayZT_VST PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/VstExports.def)
if(TARGET QVDelayZT_VST3)
    target_sources(QVDelayZT_VST3 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Vst3Exports.def)
endif()

foreach(plugin IN LISTS QV_WINDOWS_PLUGINS)
    # The static runtimes bring their debug sections along.
    target_link_options(${plugin} PRIVATE -s)
    target_sources(${plugin} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/VersionInfo.rc)
endforeach()

# Debian's JUCE leaves out the libjpeg, libpng and zlib that JUCE bundles; scripts/
# build-windows.sh builds the first two for Windows, libz-mingw-w64-dev brings zlib.
find_path(QV_IMAGE_LIBS_INCLUDE_DIR png.h REQUIRED)
find_library(QV_PNG_ARCHIVE libpng.a REQUIRED)
find_library(QV_JPEG_ARCHIVE libjpeg.a REQUIRED)
find_library(QV_ZLIB_ARCHIVE libz.a REQUIRED)
target_include_directories(QVDelayZT PRIVATE ${QV_IMAGE_LIBS_INCLUDE_DIR})
target_link_libraries(QVDelayZT PRIVATE ${QV_PNG_ARCHIVE} ${QV_JPEG_ARCHIVE} ${QV_ZLIB_ARCHIVE})

# JUCE 7.0.5's Windows accessibility code does not compile for 32-bit mingw-w64; a unit of ours
# stands in for JUCE's juce_gui_basics.cpp (see there).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set_source_files_properties(${JUCE_MODULES_DIR}/juce_gui_basics/juce_gui_basics.cpp
        PROPERTIES HEADER_FILE_ONLY TRUE)
    target_sources(QVDelayZT PRIVATE ${CMAKE_CURRENT_LIST_DIR}/JuceGuiBasicsMingw32.cpp)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/JuceGuiBasicsMingw32.cpp
        PROPERTIES COMPILE_OPTIONS -fpermissive)
endif()
