#include "account/LoginLayout.h"

#include "style/MessageWindow.h"
#include "style/Resources.h"
#include "style/StyleSheet.h"
#include "ui/SettingsWindow.h"
#include "web/API_Adaptor.h"
#include "web/PartnerLoginManager.h"
#include "web/ServiceSettings.h"

namespace tessarel
{
namespace
{
constexpr int slideMs = 400;

/** Nothing tells us of a browser that was simply closed. */
constexpr int longestAbsenceMs = 120'000;
} // namespace

LoginImageButton::LoginImageButton (const juce::String& caption, const juce::Image& logo) : ImageButton (caption)
{
    setImages (false, true, true, logo, 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});
}

void LoginImageButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    paintAsButton (g, *this, isOver, isDown, getToggleState());

    auto area = getLocalBounds().reduced (5);
    const auto logoArea = area.removeFromRight (area.getHeight() + 10).reduced (1);

    g.drawImage (getNormalImage(), logoArea.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.66f));
    g.setFont (uiFont (14.0f));
    g.drawText (getName(), area.withX (20), juce::Justification::centredLeft);
}

//==============================================================================
LoginLayout::PartnerContainer::PartnerContainer()
    : makerTile ("Ferrowind",
                 juce::ImageCache::getFromMemory (CommonBinaryData::Ferrowind_Logo_png, CommonBinaryData::Ferrowind_Logo_pngSize)),
      googleTile ("Google", juce::ImageCache::getFromMemory (CommonBinaryData::gmail_logo_jpg, CommonBinaryData::gmail_logo_jpgSize))
{
    addAndMakeVisible (makerTile);
    addAndMakeVisible (googleTile);
}

void LoginLayout::PartnerContainer::resized()
{
    makerTile.setBounds (20, 42, (getWidth() - 60) / 3, 40);
    googleTile.setBounds (makerTile.getBounds().withX (makerTile.getRight() + 10));
}

void LoginLayout::PartnerContainer::paint (juce::Graphics& g)
{
    const auto top = makerTile.getY(), width = std::max (0, getWidth() - 40);

    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.5f));
    g.setFont (uiFont (15.0f));
    g.drawText ("Login", 20, top - 25, width, 15, juce::Justification::centred);

    g.setColour (findColour (StyleSheet::outlineColourId).withAlpha (0.4f));
    g.fillRect (20, top - 8, width, 1);
}

//==============================================================================
LoginLayout::LoginFormContainer::LoginFormContainer()
{
    for (auto* child : std::initializer_list<juce::Component*> { &email, &userName, &password, &confirmation, &signUpSwitch, &signInSwitch,
                                                                 &submitButton, &backButton })
        addAndMakeVisible (child);

    backButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    signUpSwitch.onClick = [this] { setSigningUp (true); };
    signInSwitch.onClick = [this] { setSigningUp (false); };
    setSigningUp (false);
}

void LoginLayout::LoginFormContainer::setSigningUp (bool signingUp)
{
    signUpSwitch.setToggleState (signingUp, juce::dontSendNotification);
    signInSwitch.setToggleState (! signingUp, juce::dontSendNotification);

    email.setVisible (signingUp);
    confirmation.setVisible (signingUp);
    userName.clearTo (signingUp ? "username" : "username or email");
    submitButton.setButtonText (signingUp ? "Register" : "Login");
    resized();
}

void LoginLayout::LoginFormContainer::clear()
{
    for (auto* field : { &email, &userName, &password, &confirmation })
        field->clear();
}

void LoginLayout::LoginFormContainer::resized()
{
    const auto width = std::max (0, std::min (getWidth(), 380) - 60), half = width / 2;
    const auto rowAt = [&] (int y) { return juce::Rectangle ((getWidth() - width) / 2, y, width, 25); };
    const auto left = [&] (int y) { return rowAt (y).withWidth (half - 5); };
    const auto right = [&] (int y) { return left (y).translated (half + 5, 0); };

    backButton.setBounds (10, 10, 60, 25);
    signUpSwitch.setBounds (rowAt (35).withWidth (half));
    signInSwitch.setBounds (signUpSwitch.getBounds().translated (half, 0));

    email.setBounds (left (70));
    userName.setBounds (isSigningUp() ? right (70) : rowAt (70));
    password.setBounds (isSigningUp() ? left (105) : rowAt (105));
    confirmation.setBounds (right (105));
    submitButton.setBounds (rowAt (150));
}

//==============================================================================
LoginLayout::LoginLayout()
{
    tiles.makerTile.onClick = [this] { showForm (true); };
    tiles.googleTile.onClick = [this] { startGoogleSignIn(); };
    form.backButton.onClick = [this] { showForm (false); };
    form.submitButton.onClick = [this] { submit(); };

    addAndMakeVisible (tiles);
    addChildComponent (form);
}

LoginLayout::~LoginLayout() = default;

void LoginLayout::visibilityChanged()
{
    form.clear();
    resized();
}

void LoginLayout::showForm (bool shouldShow)
{
    isFormShown = shouldShow;
    applyViewState (true);
}

void LoginLayout::applyViewState (bool animate)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    const auto place = [&] (juce::Component& panel, bool isShown, int restingX)
    {
        const auto bounds = getLocalBounds().withX (isShown ? 0 : restingX);
        const auto alpha = isShown ? 1.0f : 0.0f;
        panel.setVisible (isShown || animate);

        if (animate)
            return animator.animateComponent (&panel, bounds, alpha, slideMs, false, 1.0, 0.5);

        animator.cancelAnimation (&panel, false);
        panel.setBounds (bounds);
        panel.setAlpha (alpha);
    };

    place (tiles, ! isFormShown, -getWidth());
    place (form, isFormShown, getWidth());
}

//==============================================================================
void LoginLayout::submit()
{
    const auto email = form.email.getValue(), userName = form.userName.getValue(), password = form.password.getValue();

    if (! hasService() || userName.isEmpty() || password.isEmpty() || (form.isSigningUp() && email.isEmpty()))
        return conclude ({});

    if (! form.isSigningUp())
    {
        sharedData->logout();
        conclude (API_Adaptor().customer_Login (userName, password));
    }
    else if (password == form.confirmation.getValue())
    {
        conclude (API_Adaptor().customerRegistration (email, userName, password));
    }
    else
    {
        displayMessageWindow ("Passwords Do Not Match");
    }
}

void LoginLayout::conclude (const juce::ValueTree& reply)
{
    if ((int) reply["id"] >= 1 && ! reply.hasProperty ("error_message"))
    {
        sharedData->update_FW_UserData (reply);
        sharedData->saveUserData();
        form.clear();
    }
    else
    {
        // Without a service there is nothing to sign in to, and the password is not to blame.
        displayMessageWindow (hasService() ? "Login Failed" : "No Account Service");
    }

    sendChangeMessage();
}

void LoginLayout::startGoogleSignIn()
{
    // A manager serves one attempt, so no code is ever used twice. The last one gives up its port first.
    partnerLogin.reset();

    if (! hasService())
        return conclude ({});

    partnerLogin = std::make_unique<PartnerLoginManager>();
    partnerLogin->addChangeListener (this);

    if (partnerLogin->loginWithGoogle())
        return showWindow (false);

    partnerLogin.reset();
    conclude ({});
}

void LoginLayout::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto code = partnerLogin->getCode();

    showWindow (true);
    conclude (code.isEmpty() ? juce::ValueTree() : API_Adaptor().loginWithGoogle (code, partnerLogin->getRedirectUri()));
}

/** The account window stays on top, where it would cover the browser. */
void LoginLayout::showWindow (bool shouldShow)
{
    shouldShow ? stopTimer() : startTimer (longestAbsenceMs);

    if (auto* window = findParentComponentOfClass<SettingsWindow>())
    {
        window->placeOnDesktop();
        window->setVisible (shouldShow);
    }
}
} // namespace tessarel
