#pragma once

#include "account/UserInfoRequest.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** A user's square picture. Users who click their own may choose another, which is uploaded. Message thread. */
class UserImageBox final : public juce::Component,
                           private juce::ChangeListener
{
public:
    UserImageBox();

    /** -1 shows nobody. */
    void setUserToDisplay (int userId);

    /** Makes the middle of a picture file the signed-in user's picture. Waits for the upload. */
    void setImage (const juce::File&);
    const juce::Image& getImage() const noexcept { return picture; }

    /** Where the picture chosen last is kept, and showing it from there. */
    static juce::File getProfileImageFile();
    void readProfileImage() { show (getProfileImageFile()); }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void fetch (const juce::String& link);
    bool show (const juce::File&);
    bool writeProfileImage() const;

    API_Adaptor client;
    UserInfoRequest request { [this] (const juce::ValueTree& record) { fetch (record["profile_image"]); } };

    juce::Image picture;
    juce::File downloadedFile;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserImageBox)
};
} // namespace tessarel
