#include "ui/WaveformComboBox.h"

#include "mods/WaveGenerator.h"
#include "mods/WavetableManager.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
juce::Path traceOf (std::span<const float> samples, float width, float height)
{
    juce::Path path;

    for (size_t i = 0; i < samples.size(); ++i)
    {
        const auto sample = std::isfinite (samples[i]) ? juce::jlimit (-100.0f, 100.0f, samples[i]) : 0.0f;
        const juce::Point point (width * (float) i / (float) samples.size(), -0.45f * height * sample);

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    // An icon is stretched to fit, which would blow a faint ripple up to full height.
    if (const auto bounds = path.getBounds(); bounds.getHeight() > 0.0f && bounds.getHeight() < 0.1f)
    {
        path.startNewSubPath (0.0f, -0.05f * bounds.getWidth());
        path.lineTo (0.0f, 0.05f * bounds.getWidth());
    }

    return path;
}
} // namespace

WaveformComboBox::WaveformComboBox (const juce::String& name)
    : FW_IconComboBox (name), wavetables (WavetableManager::getInstance()), clock (*this, 20.0, [this] { return followSettings(); })
{
    wavetables->addChangeListener (this);

    for (int type = 0; type < numWaveTypes; ++type)
        wavetables->loadAlgorithmicWave (type);
}

WaveformComboBox::~WaveformComboBox()
{
    wavetables->removeChangeListener (this);
}

void WaveformComboBox::setWaveGenerator (std::shared_ptr<WaveGenerator> next)
{
    if (std::exchange (generator, next) != next)
        redrawIcons();
}

void WaveformComboBox::resized()
{
    limitHeightToHalfWidth (*this);

    if (getNumItems() == 0)
        redrawIcons();
}

//==============================================================================
WaveformComboBox::Pictures WaveformComboBox::renderWaveformPaths (std::shared_ptr<const WaveGenerator> source, int width, int height)
{
    Pictures pictures;
    juce::AudioBuffer<float> snapshot;
    const auto numSamples = std::max (64, 2 * width);

    for (size_t type = 0; source != nullptr && type < pictures.size(); ++type)
    {
        source->renderSnapshot (snapshot, numSamples, (WaveType) type);
        pictures[type] = traceOf ({ snapshot.getReadPointer (0), (size_t) numSamples }, (float) width, (float) height);
    }

    return pictures;
}

std::optional<WaveformComboBox::Settings> WaveformComboBox::readSettings() const
{
    if (generator == nullptr)
        return {};

    return Settings { generator->overtoneDepth, generator->skew, generator->toneOffset };
}

void WaveformComboBox::redrawIcons (int width)
{
    if (getLocalBounds().isEmpty())
        return;

    rendering = {};
    seen = readSettings();
    swapIcons (renderWaveformPaths (generator, width > 0 ? width : getWidth(), getHeight()));
}

void WaveformComboBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A picture stays flat until its grid has loaded.
    redrawIcons();
}

bool WaveformComboBox::followSettings()
{
    const auto hasNewIcons = rendering.valid() && rendering.wait_for (std::chrono::seconds (0)) == std::future_status::ready;

    if (hasNewIcons)
        swapIcons (rendering.get());

    // A change made during a render stays unseen until that is done, and then gets a render of its own.
    if (const auto settings = readSettings(); settings != seen && ! rendering.valid() && ! getLocalBounds().isEmpty())
    {
        seen = settings;
        rendering = std::async (std::launch::async, renderWaveformPaths, generator, getWidth(), getHeight());
    }

    return hasNewIcons;
}

void WaveformComboBox::swapIcons (const Pictures& pictures)
{
    const auto addPicture = [this] (const juce::Path& path, juce::Colour colour, float thickness)
    {
        juce::DrawablePath icon;
        icon.setPath (path);
        icon.setFill (juce::Colours::transparentBlack);
        icon.setStrokeFill (colour);
        icon.setStrokeType ({ thickness, juce::PathStrokeType::curved });
        addIconItem (icon, -1, {});
    };

    const juce::ScopedValueSetter keepSelection (selectedIndex, selectedIndex);
    clear();

    for (const auto& picture : pictures)
        addPicture (picture, juce::Colours::lightgrey.withAlpha (0.75f), 2.0f);

    // At the size of the others, or its line would thin away to nothing.
    auto random = StyleSheet::getDefault().randomWaveIcon.getPath();
    random.scaleToFit (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), false);
    addPicture (random, juce::Colours::lightgrey, 1.5f);
}

//==============================================================================
void WaveformComboBox::setSkew (float skew)
{
    if (generator != nullptr && generator->skew.exchange (skew) != skew)
        generator->triggerRefresh();
}

void WaveformComboBox::setToneOffset (float semitones)
{
    if (generator != nullptr && generator->toneOffset.exchange (semitones) != semitones)
        generator->triggerRefresh();
}

void WaveformComboBox::setPhase (float radians)
{
    if (generator != nullptr)
        generator->phaseAngleTarget = radians;
}

void WaveformComboBox::setStereo (bool isStereo)
{
    if (generator != nullptr)
        generator->stereo = isStereo;
}

void WaveformComboBox::setHardSync (bool isSynced)
{
    if (generator != nullptr)
        generator->hardSync = isSynced;
}
} // namespace tessarel
