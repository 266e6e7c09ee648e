# The plug-in's identity towards every host format, in one place: names, codes and versions.
#
# Four version numbers, each for its own reader: QV_VERSION is the product's and the CMake
# project's, reported to VST3, LV2 and AAX hosts, in the Windows version resource, the man pages
# and the release files' names (scripts/package.sh reads it from the build); VST 2.4 hosts see
# QV_VST2_VERSION as the effect's and the vendor version, and so do the factory presets' VST 2.4
# files (tools/presets); the editor's badge shows "R1.2.0"
# (editor/QVPluginAudioProcessorEditor.h); the state documents carry format version "1.1.0"
# (processor/QVPluginAudioProcessor.cpp), which changes only with the documents' layout.
set(QV_PRODUCT_NAME "QV-Delay ZT")
set(QV_DESCRIPTION "Quorvane Delay Zentide")
set(QV_COMPANY "Quorvane")
set(QV_MANUFACTURER_CODE "QV__")
set(QV_PLUGIN_CODE "qZ02")
set(QV_VERSION "1.5.0")
set(QV_LV2_URI "https://quorvane.example.com/plugins/qv-delay-zt")
# The version VST 2.4 hosts see; the other formats report QV_VERSION.
set(QV_VST2_VERSION 120)
