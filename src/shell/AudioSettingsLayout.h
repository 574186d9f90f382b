#pragma once

#include "core/MySharedData.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace tessarel
{
/** JUCE's device selector, which hands its colours down two levels. Message thread. */
class FW_AudioDevSelector final : public juce::AudioDeviceSelectorComponent
{
public:
    using AudioDeviceSelectorComponent::AudioDeviceSelectorComponent;

    void colourChanged() override;
};

/** The panel for choosing audio and MIDI devices. Message thread. */
class AudioSettingsLayout final : public juce::Component
{
public:
    explicit AudioSettingsLayout (juce::AudioDeviceManager&);

    void resized() override { selector.setBounds (getLocalBounds().reduced (10)); }

private:
    const juce::SharedResourcePointer<MySharedData> sharedData; ///< Keeps the device manager alive.
    FW_AudioDevSelector selector;
};
} // namespace tessarel
