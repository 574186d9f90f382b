#include "ui/SettingsWindow.h"

#include "core/Panels.h"
#include "style/StyleSheet.h"
#include "ui/Bevel.h"
#include "ui/Displays.h"
#include "ui/Screen.h"

namespace tessarel
{
namespace
{
constexpr int margin = 4, titleBarHeight = 24, contentTop = titleBarHeight + margin, grabHeight = 30;
constexpr float cornerSize = 4.0f;

/** The panel that a desktop window is, or holds. */
SettingsWindow* panelOf (juce::Component* window)
{
    auto* screen = dynamic_cast<Screen*> (window);
    return dynamic_cast<SettingsWindow*> (screen != nullptr ? screen->getContent() : window);
}

std::vector<std::pair<const InternalPlugin*, juce::Component::SafePointer<SettingsWindow>>> ownedPanels;
} // namespace

void closeFloatingPanelsOf (const InternalPlugin& processor)
{
    for (auto [owner, panel] : std::vector (ownedPanels))
        if (owner == &processor)
            panel.deleteAndZero();
}

SettingsWindow& showPanelFor (const InternalPlugin& processor, const juce::String& title, std::unique_ptr<juce::Component> content)
{
    std::erase_if (ownedPanels, [] (const auto& entry) { return entry.second == nullptr; });
    return *ownedPanels.emplace_back (&processor, &showPanel (title, std::move (content))).second;
}

SettingsWindow& showPanel (const juce::String& title, std::unique_ptr<juce::Component> content, float scale)
{
    auto* panel = new SettingsWindow (title, content.release(), scale);
    new Screen (panel); // It owns the panel, and itself.
    return *panel;
}

SettingsWindow::SettingsWindow (const juce::String& titleText, juce::Component* shown, float contentScale)
    : title (titleText), content (shown), scale (contentScale * juce::Desktop::getInstance().getGlobalScaleFactor()),
      focusClock (*this, 10.0, [this] { leaveIfFocusIsLost(); })
{
    // As a window of its own on the desktop, it is known by its title.
    setName (title);
    setTitle (title);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);
    setOpaque (! juce::Desktop::canUseSemiTransparentWindows());

    content->setTransform (juce::AffineTransform::scale (scale));
    addAndMakeVisible (*content);
    content->addComponentListener (this);

    closeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    closeButton.onClick = [this] { deleteSoon (*this); };
    addAndMakeVisible (closeButton);

    desktopButton.setImages (&StyleSheet::getDefault().windowIcon);
    desktopButton.onClick = [this] { placeOnDesktop(); };
    addAndMakeVisible (desktopButton);

    setBounds (getWantedSize());
    setVisible (true);
}

SettingsWindow::~SettingsWindow()
{
    content->removeComponentListener (this);
}

void SettingsWindow::closeAllSettingsWindows()
{
    auto& desktop = juce::Desktop::getInstance();
    std::vector<SafePointer<SettingsWindow>> panels;

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        panels.emplace_back (panelOf (desktop.getComponent (i)));

    for (auto& panel : panels)
        panel.deleteAndZero();
}

void SettingsWindow::placeOnDesktop()
{
    moveOntoDesktop (true);
}

void SettingsWindow::moveOntoDesktop (bool bringToFront)
{
    if (isOnDesktop())
        return;

    // It stays with the window that it was shown over.
    auto* screen = findParentComponentOfClass<Screen>();
    auto* owner = screen != nullptr ? screen->getOwner() : getParentComponent() != nullptr ? getTopLevelComponent() : findActiveWindow();

    if (showAsOwnedWindow (*this, owner, bringToFront))
        desktopButton.setVisible (false);
}

void SettingsWindow::leaveIfFocusIsLost()
{
    if (isOnDesktop() || (getCurrentlyFocusedComponent() != nullptr && juce::Process::isForegroundProcess()))
        return;

    // This runs inside a callback of the window that the panel is about to leave.
    juce::MessageManager::callAsync (
        [panel = SafePointer (this)]
        {
            // The user has turned to another program, which the panel must neither cover nor take the focus from.
            if (panel != nullptr && panel->isShowing())
                panel->moveOntoDesktop (false);
        });
}

void SettingsWindow::componentVisibilityChanged (juce::Component&)
{
    if (! content->isVisible())
        deleteSoon (*this);
}

//==============================================================================
void SettingsWindow::mouseDown (const juce::MouseEvent& event)
{
    isDragging = event.y < grabHeight;

    if (isDragging)
    {
        placeOnDesktop();
        dragger.startDraggingComponent (this, event);
    }
}

void SettingsWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (isDragging && isOnDesktop())
        dragger.dragComponent (this, event, nullptr);
}

//==============================================================================
juce::Rectangle<int> SettingsWindow::getWantedSize() const
{
    return { (int) ((float) content->getWidth() * scale) + 2 * margin, (int) ((float) content->getHeight() * scale) + contentTop + margin };
}

void SettingsWindow::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized)
        return;

    const auto* parent = getParentComponent();
    setBounds (getWantedSize().withCentre ((parent != nullptr ? parent->getLocalBounds() : getMainDisplayArea()).getCentre()));
}

void SettingsWindow::resized()
{
    const auto wanted = getWantedSize();
    setSize (wanted.getWidth(), wanted.getHeight());

    content->setTopLeftPosition ((int) (margin / scale), (int) (contentTop / scale));
    closeButton.setBounds (getWidth() - 22, 2, 20, 20);
    desktopButton.setBounds (closeButton.getBounds().translated (-22, 0));
}

void SettingsWindow::paint (juce::Graphics& g)
{
    refreshColors();

    const auto area = getLocalBounds().toFloat();
    const auto background = findColour (StyleSheet::backgroundColourId), outline = findColour (StyleSheet::outlineColourId);

    if (isOpaque())
        g.fillAll (background);

    paintBevelledPanel (g, area, background);

    const auto titleBar = area.withHeight (titleBarHeight);
    g.setGradientFill (juce::ColourGradient::vertical (outline.withAlpha (0.6f), outline.withAlpha (0.33f), titleBar));
    g.fillRoundedRectangle (titleBar, cornerSize);

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (15.0f));
    g.drawText (title, titleBar, juce::Justification::centred);

    g.setColour (outline);
    g.drawRect (area);
}
} // namespace tessarel
