#pragma once

#include "core/AudioNode.h"
#include "ui/FW_Slider.h"
#include "ui/FrameFigures.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
/** A stereo meter of a node's RMS and peak levels, with a fader laid over it. Message thread. */
class AudioLevelIndicator : public SyncRepaintComponent
{
public:
    /** The fader starts on the node's "Volume". Without a node the meter shows silence and has no fader. */
    AudioLevelIndicator (AudioNode*, const juce::String& name);

    void setAudioNode (AudioNode*);

    /** Puts another parameter on the fader, and makes it reset to 0. With `useParamRange` its range becomes the meter's. */
    void addSliderParam (MidiParam*, bool useParamRange);

    void setSliderVisible (bool);

    /** Null when there is none. addSliderParam() replaces it. */
    FW_Slider* getSlider() const noexcept { return slider.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    bool hasNewFrame() override;
    void paintChannel (juce::Graphics&, int channel);
    float proportionOf (float gain) const;

    /** Where a channel's peak marker goes at the next paint. It sinks towards the peak by a twentieth of the way at each. */
    static float nextHeld (float peak, float held) { return std::max (peak, held + 0.05f * (peak - held)); }

    const juce::String givenName; ///< Empty to take the name of the fader's parameter.
    AudioNode* node = nullptr;
    juce::WeakReference<MidiParam> nodeVolume; ///< Part of the node, so it also tells whether that is still there.
    std::optional<AudioNode::MeterReader> meterReader;
    juce::Range<float> rangeDb { -100.0f, 0.0f };
    juce::ColourGradient gradient;
    std::unique_ptr<FW_Slider> slider;
    bool sliderVisible = true;
    std::array<float, 2> heldPeaks {}; ///< Proportions of the height.
    FrameFigures figures;
};

/** A column of dots that shows the MIDI activity of a channel. Message thread. */
class MidiLevelIndicator : public SyncRepaintComponent
{
public:
    /** `source` gives a channel's activity, 0..1. */
    MidiLevelIndicator (std::function<float (int channel)> source, int channel);

    void paint (juce::Graphics&) override;

private:
    bool hasNewFrame() override { return figures.begin().add (source (channel)).changed(); }

    std::function<float (int)> source;
    int channel;
    FrameFigures figures;
};
} // namespace tessarel
