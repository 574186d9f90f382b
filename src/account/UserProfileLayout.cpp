#include "account/UserProfileLayout.h"

#include "style/StyleSheet.h"
#include "support/Trees.h"
#include "web/CurrentUser.h"

namespace tessarel
{
namespace
{
constexpr int minHeight = 200, rowHeight = 20, rowStep = 25;
}

UserProfileLayout::UserProfileLayout()
{
    for (auto* child :
         std::initializer_list<juce::Component*> { &loginLayout, &picture, &nameField, &headlineField, &websiteField, &logoutButton })
        addChildComponent (child);

    logoutButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    logoutButton.onClick = [this] { logout(); };
    loginLayout.addChangeListener (this);

    refreshUI();
    picture.readProfileImage();
    request.ask (sharedData->getUserId());

    const juce::ScopedLock lock (currentUser::getLock());
    userData.addListener (this);
}

UserProfileLayout::~UserProfileLayout()
{
    const juce::ScopedLock lock (currentUser::getLock());
    userData.removeListener (this);
}

void UserProfileLayout::takeRecord (const juce::ValueTree& record)
{
    const juce::ScopedLock lock (currentUser::getLock());

    if (sharedData->getUserId() == request.getUserId())
        mergeProperties (userData, record);
}

void UserProfileLayout::logout()
{
    sharedData->logout();
    UserImageBox::getProfileImageFile().deleteFile();
    sendChangeMessage();
}

void UserProfileLayout::refreshUI()
{
    const auto isSignedIn = sharedData->is_Logged_In();

    nameField.show (sharedData->getUserName());
    headlineField.show (currentUser::get ("headline"));
    websiteField.show (currentUser::get ("url"));
    picture.setUserToDisplay (sharedData->getUserId());

    for (auto* child : getChildren())
        child->setVisible (isSignedIn != (child == &loginLayout));

    repaint();
}

//==============================================================================
juce::Rectangle<int> UserProfileLayout::getNameRow() const
{
    return picture.getBounds().withHeight (rowHeight).withX (picture.getRight() + 10).withRight (getWidth() - 10);
}

void UserProfileLayout::resized()
{
    if (getHeight() < minHeight)
        return setSize (getWidth(), minHeight);

    const auto width = getWidth();

    loginLayout.setBounds (getLocalBounds().withSizeKeepingCentre (400, 200));
    picture.setBounds (10, 20, width / 4, width / 4);
    nameField.setBounds (getNameRow().withTrimmedLeft (100).withTrimmedRight (10));
    headlineField.setBounds (getNameRow().translated (0, rowStep));
    websiteField.setBounds (getNameRow().translated (0, 2 * rowStep));
    logoutButton.setBounds (2 * width / 3, picture.getBottom() - rowHeight, width / 3 - 10, rowHeight);
}

void UserProfileLayout::paint (juce::Graphics& g)
{
    if (! picture.isVisible())
        return;

    g.setColour (findColour (StyleSheet::outlineColourId).withRotatedHue (0.1f).withMultipliedBrightness (0.8f));
    g.fillRect (getNameRow());

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (14.0f));
    g.drawText ("Username", getNameRow().translated (10, 0).withWidth (100), juce::Justification::centredLeft);
}
} // namespace tessarel
