#pragma once

#include "account/NewsList.h"
#include "account/UpdatePanel.h"
#include "account/UserProfileLayout.h"

namespace tessarel
{
/** The account window: a list of its three sections, and the page of the one selected. Message thread. */
class AccountUI final : public ColorShiftingComponent,
                        private juce::ChangeListener
{
public:
    class SectionSelector final : public juce::Component
    {
    public:
        int getSelectedSection() const noexcept { return selected; }
        std::function<void()> onClick;

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        int getRowHeight() const;

        int selected = 0;
    };

    AccountUI();
    ~AccountUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** The profile page tells when its user has signed out. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void relayout();
    void showSelectedPage (juce::Rectangle<int> area);

    juce::SharedResourcePointer<MySharedData> sharedData;
    UserProfileLayout profilePage;
    NewsList newsPage;
    UpdatePanel updatePage { sharedData->getUserData() };

    juce::Viewport viewport;
    SectionSelector selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccountUI)
};
} // namespace tessarel
