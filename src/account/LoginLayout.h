#pragma once

#include "account/CredentialField.h"
#include "core/MySharedData.h"

namespace tessarel
{
class PartnerLoginManager;

/** A tile that names a way of signing in, beside its logo. */
class LoginImageButton final : public juce::ImageButton
{
public:
    LoginImageButton (const juce::String& caption, const juce::Image& logo);

    // Not paint(): JUCE's own ends the flash of a triggered click there.
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;
};

/** Signs a user in or up, with a password or with Google. It sends a change message after each attempt.

    Message thread, which waits for the service's answer.
*/
class LoginLayout final : public juce::Component,
                          public juce::ChangeBroadcaster,
                          private juce::ChangeListener,
                          private juce::Timer
{
public:
    LoginLayout();
    ~LoginLayout() override;

    void resized() override { applyViewState (false); }
    void visibilityChanged() override;

private:
    struct PartnerContainer final : juce::Component
    {
        PartnerContainer();

        void paint (juce::Graphics&) override;
        void resized() override;

        LoginImageButton makerTile, googleTile;
    };

    struct LoginFormContainer final : juce::Component
    {
        LoginFormContainer();

        void setSigningUp (bool);
        bool isSigningUp() const { return signUpSwitch.getToggleState(); }
        void clear();
        void resized() override;

        CredentialField email { "email", "email" }, userName { "username", {} }, password { "password", "password" },
            confirmation { "password confirm", "password (confirm)" };
        juce::TextButton signUpSwitch { "Sign Up" }, signInSwitch { "Login" }, submitButton { "submit" }, backButton { "< Back" };
    };

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override { showWindow (true); }

    void showForm (bool);
    void applyViewState (bool animate);

    void submit();
    void startGoogleSignIn();
    void conclude (const juce::ValueTree& reply);
    void showWindow (bool);

    juce::SharedResourcePointer<MySharedData> sharedData;
    PartnerContainer tiles;
    LoginFormContainer form;
    std::unique_ptr<PartnerLoginManager> partnerLogin;
    bool isFormShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginLayout)
};
} // namespace tessarel
