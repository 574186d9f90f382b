#pragma once

#include "ui/ParamBinding.h"

namespace tessarel
{
/** A combo box that repaints when its parameter changes. Its owner fills it, selects from it and writes the parameter. Message thread. */
class FW_ComboBox : public juce::ComboBox,
                    public juce::ChangeListener
{
public:
    /** The name goes to `nameLabel`: the component itself is always "FW combobox". */
    explicit FW_ComboBox (const juce::String& name, MidiParam* = nullptr);

    void setMidiParam (MidiParam*);
    MidiParam* getMidiParam() const noexcept { return param; }
    void refreshUI() { repaint(); }

    /** The selected index, in a child of `tree` named after this box and its parent. */
    void saveToScene (juce::ValueTree& tree) const;
    void loadFromScene (const juce::ValueTree& tree);

    void colourChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

    juce::Label nameLabel { "namelabel" }; ///< A caption for the owner to place, if it wants one.

private:
    juce::Identifier getSceneNodeName() const;

    ParamBinding param { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FW_ComboBox)
};
} // namespace tessarel
