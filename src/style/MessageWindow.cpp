#include "style/MessageWindow.h"

#include "style/StyleSheet.h"

namespace tessarel
{

namespace
{
constexpr int tickMs = 50;
constexpr int fadeMs = 2000;
constexpr float ticksUntilDark = 15.0f;

std::function<void (const juce::String&)> otherDisplay;

const juce::Displays::Display* primaryDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
}
} // namespace

void displayMessageWindow (const juce::String& text, const juce::Component* over)
{
    // A thread that is being stopped has nothing more to tell.
    if (const auto* thread = juce::Thread::getCurrentThread(); thread != nullptr && thread->threadShouldExit())
        return;

    jassert (over == nullptr || juce::MessageManager::existsAndIsCurrentThread());
    const juce::Component::SafePointer window (over != nullptr ? over->getTopLevelComponent() : nullptr);

    juce::MessageManager::callAsync (
        [text, window]
        {
            if (otherDisplay != nullptr)
                otherDisplay (text);
            else if (primaryDisplay() != nullptr)
            {
                // Made before the window, so that it is deleted after it at shutdown.
                std::ignore = StyleSheet::getDefault();
                auto* notice = new DisplayWindow (text); // It owns itself.

                if (window != nullptr && window->isShowing())
                    notice->setCentrePosition (window->getScreenBounds().getCentre());
            }
        });
}

void setMessageDisplay (std::function<void (const juce::String&)> display)
{
    otherDisplay = std::move (display);
}

DisplayWindow::DisplayWindow (const juce::String& message, bool) : text (message)
{
    setLookAndFeel (&StyleSheet::getDefault());
    setTitle (text);
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setOpaque (true);
    setAlwaysOnTop (true);
    setSize (text.length() * 15 + 80, 60);

    if (const auto* display = primaryDisplay())
        setCentrePosition (display->userArea.getCentre());

    setVisible (true);
    startTimer (tickMs);
}

DisplayWindow::~DisplayWindow()
{
    setLookAndFeel (nullptr);
}

void DisplayWindow::timerCallback()
{
    if (! isOnDesktop() && primaryDisplay() != nullptr)
        return appear();

    ++ticks;

    if (! animator.isAnimating (this))
        delete this;
}

void DisplayWindow::appear()
{
    addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses
                  | juce::ComponentPeer::windowIgnoresMouseClicks);

    const juce::Rectangle shrunk (getX() + getWidth() / 4, getY() + getHeight() / 4, getWidth() / 2, getHeight() / 2);
    animator.animateComponent (this, shrunk, 0.0f, fadeMs, false, 0.1, 1.0);
}

void DisplayWindow::paint (juce::Graphics& g)
{
    const auto fade = 1.0f - ticks / ticksUntilDark;
    const auto turned = [&] (int colourId) { return findColour (colourId).withRotatedHue (0.2f * fade); };

    const auto glow = [this] (juce::Colour inner, juce::Colour outer)
    {
        return juce::ColourGradient (inner, juce::Point (getWidth() / 3, getHeight() / 3).toFloat(), outer,
                                     getLocalBounds().getBottomRight().toFloat(), true);
    };

    const auto fill = turned (StyleSheet::outlineColourId);
    const auto light = std::max (fade, 0.0f);
    g.setGradientFill (glow (fill.withMultipliedBrightness (0.8f * light), fill.withMultipliedBrightness (0.5f * light)));
    g.fillAll();

    const auto border = turned (StyleSheet::strongOutlineColourId);
    g.setGradientFill (glow (border, border.withMultipliedBrightness (1.6f)));
    g.drawRect (getLocalBounds());

    g.setColour (turned (StyleSheet::textColourId));
    g.setFont (uiFont (0.5f * (float) getHeight()).boldened());
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1, 0.1f);
}

} // namespace tessarel
