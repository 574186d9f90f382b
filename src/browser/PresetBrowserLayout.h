#pragma once

#include "browser/PropertiesBox.h"
#include "browser/SearchLayout.h"

namespace tessarel
{
/** The preset browser: the search panel, and below it a line about what is selected. It hides itself, which closes the window
    around it, once something has been loaded or the processor has gone. Message thread.
*/
class PresetBrowserLayout final : public ColorShiftingComponent
{
public:
    explicit PresetBrowserLayout (InternalPlugin*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void selectionChanged (const juce::ValueTree& item);

    SearchLayout searchLayout;
    PropertiesBox propertiesBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserLayout)
};

/** Opens the browser in a panel, which goes when the processor does. */
void showPresetBrowser (InternalPlugin&);
} // namespace tessarel
