#pragma once

// A real editor on a real processor, headless: nothing is put on the desktop, clicks and drags
// are the framework's own mouse handlers called with made-up events, and the 50 ms refresh is
// run by calling timerCallback() directly.

#include "editor/EditorControls.h"
#include "editor/QVPluginAudioProcessorEditor.h"
#include "processor/QVPluginAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One parameter write as the host hears of it.
struct Write
{
    std::string name;
    float value;

    bool operator== (const Write& o) const { return name == o.name && value == o.value; }
};
std::ostream& operator<< (std::ostream&, const Write&);

using Writes = std::vector<Write>;
Writes operator+ (Writes a, const Writes& b);

class ParameterLog final : public juce::AudioProcessorListener
{
public:
    explicit ParameterLog (juce::AudioProcessor& p);
    ~ParameterLog() override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { }

    Writes writes;

private:
    juce::AudioProcessor& processor;
};

int indexOf (const std::string& name);

// What a host does when it automates: the parameter's setValue, which notifies no one.
void hostSets (QVPluginAudioProcessor&, const std::string& name, float value);
float parameterValue (QVPluginAudioProcessor&, const std::string& name);

// A completed left click in the middle of the component.
void click (juce::Component&);

juce::MouseEvent mouseEventAt (juce::Component&, juce::Point<float> position, bool dragged);

// A play head for one block, so that the processor's copy of the host position takes it.
void playOneBlock (QVPluginAudioProcessor&, double bpm, int numerator, int denominator);

// Host values by parameter name; a + b applies a, then b.
using Settings = std::vector<std::pair<std::string, float>>;
Settings operator+ (Settings a, const Settings& b);

// Link mode, which hides the right-hand controls and has the left ones write both sides.
extern const Settings linked;

// A knob as the framework slider it is and as the image strip that holds its own value.
struct Knob
{
    juce::Slider* slider;
    qv::controls::ImageStripKnob* strip;
};

struct KnobCase
{
    const char* name;
    std::function<Knob (QVPluginAudioProcessorEditor&)> get;
    const char* parameter;
    const char* alsoWhenLinked; // nullptr for the right-hand knobs
};
void PrintTo (const KnobCase&, std::ostream*);

// Every knob of the editor with the parameter it writes: the left ones, then the right ones.
const std::vector<KnobCase>& everyKnob();

// A processor with the given host values, and editors for it.
class EditorTest : public ::testing::Test
{
protected:
    void set (const Settings& settings);
    void setDefaults(); // every parameter, as a fresh instance has them
    QVPluginAudioProcessorEditor& open (const Settings& settings = {});
    QVPluginAudioProcessorEditor& tick();

    QVPluginAudioProcessor processor;
    std::unique_ptr<QVPluginAudioProcessorEditor> editor;
};
