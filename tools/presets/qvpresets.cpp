// Writes the factory presets, read from their table, in every format's own preset files: the
// documents come from the processor itself, so they are what the plug-in saves and loads.
#include "FactoryPresetTable.h"
#include "processor/QVPluginAudioProcessor.h"

#include <iostream>

namespace
{
constexpr const char* usage =
    "usage: qvpresets --table FILE.md --out DIR\n"
    "  writes DIR/renderer/ (factory.qvb and a .qvp per preset), DIR/vst2/ (.fxp per\n"
    "  preset and a .fxb), DIR/vst3/ (.vstpreset per preset) and DIR/lv2/ (a preset bundle)\n";

juce::MemoryBlock currentProgramDocument (QVPluginAudioProcessor& p)
{
    juce::MemoryBlock data;
    p.getCurrentProgramStateInformation (data);
    return data;
}

// The bank document holds the whole factory bank and names the preset's program as current, so
// a host that restores it hears that preset.
juce::MemoryBlock bankDocument (QVPluginAudioProcessor& p)
{
    juce::MemoryBlock data;
    p.getStateInformation (data);
    return data;
}

void bigEndian (juce::MemoryOutputStream& out, juce::int32 v)
{
    out.writeIntBigEndian (v);
}

// VST 2.4 program and bank files with opaque chunks: the chunk is what the plug-in's own
// effGetChunk writes.
juce::MemoryBlock vst2File (bool bank, const juce::String& name, const juce::MemoryBlock& chunk, int numPrograms)
{
    juce::MemoryOutputStream out;
    const int headerAfterSize = bank ? 4 * 5 + 128 + 4 : 4 * 5 + 28 + 4;
    out.write ("CcnK", 4);
    bigEndian (out, headerAfterSize + (int)chunk.getSize());
    out.write (bank ? "FBCh" : "FPCh", 4);
    bigEndian (out, 1); // format version
    bigEndian (out, JucePlugin_VSTUniqueID);
    bigEndian (out, 120); // the version hosts see
    bigEndian (out, numPrograms);
    char reserved[128] = {};
    if (! bank)
        name.copyToUTF8 (reserved, 28);
    out.write (reserved, bank ? 128 : 28);
    bigEndian (out, (int)chunk.getSize());
    out.write (chunk.getData(), chunk.getSize());
    return out.getMemoryBlock();
}

// A VST3 preset: header, the component's state chunk ("Comp"), and the chunk list.
juce::MemoryBlock vst3File (const juce::MemoryBlock& componentState)
{
    // JUCE's component class ID: its two fixed words, then the maker and plug-in codes.
    const juce::String classId = "ABCDEF019182FAEB"
        + juce::String::toHexString ((juce::int32)JucePlugin_ManufacturerCode).paddedLeft ('0', 8).toUpperCase()
        + juce::String::toHexString ((juce::int32)JucePlugin_PluginCode).paddedLeft ('0', 8).toUpperCase();
    constexpr juce::int64 headerSize = 4 + 4 + 32 + 8;
    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.write (classId.toRawUTF8(), 32);
    out.writeInt64 (headerSize + (juce::int64)componentState.getSize());
    out.write (componentState.getData(), componentState.getSize());
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (headerSize);
    out.writeInt64 ((juce::int64)componentState.getSize());
    return out.getMemoryBlock();
}

juce::String turtleString (const juce::String& s)
{
    return "\"" + s.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

// An LV2 preset bundle in the form JUCE's LV2 client restores: its state string property.
juce::String lv2Manifest (const std::vector<FactoryPreset>& presets, const std::vector<juce::MemoryBlock>& states)
{
    const juce::String plugin = JucePlugin_LV2URI;
    juce::String ttl;
    ttl << "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
           "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
           "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";
    for (size_t i = 0; i < presets.size(); ++i)
    {
        ttl << "<" << plugin << "/presets#" << juce::String ((int)i + 1) << ">\n"
            << "\ta pset:Preset ;\n"
            << "\tlv2:appliesTo <" << plugin << "> ;\n"
            << "\trdfs:label " << turtleString (presets[i].name) << " ;\n"
            << "\trdfs:comment " << turtleString (presets[i].description) << " ;\n"
            << "\tstate:state [ <" << plugin << ":StateString> " << turtleString (states[i].toBase64Encoding())
            << " ] .\n\n";
    }
    return ttl;
}

bool write (const juce::File& file, const juce::MemoryBlock& data)
{
    file.getParentDirectory().createDirectory();
    if (file.replaceWithData (data.getData(), data.getSize()))
        return true;
    std::cerr << "qvpresets: cannot write " << file.getFullPathName() << "\n";
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String tablePath, outPath;
    bool known = argc == 5;
    for (int i = 1; known && i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]);
        known = option == "--table" || option == "--out";
        (option == "--table" ? tablePath : outPath) = argv[i + 1];
    }
    if (! known || tablePath.isEmpty() || outPath.isEmpty())
    {
        std::cerr << usage;
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    FactoryPresetTable table;
    if (const auto error = table.read (cwd.getChildFile (tablePath).loadFileAsString()); error.isNotEmpty())
    {
        std::cerr << "qvpresets: " << tablePath << ": " << error << "\n";
        return 2;
    }
    const auto& presets = table.presets;
    if ((int)presets.size() > QVPluginAudioProcessor::numPrograms)
    {
        std::cerr << "qvpresets: more presets than programs\n";
        return 2;
    }

    // The factory bank: preset k in program k, the other programs as a fresh instance has them.
    QVPluginAudioProcessor processor;
    for (size_t k = 0; k < presets.size(); ++k)
    {
        processor.setCurrentProgram ((int)k);
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            processor.setParameter (i, presets[k].values[(size_t)i]);
        processor.changeProgramName ((int)k, presets[k].name);
    }

    const auto out = cwd.getChildFile (outPath);
    const auto vst3Folder =
        out.getChildFile ("vst3").getChildFile (JucePlugin_Manufacturer).getChildFile (JucePlugin_Name);
    std::vector<juce::MemoryBlock> banks;
    bool ok = true;
    for (size_t k = 0; k < presets.size(); ++k)
    {
        processor.setCurrentProgram ((int)k);
        const auto& name = presets[k].name;
        // The current-program document carries the last name given, not the selected record's.
        processor.changeProgramName ((int)k, name);
        const auto program = currentProgramDocument (processor);
        banks.push_back (bankDocument (processor));
        ok = ok && write (out.getChildFile ("renderer/" + name + ".qvp"), program)
            && write (out.getChildFile ("vst2/" + name + ".fxp"), vst2File (false, name, program, 1))
            && write (vst3Folder.getChildFile (name + ".vstpreset"), vst3File (banks.back()));
    }
    processor.setCurrentProgram (0);
    processor.changeProgramName (0, presets[0].name);
    const auto factoryBank = bankDocument (processor);
    ok = ok && write (out.getChildFile ("renderer/factory.qvb"), factoryBank)
        && write (out.getChildFile ("vst2/" JucePlugin_Name " Factory.fxb"),
                  vst2File (true, {}, factoryBank, QVPluginAudioProcessor::numPrograms));
    const auto manifest = lv2Manifest (presets, banks);
    ok = ok
        && write (out.getChildFile ("lv2/" JucePlugin_Name " Presets.lv2/manifest.ttl"),
                  juce::MemoryBlock (manifest.toRawUTF8(), manifest.getNumBytesAsUTF8()));
    if (! ok)
        return 1;
    std::cout << presets.size() << " presets written to " << out.getFullPathName() << "\n";
    return 0;
}
