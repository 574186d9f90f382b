#include "account/UserInfoBox.h"

#include "style/StyleSheet.h"

namespace tessarel
{
UserInfoBox::UserInfoBox (int userId)
{
    addAndMakeVisible (picture);

    for (auto* field : { &nameField, &headlineField, &websiteField })
    {
        field->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        field->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        field->setEnabled (false);
        addChildComponent (field);
    }

    nameField.setVisible (true);
    picture.setUserToDisplay (userId);
    setAlwaysOnTop (true);
    setRepaintsOnMouseActivity (true);
    toFront (false);
    request.ask (userId);
}

void UserInfoBox::setUser (const juce::ValueTree& record)
{
    // It may be the signed-in user's record itself.
    const juce::ScopedLock lock (API_Adaptor::getUserDataLock());
    const auto isEditable = sharedData->is_Logged_In() && (int) record.getProperty ("userId", -1) == sharedData->getUserId();

    nameField.show (record.getProperty ("label_name", record.getProperty ("name", "-")));
    headlineField.show (record.getProperty ("headline", "-"));
    websiteField.show (record.getProperty ("url", "-"));
    picture.setUserToDisplay (record.getProperty ("id", -1));

    for (auto* field : { &nameField, &headlineField, &websiteField })
        field->setEnabled (isEditable);

    for (auto* field : { &headlineField, &websiteField })
        field->setVisible (isEditable || ! field->isEmpty());
}

void UserInfoBox::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::panelColourId));
}

void UserInfoBox::resized()
{
    const auto isTall = getHeight() >= 90;
    picture.setBounds (juce::Rectangle (getHeight(), getHeight()).reduced (isTall ? 4 : 0));

    const auto beside = getLocalBounds().withLeft (picture.getRight()).reduced (4);

    if (! isTall)
        return nameField.setBounds (beside);

    nameField.setBounds (beside.withTrimmedRight (1).withHeight (20));
    headlineField.setBounds (nameField.getBounds().translated (0, 25));
    websiteField.setBounds (nameField.getBounds().translated (0, 50));
    websiteField.setVisible (false);
}
} // namespace tessarel
