# The plug-in's identity towards every host format, in one place.
set(QV_PRODUCT_NAME "QV-Delay ZT")
set(QV_DESCRIPTION "Quorvane Delay Zentide")
set(QV_COMPANY "Quorvane")
set(QV_MANUFACTURER_CODE "QV__")
set(QV_PLUGIN_CODE "qZ02")
set(QV_VERSION "1.5.0")
set(QV_LV2_URI "https://quorvane.example.com/plugins/qv-delay-zt")

juce_add_plugin(QVDelayZT
    PRODUCT_NAME "${QV_PRODUCT_NAME}"
    DESCRIPTION "${QV_DESCRIPTION}"
    COMPANY_NAME "${QV_COMPANY}"
    COMPANY_WEBSITE "https://quorvane.example.com"
    BUNDLE_ID "com.example.quorvane.qvdelayzt"
    PLUGIN_MANUFACTURER_CODE "${QV_MANUFACTURER_CODE}"
    PLUGIN_CODE "${QV_PLUGIN_CODE}"
    VERSION "${QV_VERSION}"
    FORMATS VST3 LV2 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Delay
    LV2URI "${QV_LV2_URI}"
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
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

# Debian's framework replaces the URI given above with the product name.
target_compile_definitions(QVDelayZT_LV2 PRIVATE JucePlugin_LV2URI="${QV_LV2_URI}")

target_link_libraries(QVDelayZT
    PRIVATE
        qv_engine
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
