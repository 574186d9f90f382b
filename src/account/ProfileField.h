#pragma once

#include "core/MySharedData.h"

namespace tessarel
{
/** One text of the signed-in user's profile. When the user leaves it changed, it is saved and sent to the service.

    Message thread, which waits for the service.
*/
class ProfileField final : public juce::TextEditor
{
public:
    /** The user record keeps an edit under one key, and the service takes and returns it under another. */
    struct Keys
    {
        const char *component, *edit, *service;
    };

    static constexpr Keys userName { "userName", "user_name", "name" }, headline { "userHeadline", "userHeadline", "headline" },
        website { "userURL", "userURL", "url" };

    explicit ProfileField (Keys, const juce::String& hint = {});

    /** The same text again leaves alone what the user is typing. */
    void show (const juce::String&);

private:
    void commit();

    juce::SharedResourcePointer<MySharedData> sharedData;
    const Keys keys;
    juce::String shownText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileField)
};
} // namespace tessarel
