#pragma once

#include "core/MySharedData.h"

namespace tessarel
{
/** Shows the known plug-ins and scans the machine for more. It deletes itself when closed. Message thread. */
class PluginListWindow final : public juce::DocumentWindow,
                               private juce::DeletedAtShutdown
{
public:
    PluginListWindow();
    ~PluginListWindow() override { clearContentComponent(); }

    void closeButtonPressed() override { delete this; }

private:
    const juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginListWindow)
};
} // namespace tessarel
