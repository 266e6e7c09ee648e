# The shared-code target and the formats built from it, with the framework's options.
if(QV_VST2_ONLY)
    set(QV_FORMATS VST)
    # Most Windows hosts now prefer VST3, or take nothing else.
    if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
        list(APPEND QV_FORMATS VST3)
    endif()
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

target_link_libraries(QVDelayZT
    PRIVATE
        qv_engine
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
