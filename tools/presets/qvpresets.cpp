// Writes the factory presets, read from their table, in every format's own preset files: the
// documents come from the processor itself, so they are what the plug-in saves and loads.
#include "FactoryPresetTable.h"
#include "processor/FactoryProgramTable.h"
#include "processor/QVPluginAudioProcessor.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <set>

namespace
{
constexpr const char* usage =
    "usage: qvpresets --table FILE.md --out DIR\n"
    "       qvpresets --table FILE.md --program-table FILE.h\n"
    "  --out writes DIR/renderer/ (factory.qvb and a .qvp per preset), DIR/vst2/ (.fxp per\n"
    "  preset and a .fxb), DIR/vst3/ (.vstpreset per preset) and DIR/lv2/ (a preset bundle);\n"
    "  --program-table writes the table of factory programs that the plug-in compiles in\n";

juce::MemoryBlock currentProgramDocument (QVPluginAudioProcessor& p)
{
    juce::MemoryBlock data;
    p.getCurrentProgramStateInformation (data);
    return data;
}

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
    bigEndian (out, JucePlugin_VSTChunkStructureVersion); // the version hosts see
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

// What a preset's URI and file are named after: "Dotted Eighth Ping-Pong" -> "dotted-eighth-ping-pong".
juce::String slugOf (const juce::String& name)
{
    juce::String slug;
    for (const auto c : name.toLowerCase())
        slug << (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128 ? juce::String::charToString (c) : "-");
    while (slug.contains ("--"))
        slug = slug.replace ("--", "-");
    return slug.trimCharactersAtStart ("-").trimCharactersAtEnd ("-");
}

const juce::String pluginUri = JucePlugin_LV2URI;
// JUCE's LV2 client stores and restores its state under this key.
const juce::String stateKey = pluginUri + ":StateString";

juce::String presetUri (const FactoryPreset& preset)
{
    return pluginUri + "/presets#" + slugOf (preset.name);
}

constexpr const char* turtlePrefixes = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                                       "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                                       "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                                       "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                       "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                       "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n\n";

// The bundle's manifest, which every LV2 host parses as it starts: what each preset is called and
// which file holds it, and the state key defined. The state itself is read only when applied.
juce::String lv2Manifest (const std::vector<FactoryPreset>& presets)
{
    juce::String ttl (turtlePrefixes);
    for (const auto& preset : presets)
        ttl << "<" << presetUri (preset) << ">\n"
            << "\ta pset:Preset ;\n"
            << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
            << "\trdfs:label " << turtleString (preset.name) << " ;\n"
            << "\trdfs:seeAlso <" << slugOf (preset.name) << ".ttl> .\n\n";
    ttl << "<" << stateKey << ">\n"
        << "\ta rdf:Property ;\n"
        << "\trdfs:label \"State\" ;\n"
        << "\trdfs:comment \"The plug-in's state document, base64-encoded\" ;\n"
        << "\trdfs:range xsd:string .\n";
    return ttl;
}

// One preset in the form JUCE's LV2 client restores: its state string, here a program document.
juce::String lv2Preset (const FactoryPreset& preset, const juce::MemoryBlock& program)
{
    juce::String ttl (turtlePrefixes);
    ttl << "<" << presetUri (preset) << ">\n"
        << "\ta pset:Preset ;\n"
        << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
        << "\trdfs:label " << turtleString (preset.name) << " ;\n"
        << "\trdfs:comment " << turtleString (preset.description) << " ;\n"
        << "\tstate:state [ <" << stateKey << "> " << turtleString (program.toBase64Encoding()) << " ] .\n";
    return ttl;
}

juce::MemoryBlock bytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// A float as a C++ literal that reads back as the same float.
juce::String floatLiteral (float v)
{
    char digits[32];
    const auto end = std::to_chars (digits, digits + sizeof digits, v).ptr;
    juce::String literal (digits, static_cast<size_t> (end - digits));
    if (! literal.containsAnyOf (".e"))
        literal << ".0";
    return literal + "f";
}

// The factory programs as the plug-in compiles them in.
juce::String programTable (const std::vector<FactoryPreset>& presets)
{
    juce::String cpp;
    cpp << "// Written by tools/presets/qvpresets from assets/presets/factory-presets.md; do not edit:\n"
           "//   qvpresets --table assets/presets/factory-presets.md --program-table processor/FactoryProgramTable.h\n"
           "#pragma once\n\n"
           "#include \"ParameterTable.h\"\n\n"
           "#include <array>\n"
           "#include <iterator>\n"
           "#include <string_view>\n\n"
           "// The factory sounds, which a fresh bank holds from program 1 on, after \"Default\" in program 0.\n"
           "namespace FactoryProgramTable\n{\n"
           "constexpr int firstProgram = 1;\n\n"
           "struct Entry\n{\n"
           "    std::string_view name;\n"
           "    std::array<float, ParameterTable::numParameters> values;\n"
           "};\n\n"
           "// clang-format off\n"
           "inline constexpr Entry entries[] = {\n";
    for (const auto& preset : presets)
    {
        cpp << "    { " << turtleString (preset.name) << ",\n      { ";
        for (size_t i = 0; i < preset.values.size(); ++i)
            cpp << floatLiteral (preset.values[i])
                << (i + 1 == preset.values.size() ? " } },\n"
                        : i % 6 == 5              ? ",\n        "
                                                  : ", ");
    }
    cpp << "};\n"
           "// clang-format on\n\n"
           "constexpr int numPrograms = static_cast<int> (std::size (entries));\n"
           "} // namespace FactoryProgramTable\n";
    return cpp;
}

// The compiled-in programs must be the table's, or the plug-in and its preset files would differ.
bool compiledProgramsMatch (const std::vector<FactoryPreset>& presets)
{
    if (presets.size() != std::size (FactoryProgramTable::entries))
        return false;
    for (size_t k = 0; k < presets.size(); ++k)
    {
        const auto& entry = FactoryProgramTable::entries[k];
        if (presets[k].name != juce::String::fromUTF8 (entry.name.data(), static_cast<int> (entry.name.size()))
            || std::memcmp (presets[k].values.data(), entry.values.data(), sizeof entry.values) != 0)
            return false;
    }
    return true;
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
    juce::String tablePath, outPath, programTablePath;
    bool known = argc == 5;
    for (int i = 1; known && i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]);
        auto* value = option == "--table" ? &tablePath
            : option == "--out"           ? &outPath
            : option == "--program-table" ? &programTablePath
                                          : nullptr;
        known = value != nullptr;
        if (known)
            *value = argv[i + 1];
    }
    if (! known || tablePath.isEmpty() || outPath.isEmpty() == programTablePath.isEmpty())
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
    if (FactoryProgramTable::firstProgram + (int)presets.size() > QVPluginAudioProcessor::numPrograms)
    {
        std::cerr << "qvpresets: more presets than programs\n";
        return 2;
    }
    if (programTablePath.isNotEmpty())
        return write (cwd.getChildFile (programTablePath), bytesOf (programTable (presets))) ? 0 : 1;

    if (! compiledProgramsMatch (presets))
    {
        std::cerr << "qvpresets: the plug-in's factory programs are not the table's; write them with\n"
                     "  qvpresets --table "
                  << tablePath << " --program-table processor/FactoryProgramTable.h\n";
        return 2;
    }
    std::set<juce::String> slugs;
    for (const auto& preset : presets)
        if (! slugs.insert (slugOf (preset.name)).second)
        {
            std::cerr << "qvpresets: '" << preset.name << "' is named too much like another preset\n";
            return 2;
        }

    // A fresh instance holds the factory programs; each preset's files carry its program alone.
    QVPluginAudioProcessor processor;
    const auto factoryBank = bankDocument (processor);
    const auto out = cwd.getChildFile (outPath);
    const auto vst3Folder =
        out.getChildFile ("vst3").getChildFile (JucePlugin_Manufacturer).getChildFile (JucePlugin_Name);
    const auto lv2Bundle = out.getChildFile ("lv2/" JucePlugin_Name " Presets.lv2");
    bool ok = true;
    for (size_t k = 0; k < presets.size(); ++k)
    {
        const int index = FactoryProgramTable::firstProgram + (int)k;
        const auto& name = presets[k].name;
        processor.setCurrentProgram (index);
        // The current-program document carries the last name given, not the selected record's.
        processor.changeProgramName (index, name);
        const auto program = currentProgramDocument (processor);
        ok = ok && write (out.getChildFile ("renderer/" + name + ".qvp"), program)
            && write (out.getChildFile ("vst2/" + name + ".fxp"), vst2File (false, name, program, 1))
            && write (vst3Folder.getChildFile (name + ".vstpreset"), vst3File (program))
            && write (lv2Bundle.getChildFile (slugOf (name) + ".ttl"), bytesOf (lv2Preset (presets[k], program)));
    }
    ok = ok && write (out.getChildFile ("renderer/factory.qvb"), factoryBank)
        && write (out.getChildFile ("vst2/" JucePlugin_Name " Factory.fxb"),
                  vst2File (true, {}, factoryBank, QVPluginAudioProcessor::numPrograms))
        && write (lv2Bundle.getChildFile ("manifest.ttl"), bytesOf (lv2Manifest (presets)));
    if (! ok)
        return 1;
    std::cout << presets.size() << " presets written to " << out.getFullPathName() << "\n";
    return 0;
}
