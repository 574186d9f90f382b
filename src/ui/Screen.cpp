#include "ui/Screen.h"

#include "ui/Displays.h"

namespace tessarel
{
void deleteSoon (juce::Component& component)
{
    juce::MessageManager::callAsync ([doomed = juce::Component::SafePointer (&component)]() mutable { doomed.deleteAndZero(); });
}

Screen::Screen (juce::Component* shown, std::function<void (juce::Component*)> closeAction)
    : juce::Component ("Screen"), onClose (std::move (closeAction)), owner (findActiveWindow())
{
    if (shown == nullptr)
        return;

    if (shown->getWidth() == 0)
        shown->setSize (300, 450);

    // A task bar lists the overlay as a window of its own, so it goes by the title of the panel that it shows.
    if (shown->getTitle().isNotEmpty())
        setName (shown->getTitle());

    shown->setRepaintsOnMouseActivity (true);
    addAndMakeVisible (shown);
    content.reset (shown);
    content->addComponentListener (this);

    setOpaque (! canDim);
    setAlwaysOnTop (true);
    cover();

    if (! showAsOwnedWindow (*this, owner))
        close();
    else if (! canDim)
        enterModalState();
}

Screen::~Screen()
{
    if (onClose != nullptr)
        onClose (content.get());

    if (const auto last = std::move (content))
        last->removeComponentListener (this);
}

void Screen::cover()
{
    const auto display = getMainDisplayArea();
    setBounds (canDim ? display : content->getBounds().withCentre (display.getCentre()));
    resized();
}

void Screen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (canDim ? 0.7f : 1.0f));
}

void Screen::resized()
{
    if (content != nullptr)
        content->setCentrePosition (getLocalBounds().getCentre());
}

void Screen::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        cover();
}

void Screen::childrenChanged()
{
    if (content != nullptr && content->getParentComponent() != this)
        letContentGo();
}

void Screen::letContentGo()
{
    content.release()->removeComponentListener (this);
    close();
}

void Screen::close()
{
    exitModalState();
    setVisible (false);
    deleteSoon (*this);
}
} // namespace tessarel
