#pragma once

#include "style/ColorShiftingComponent.h"
#include "support/DeferredCall.h"
#include "ui/FrameClock.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessarel
{
class InternalPlugin;
class PluginReferencer;

/** Shows a processor's current preset, between asterisks once it has been changed, and offers the others: the library's presets by pack
    for one of our own processors, or the programs of a hosted plug-in. Without a processor to work on it is greyed. Message thread,
    except that a processor may report its changes from any thread.
*/
class PresetsComboBox final : public ColorShiftingComponent,
                              public juce::SettableTooltipClient,
                              private juce::ChangeListener,
                              private juce::AudioProcessorListener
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
    bool refreshUI(); ///< Returns whether it asked for a paint.

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { processorChanged.request(); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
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

    /** Edits of parameters are reported neither by a change message nor to a processor's listeners. */
    FrameClock clock { *this, 4.0, [this] { return refreshUI(); } };
    DeferredCall processorChanged { [this] { refreshUI(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsComboBox)
};
} // namespace tessarel
