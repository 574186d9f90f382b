#pragma once

#include "style/ColorShiftingComponent.h"

namespace tessarel
{
/** A combo box of icons, each with or without a text. A pick calls `onChange` and sends a change message. Message thread. */
class FW_IconComboBox : public ColorShiftingComponent,
                        public juce::ChangeBroadcaster,
                        public juce::SettableTooltipClient
{
public:
    explicit FW_IconComboBox (const juce::String& name = {});

    /** Copies the icon. An id of -1 stands for the item's number, counted from 1. */
    void addIconItem (const juce::DrawablePath& icon, int id, const juce::String& text);
    void addTextItem (int id, const juce::String& text);

    /** Gives an item the path of another icon, in the colours it has. */
    void changeIcon (int index, const juce::DrawablePath&);

    void clear();

    int getNumItems() const noexcept { return ids.size(); }

    /** 0 when nothing is selected. */
    int getSelectedId() const { return ids[selectedIndex]; }

    /** Selects and repaints, without calling `onChange`. An unknown id selects nothing. */
    void setSelectedId (int id);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    int selectedIndex = 0; ///< -1 for none. Repaint after setting it.
    std::function<void()> onChange;

    // One entry for each item.
    juce::OwnedArray<juce::DrawablePath> icons;
    juce::Array<int> ids;
    juce::StringArray texts;

private:
    void pick (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FW_IconComboBox)
};

/** The options of a single column that drops from a box. */
juce::PopupMenu::Options dropDownOptions (juce::Component& box, int minItemHeight, int maxItemHeight);

/** For a picker's resized(): keeps it at most half as high as it is wide. */
void limitHeightToHalfWidth (juce::Component&);
} // namespace tessarel
