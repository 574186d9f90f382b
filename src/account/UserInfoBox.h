#pragma once

#include "account/ProfileField.h"
#include "account/UserImageBox.h"
#include "style/ColorShiftingComponent.h"

namespace tessarel
{
/** A user's card: the picture, the name, the headline and the web address. Users may edit their own. Message thread. */
class UserInfoBox final : public ColorShiftingComponent
{
public:
    /** Asks the service for that user's record. With -1 the box waits for setUser(). */
    explicit UserInfoBox (int userId);

    void setUser (const juce::ValueTree& record);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::SharedResourcePointer<MySharedData> sharedData;
    UserInfoRequest request { [this] (const juce::ValueTree& record) { setUser (record); } };

    UserImageBox picture;
    ProfileField nameField { ProfileField::userName }, headlineField { ProfileField::headline }, websiteField { ProfileField::website };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserInfoBox)
};
} // namespace tessarel
