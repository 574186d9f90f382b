#pragma once

#include "account/LoginLayout.h"
#include "account/ProfileField.h"
#include "account/UserImageBox.h"
#include "style/ColorShiftingComponent.h"

namespace tessarel
{
/** The "MY ACCOUNT" page: the signed-in user's profile, or else the sign-in panel. It follows the shared user record, and sends
    a change message after a logout. Message thread.
*/
class UserProfileLayout final : public ColorShiftingComponent,
                                public juce::ChangeBroadcaster,
                                private juce::ChangeListener,
                                private juce::ValueTree::Listener,
                                private juce::AsyncUpdater
{
public:
    UserProfileLayout();
    ~UserProfileLayout() override;

    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override { refreshUI(); }

    void takeRecord (const juce::ValueTree&);
    void logout();
    juce::Rectangle<int> getNameRow() const;

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::ValueTree userData = sharedData->getUserData();
    UserInfoRequest request { [this] (const juce::ValueTree& record) { takeRecord (record); } };

    UserImageBox picture;
    ProfileField nameField { ProfileField::userName, "Your Name" }, headlineField { ProfileField::headline, "Your headline!" },
        websiteField { ProfileField::website, "Your Website!" };
    juce::TextButton logoutButton { "Logout" };
    LoginLayout loginLayout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserProfileLayout)
};
} // namespace tessarel
