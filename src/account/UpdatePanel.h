#pragma once

#include "style/ColorShiftingComponent.h"
#include "ui/FrameClock.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
/** The "GET UPDATES" page: the maker's products with their installed and current versions. It only ever opens a product's page,
    and neither fetches nor runs an installer. Message thread.
*/
class UpdatePanel final : public ColorShiftingComponent,
                          private juce::ChangeListener,
                          private juce::Timer
{
public:
    /** The user record has one child for each installed product. */
    explicit UpdatePanel (juce::ValueTree userRecord);
    ~UpdatePanel() override;

    /** Where a link's installer would lie; no file unless that is directly in the updates folder, and not a folder. */
    static juce::File getUpdateFileForURL (const juce::URL&);
    static void deleteInstallersOlderThan (juce::Time);

    /** Nothing for a product that is not installed. */
    std::optional<double> getInstalledVersion (const juce::String& product) const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class Row;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    void animate();

    const juce::ValueTree installed;
    API_Adaptor client;
    juce::OwnedArray<Row> rows;
    FrameClock clock { *this, 15.0, [this] { animate(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdatePanel)
};
} // namespace tessarel
