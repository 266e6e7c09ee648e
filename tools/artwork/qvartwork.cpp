// Draws the editor's images and the program's icons into assets/, or with --check tells whether
// the files there are byte for byte what it would write now.
#include "ArtworkPainter.h"
#include "assets/AssetCatalog.h"

#include <iostream>

namespace
{
constexpr const char* usage =
    "usage: qvartwork --font-regular FILE --font-bold FILE --font-title FILE --root DIR [--check]\n"
    "  writes DIR/assets/*.png, DIR/assets/2x/*.png and DIR/assets/icons/*.png; with --check writes nothing and exits "
    "1\n"
    "  if any of those files differs from what would be written\n";

struct Options
{
    juce::String regular, bold, title, root;
    bool check = false;
};

// Each value flag takes the next argument, and the lambda advances i past it; an unknown flag, or
// a value flag with nothing after it, fails. A repeated flag overwrites the earlier value, and all
// four paths must be given.
bool parse (int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        auto value = [&] (juce::String& into)
        {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        if (arg == "--check")
            o.check = true;
        else if (! ((arg == "--font-regular" && value (o.regular)) || (arg == "--font-bold" && value (o.bold))
                    || (arg == "--font-title" && value (o.title)) || (arg == "--root" && value (o.root))))
            return false;
    }
    return o.regular.isNotEmpty() && o.bold.isNotEmpty() && o.title.isNotEmpty() && o.root.isNotEmpty();
}

// A relative path is resolved against the current working directory.
juce::File fileFor (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        std::cerr << usage;
        // Exit code 2 marks bad arguments or fonts; 1 is kept for files that differ or cannot be
        // written.
        return 2;
    }

    qv::artwork::Fonts fonts;
    if (const auto error = fonts.load (fileFor (options.regular), fileFor (options.bold), fileFor (options.title));
        error.isNotEmpty())
    {
        std::cerr << "qvartwork: " << error << "\n";
        return 2;
    }

    const auto root = fileFor (options.root);

    // Every file is painted and encoded in memory first, so check and write mode compare against
    // the same bytes.
    std::vector<std::pair<juce::File, juce::MemoryBlock>> outputs;
    for (const auto density : qv::assets::densities)
    {
        const auto assets = qv::artwork::paintAssets (fonts, density);
        const auto folder = root.getChildFile ("assets").getChildFile (qv::assets::folderOf (density));
        // paintAssets returns its images in catalogue order, so assets[i] belongs to catalog[i].
        for (size_t i = 0; i < qv::assets::assetCount; ++i)
            outputs.emplace_back (folder.getChildFile (qv::assets::catalog[i].file),
                                  qv::artwork::encodePng (assets[i]));
    }
    for (const int size : qv::artwork::iconSizes)
        outputs.emplace_back (root.getChildFile ("assets/icons/qv-delay-zt-" + juce::String (size) + ".png"),
                              qv::artwork::encodePng (qv::artwork::paintIcon (size)));

    int differing = 0;
    for (const auto& [file, bytes] : outputs)
    {
        juce::MemoryBlock existing;
        // A missing or unreadable file counts as different.
        const bool same = file.loadFileAsData (existing) && existing == bytes;
        if (options.check)
        {
            if (! same)
            {
                std::cerr << "differs from the generator's output: " << file.getFullPathName() << "\n";
                ++differing;
            }
        }
        else if (! same)
        {
            // Only changed files are rewritten; unchanged ones are left untouched.
            file.getParentDirectory().createDirectory();
            if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
            {
                std::cerr << "qvartwork: cannot write " << file.getFullPathName() << "\n";
                // Stops at the first failed write; files written before it stay written.
                return 1;
            }
            std::cout << "wrote " << file.getFullPathName() << "\n";
        }
    }

    if (options.check)
        std::cout << (differing == 0
                          ? "all " + juce::String ((int)outputs.size()) + " images are up to date\n"
                          : juce::String (differing) + " image(s) differ; run scripts/generate-artwork.sh\n");
    // In write mode differing stays 0, so a run whose writes all succeed exits 0.
    return differing == 0 ? 0 : 1;
}
