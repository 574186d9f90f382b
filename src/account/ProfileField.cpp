#include "account/ProfileField.h"

#include "style/StyleSheet.h"
#include "web/API_Adaptor.h"
#include "web/CurrentUser.h"

namespace tessarel
{
ProfileField::ProfileField (Keys keysToUse, const juce::String& hint) : TextEditor (keysToUse.component), keys (keysToUse)
{
    setTextToShowWhenEmpty (hint, findColour (StyleSheet::textColourId).withAlpha (0.5f));
    onFocusLost = onReturnKey = [this] { commit(); };
}

void ProfileField::show (const juce::String& text)
{
    if (std::exchange (shownText, text) != text)
        setText (text);
}

void ProfileField::commit()
{
    const auto text = getText();

    if (! sharedData->is_Logged_In() || std::exchange (shownText, text) == text)
        return;

    currentUser::set (keys.edit, text);

    if (text.isNotEmpty())
        currentUser::set (keys.service, text);

    sharedData->saveUserData();
    API_Adaptor().setUserInfo ({ "userInfo", { { keys.service, text } } });
}
} // namespace tessarel
