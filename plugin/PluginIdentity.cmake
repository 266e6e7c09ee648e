# The plug-in's identity towards every host format, in one place.
set(QV_PRODUCT_NAME "QV-Delay ZT")
set(QV_DESCRIPTION "Quorvane Delay Zentide")
set(QV_COMPANY "Quorvane")
set(QV_MANUFACTURER_CODE "QV__")
set(QV_PLUGIN_CODE "qZ02")
set(QV_VERSION "1.5.0")
set(QV_LV2_URI "https://quorvane.example.com/plugins/qv-delay-zt")
# The version VST 2.4 hosts see; the other formats report QV_VERSION.
set(QV_VST2_VERSION 120)

if(QV_VST2_ONLY)
    set(QV_FORMATS VST)
else()
    set(QV_FORMATS VST3 LV2 Standalone VST)
endif()

# AAX needs its SDK, which is not on these machines; where it is, point this at it.
set(QV_AAX_SDK_PATH "" CACHE PATH "AAX SDK folder; the AAX format is built when set")
if(QV_AAX_SDK_PATH)
    juce_set_aax_sdk_path(${QV_AAX_SDK_PATH})
    list(APPEND QV_FORMATS AAX)
endif()

# Debian's fst-dev stands in for the VST 2.4 headers (see plugin/vst2sdk). Its folder is named
# outright: cross-compilers do not search the build machine's /usr/include.
juce_set_vst2_sdk_path(${CMAKE_CURRENT_LIST_DIR}/vst2sdk)
find_path(QV_FST_INCLUDE_DIR fst/aeffectx.h HINTS /usr/include/pluginterfaces NO_CMAKE_FIND_ROOT_PATH REQUIRED)
target_include_directories(juce_vst2_sdk INTERFACE ${QV_FST_INCLUDE_DIR})

juce_add_plugin(QVDelayZT
    PRODUCT_NAME "${QV_PRODUCT_NAME}"
    DESCRIPTION "${QV_DESCRIPTION}"
    COMPANY_NAME "${QV_COMPANY}"
    COMPANY_WEBSITE "https://quorvane.example.com"
    BUNDLE_ID "com.example.quorvane.qvdelayzt"
    PLUGIN_MANUFACTURER_CODE "${QV_MANUFACTURER_CODE}"
    PLUGIN_CODE "${QV_PLUGIN_CODE}"
    VERSION "${QV_VERSION}"
    FORMATS ${QV_FORMATS}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Delay
    VST2_CATEGORY kPlugCategEffect
    LV2URI "${QV_LV2_URI}"
    AAX_IDENTIFIER "com.example.quorvane.qvdelayzt"
    AAX_CATEGORY AAX_ePlugInCategory_Delay
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_compile_definitions(QVDelayZT
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_USE_LAME_AUDIO_FORMAT=0
        JUCE_USE_WINDOWS_MEDIA_FORMAT=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_FORCE_USE_LEGACY_PARAM_IDS=1
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        # AAX: a real-time plug-in only; JUCE would also register an offline AudioSuite one.
        JucePlugin_AAXDisableAudioSuite=1)

if(TARGET QVDelayZT_LV2)
    # Debian's framework replaces the URI given above with the product name.
    target_compile_definitions(QVDelayZT_LV2 PRIVATE JucePlugin_LV2URI="${QV_LV2_URI}")
    # JUCE's LV2 client declares no plug-in class (hosts file us under delays with the one added
    # here), and its metadata fails the LV2 schemas in places.
    add_custom_command(TARGET QVDelayZT_LV2 POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D "BUNDLE=$<TARGET_FILE_DIR:QVDelayZT_LV2>"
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
    target_link_options(QVDelayZT_VST3 PRIVATE "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/Vst3Exports.map")
    set_property(TARGET QVDelayZT_VST3 APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Vst3Exports.map)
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
    include(${CMAKE_CURRENT_LIST_DIR}/VstWindowsDll.cmake)
else()
    target_link_options(QVDelayZT_VST PRIVATE
        "LINKER:--defsym=main=VSTPluginMain"
        "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/VstExports.map")
    set_property(TARGET QVDelayZT_VST APPEND PROPERTY
        LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/VstExports.map)
endif()

target_link_libraries(QVDelayZT
    PRIVATE
        qv_engine
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
