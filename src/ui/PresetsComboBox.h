#pragma once

#include "style/ColorShiftingComponent.h"
#include "ui/FrameClock.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessarel
{
class InternalPlugin;
class PluginReferencer;

/** Shows a processor's current preset, between asterisks once it has been changed, and offers the others: the library's presets by pack
    for one of our own processors, or the programs of a hosted plug-in. Message thread.
*/
class PresetsComboBox final : public ColorShiftingComponent,
                              public juce::SettableTooltipClient,
                              private juce::ChangeListener
{
public:
    /** The processor must outlive the box. */
    explicit PresetsComboBox (juce::AudioPluginInstance*);

    /** Follows whatever the slot hosts. */
    explicit PresetsComboBox (PluginReferencer*);

    ~PresetsComboBox() override;

    /** Each replaces what the box was bound to, and may be given null. */
    void setPlugin (juce::AudioPluginInstance*);
    void setPlugRef (PluginReferencer*);

    juce::AudioPluginInstance* getPluginInstance() const;
    const juce::String& getText() const noexcept { return currentName; }
    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void bindTo (juce::AudioPluginInstance*, PluginReferencer*);
    juce::ChangeBroadcaster* getBroadcaster() const;

    juce::String readName() const;
    juce::PopupMenu makePresetMenu (InternalPlugin&);
    juce::PopupMenu makeProgramMenu (juce::AudioPluginInstance&) const;
    void pick (int index);

    juce::AudioPluginInstance* processor = nullptr;
    juce::ReferenceCountedObjectPtr<PluginReferencer> slot;
    juce::String currentName;
    juce::StringArray offeredPresets; ///< The preset list as it was when the menu opened.

    /** Edits, and a hosted plug-in's changes of program, come from any thread and send no change message. */
    FrameClock clock { *this, 4.0, [this] { refreshUI(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsComboBox)
};
} // namespace tessarel
