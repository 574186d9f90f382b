#pragma once

#include "ui/ImageBox.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
/** The "NEWS" page: one card for each entry that the service has. It grows to hold them. Message thread. */
class NewsList final : public ColorShiftingComponent,
                       private juce::ChangeListener
{
public:
    class NewsItem final : public ColorShiftingComponent
    {
    public:
        explicit NewsItem (juce::ValueTree newsEntry);

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void runAction() const;

        const juce::ValueTree entry;
        ImageBox picture;
        juce::TextButton actionButton;
    };

    NewsList();

    /** Called when the cards have changed, and the page with them, so that whoever shows it can make room for it. */
    std::function<void()> onCardsChanged;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    API_Adaptor client;
    juce::OwnedArray<NewsItem> cards;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewsList)
};
} // namespace tessarel
