#include "browser/PropertiesBox.h"

#include "browser/Records.h"
#include "style/StyleSheet.h"

namespace tessarel
{
PropertiesBox::PropertiesBox()
{
    loadButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onLoad, juce::ValueTree (item)); };
    addChildComponent (loadButton);
}

void PropertiesBox::setItem (const juce::ValueTree& record)
{
    item = record;

    // A preset of the index is of type "Preset"; the type's case has never mattered to a record.
    const auto isLoadable = item.getType().toString().equalsIgnoreCase ("preset")
                            || std::ranges::any_of (std::array { "preset_name", "presetName", "title" },
                                                    [this] (const char* key) { return item.hasProperty (key); });
    loadButton.setVisible (item.isValid() && isLoadable);
    repaint();
}

juce::String PropertiesBox::getText() const
{
    const auto part = [] (const char* caption, const juce::String& text) { return text.isEmpty() ? text : caption + text; };

    return firstTextOf (item, { "preset_name", "presetName", "title", "name", "pack_name" }) + part ("     Pack: ", item["pack"])
           + part ("     By: ", firstTextOf (item, { "producer", "artist", "user" }));
}

void PropertiesBox::resized()
{
    loadButton.setBounds (getWidth() - 110, 5, 100, getHeight() - 10);
}

void PropertiesBox::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::backgroundColourId).brighter (0.04f));

    const auto ink = findColour (StyleSheet::textColourId);
    g.setColour (ink.withAlpha (0.2f));
    g.drawHorizontalLine (0, 0.0f, (float) getWidth());

    g.setColour (ink);
    g.setFont (uiFont (13.0f));
    g.drawText (getText(), getLocalBounds().withTrimmedLeft (15).withTrimmedRight (loadButton.isVisible() ? 115 : 15),
                juce::Justification::centredLeft);
}
} // namespace tessarel
