#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <memory>
#include <vector>

// A WAV file as the framework's reader should see it when only its audio is wanted: every chunk
// but the format and the audio is renamed "JUNK", which the reader skips (and so is a format of
// more channels than the reader can name, which then refuses the file). It would otherwise parse
// the metadata chunks, whose XML it reads past the end of a buffer where the text is not UTF-8,
// and whose declared sizes it allocates on trust (a 326-byte file asked for 4 GiB).
class AudioOnlyWavStream final : public juce::InputStream
{
public:
    explicit AudioOnlyWavStream (std::unique_ptr<juce::InputStream> wrapped)
        : source (std::move (wrapped))
    {
        findChunksToHide();
        source->setPosition (0);
    }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }

    int read (void* destination, int maxBytes) override
    {
        const auto start = source->getPosition();
        const int count = source->read (destination, maxBytes);
        auto* bytes = static_cast<char*> (destination);
        for (const auto at : hidden)
            for (int k = 0; k < 4; ++k)
                if (at + k >= start && at + k < start + count)
                    bytes[at + k - start] = "JUNK"[k];
        return count;
    }

private:
    static constexpr int maxChunks = 4096;

    static bool isOneOf (const char* id, std::initializer_list<const char*> ids)
    {
        for (const auto* candidate : ids)
            if (std::memcmp (id, candidate, 4) == 0)
                return true;
        return false;
    }

    // The reader numbers channels without a speaker position from 128 up in an enumeration that
    // ends at 255 (undefined behaviour beyond); a file with more is refused, its format hidden.
    static constexpr int maxChannels = 128;

    bool hasTooManyChannels()
    {
        source->readShort(); // the format tag
        return static_cast<juce::uint16> (source->readShort()) > maxChannels;
    }

    // The positions of the chunk IDs to rename, from the chunks' headers.
    void findChunksToHide()
    {
        char header[12];
        if (source->read (header, 12) != 12 || ! isOneOf (header, { "RIFF", "RF64" })
            || std::memcmp (header + 8, "WAVE", 4) != 0)
            return;
        const auto length = source->getTotalLength();
        for (juce::int64 at = 12; at + 8 <= length && hidden.size() < maxChunks;)
        {
            char id[4];
            source->setPosition (at);
            if (source->read (id, 4) != 4)
                return;
            const auto size = static_cast<juce::uint32> (source->readInt());
            if (! isOneOf (id, { "fmt ", "data", "ds64", "fact" }) || (isOneOf (id, { "fmt " }) && hasTooManyChannels()))
                hidden.push_back (at);
            // An RF64 audio chunk's size is in ds64, and nothing the reader needs comes after it.
            if (std::memcmp (id, "data", 4) == 0 && size == 0xFFFFFFFFu)
                return;
            at += 8 + static_cast<juce::int64> (size) + (size & 1);
        }
    }

    std::unique_ptr<juce::InputStream> source;
    std::vector<juce::int64> hidden;
};
