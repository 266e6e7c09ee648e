# What each format's client needs beyond the framework's own: entry points in front of JUCE's,
# export lists, the LV2 URI and plug-in class. Each block says what it corrects.
if(TARGET QVDelayZT_LV2)
    # Debian's framework replaces the URI given to juce_add_plugin with the product name.
    target_compile_definitions(QVDelayZT_LV2 PRIVATE JucePlugin_LV2URI="${QV_LV2_URI}")
    # JUCE's entry points are renamed so that ours (plugin/Lv2EntryPoints.cpp) can hand it the
    # host's block lengths in a form it reads and answer a host's patch:Get.
    target_sources(QVDelayZT_LV2 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Lv2EntryPoints.cpp)
    set_source_files_properties(
        ${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp
        PROPERTIES COMPILE_DEFINITIONS "lv2_descriptor=qvJuceLv2Descriptor;lv2ui_descriptor=qvJuceLv2UiDescriptor")
    # JUCE's LV2 client declares no plug-in class (hosts file us under delays with the one added
    # here), and its metadata fails the LV2 schemas in places.
    add_custom_command(TARGET QVDelayZT_LV2 POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D "BUNDLE=$<TARGET_FILE_DIR:QVDelayZT_LV2>" -D "VERSION=${QV_VERSION}"
                -P ${CMAKE_CURRENT_LIST_DIR}/PatchLv2Metadata.cmake
        VERBATIM)
endif()

if(TARGET QVDelayZT_VST3)
    # JUCE's factory is renamed so that ours (plugin/Vst3EntryPoints.cpp) can put a
    # Vst3BlockSplitter in front of each component it makes.
    target_sources(QVDelayZT_VST3 PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/Vst3EntryPoints.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Vst3BlockSplitter.cpp)
    set_source_files_properties(
        ${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp
        PROPERTIES COMPILE_DEFINITIONS GetPluginFactory=qvJuceGetPluginFactory)
    if(NOT WIN32)
        target_link_options(QVDelayZT_VST3 PRIVATE "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/Vst3Exports.map")
        set_property(TARGET QVDelayZT_VST3 APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Vst3Exports.map)
    endif()
endif()

# VST 2.4: JUCE's entry point is renamed so that ours (plugin/VstEntryPoints.cpp) can stand in
# front of it and correct what JUCE 7.0.5 answers differently from what hosts must see; the
# exported "main" is pointed at ours too, since JUCE's calls its own entry directly.
# fst's headers carry #warning notes to their own authors: -Wno-cpp keeps them out of our builds.
target_sources(QVDelayZT_VST PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VstEntryPoints.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/VstEntryPoints.cpp
    PROPERTIES COMPILE_OPTIONS -Wno-cpp)
set_source_files_properties(
    ${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp
    PROPERTIES
        COMPILE_DEFINITIONS VSTPluginMain=qvJuceVSTPluginMain
        COMPILE_OPTIONS -Wno-cpp)
target_compile_definitions(QVDelayZT_VST PRIVATE
    JucePlugin_VSTChunkStructureVersion=${QV_VST2_VERSION})
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsDlls.cmake)
else()
    target_link_options(QVDelayZT_VST PRIVATE
        "LINKER:--defsym=main=VSTPluginMain"
        "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/VstExports.map")
    set_property(TARGET QVDelayZT_VST APPEND PROPERTY
        LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/VstExports.map)
endif()

# Linux: JUCE's plug-in message thread polls its queue every millisecond; on that thread an empty
# queue waits for the event loop instead (plugin/MessageThreadWaiter.cpp).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    foreach(format IN ITEMS LV2 VST VST3)
        if(TARGET QVDelayZT_${format})
            target_sources(QVDelayZT_${format} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MessageThreadWaiter.cpp)
            target_link_options(QVDelayZT_${format} PRIVATE
                "LINKER:--wrap=_ZN4juce32dispatchNextMessageOnSystemQueueEb"
                "LINKER:--wrap=_ZNK4juce13WaitableEvent6signalEv"
                "LINKER:--wrap=_ZN4juce6Thread22signalThreadShouldExitEv")
        endif()
    endforeach()
endif()
