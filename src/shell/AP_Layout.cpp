#include "shell/AP_Layout.h"

#include "account/PresetSavePanel.h"
#include "browser/PresetBrowserLayout.h"
#include "style/StyleSheet.h"
#include "ui/Displays.h"
#include "ui/ImageOps.h"
#include "ui/LevelIndicators.h"
#include "ui/mods/ModLinkViewer.h"
#include "ui/mods/ModRow.h"

namespace tessarel
{
namespace
{
constexpr int stripHeight = 25, controlSize = 21, controlY = 2, gap = 2;
constexpr int favouritesHeight = 35, rackHeight = 150;
constexpr auto leftAndRight = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

juce::DrawablePath drawStar()
{
    juce::Path outline;
    outline.addStar ({ 10, 10 }, 5, 5, 10);

    juce::DrawablePath star;
    star.setPath (outline);
    star.setFill (juce::Colours::transparentBlack);
    star.setStrokeFill (juce::Colours::yellow);
    star.setStrokeThickness (2);
    return star;
}
} // namespace

AP_Layout::AP_Layout (juce::Component* ownView, InternalPlugin& owner)
    : processor (owner), view (ownView), designSize (std::max (300, view->getWidth()), std::max (200, view->getHeight())),
      rack (std::make_unique<ModRow> (&owner))
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    tooltips->setOpaque (! juce::Desktop::canUseSemiTransparentWindows());

    addChildComponent (notices);
    addSwitches();
    addChildComponent (favourites);
    addAndMakeVisible (*view);
    addChildComponent (*rack);
    addPresetControls();

    menuButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::gold.withAlpha (0.0f));
    addIconButton (menuButton, StyleSheet::getDefault().menuIcon, {}, leftAndRight,
                   [this]
                   {
                       createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (menuButton),
                                                   [bar = SafePointer (this)] (int id)
                                                   {
                                                       if (bar != nullptr)
                                                           bar->performMenuItem (id);
                                                   });
                   });

    for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId })
        debugButton.setColour (id, juce::Colours::orange);

    debugButton.setAlwaysOnTop (true);
    addChildComponent (debugButton);

    for (auto* lit : std::initializer_list<juce::Button*> { &previousButton, &nextButton, &browseButton, &saveButton, &menuButton })
        lit->setToggleState (true, juce::dontSendNotification);

    resized();
}

AP_Layout::~AP_Layout()
{
    for (const auto& key : heldKeys)
        processor.offerLearntKey (key, false);
}

void AP_Layout::addIconButton (juce::DrawableButton& button, const juce::Drawable& icon, const juce::String& tooltip, int connectedEdges,
                               std::function<void()> action)
{
    button.setImages (&icon, nullptr, nullptr, nullptr, &icon);
    button.setTooltip (tooltip);
    button.setConnectedEdges (connectedEdges);
    button.onClick = std::move (action);
    addAndMakeVisible (button);
}

void AP_Layout::addSwitches()
{
    const auto& style = StyleSheet::getDefault();
    processor.enabledParam.getParam()->setIconPath (style.powerIcon.getPath());
    processor.liveParam.getParam()->setIconPath (style.boltIcon.getPath());

    enabledButton.onClick = [this] { view->setEnabled (processor.enabledParam.getParamValue() != 0); };
    addAndMakeVisible (enabledButton);
    addAndMakeVisible (liveButton);

    rackButton.setClickingTogglesState (true);
    rackButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::purple);
    rackButton.setColour (juce::TextButton::textColourOffId, juce::Colours::purple);
    rackButton.setColour (juce::TextButton::textColourOnId, juce::Colours::purple.withMultipliedLightness (2));
    addIconButton (rackButton, style.curveIcon, "Automation & Mods", 0, [this] { resized(); });
}

void AP_Layout::addPresetControls()
{
    const auto& style = StyleSheet::getDefault();
    addAndMakeVisible (presetSelector);

    previousButton.setConnectedEdges (juce::Button::ConnectedOnRight);
    previousButton.setTooltip ("Previous Preset");
    previousButton.onClick = [this] { processor.prevPreset(); };
    addAndMakeVisible (previousButton);

    nextButton.setConnectedEdges (juce::Button::ConnectedOnLeft);
    nextButton.setTooltip ("Next Preset");
    nextButton.onClick = [this] { processor.nextPreset(); };
    addAndMakeVisible (nextButton);

    addIconButton (browseButton, style.searchIcon, "Browse presets", juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom,
                   [this] { showPresetBrowser (processor); });
    addIconButton (saveButton, style.saveIcon, "Save preset", leftAndRight, [this] { showPresetSavePanel (processor); });

    refreshButton.setWantsKeyboardFocus (false);
    refreshButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    addIconButton (refreshButton, style.refreshIcon, "Refresh\nRefresh this preset from the server", leftAndRight,
                   [this] { processor.refreshPreset(); });

    favouritesButton.setClickingTogglesState (true);
    addIconButton (favouritesButton, drawStar(), {}, 0, [this] { resized(); });
}

void AP_Layout::showAudioLevels (bool input, bool output)
{
    if (input)
        addMeter (inputMeter, processor.inputNode, "In");

    if (output)
        addMeter (outputMeter, processor.outputNode, "Out");
}

void AP_Layout::addMeter (std::unique_ptr<AudioLevelIndicator>& meter, AudioNode& node, const juce::String& name)
{
    if (meter != nullptr)
        return;

    meter = std::make_unique<AudioLevelIndicator> (&node, name);
    meter->setSize (7, 20);
    extraItems.add (meter.get());
    addAndMakeVisible (*meter);
    resized();
}

void AP_Layout::setModBarVisible (bool shouldShow)
{
    rackButton.setToggleState (shouldShow, juce::dontSendNotification);
    resized();
}

void AP_Layout::setCompact (bool shouldBeCompact)
{
    isCompact = shouldBeCompact;
    resized();
}

std::unique_ptr<juce::Component> AP_Layout::createModLinkViewer (MidiParam& param)
{
    return std::make_unique<ModLinkViewer> (&processor, &param);
}

//==============================================================================
void AP_Layout::resized()
{
    lighting = {};

    if (isCompact && getParentComponent() != nullptr)
    {
        view->setBounds (getParentComponent()->getLocalBounds());
        view->toFront (false);
        return;
    }

    const auto width = designSize.getWidth() + 2 * margin;
    auto y = stripHeight;
    layOutStrip (width);

    favourites.setVisible (favouritesButton.getToggleState());
    favourites.setBounds (margin, y, designSize.getWidth(), favouritesHeight);
    y += favourites.isVisible() ? favouritesHeight + gap : 0;

    view->setBounds (designSize.withPosition (margin, y));
    y += designSize.getHeight() + gap;

    rack->setVisible (rackButton.getToggleState());
    rack->setBounds (margin, y + gap, designSize.getWidth(), rackHeight);
    y = rack->isVisible() ? rack->getBottom() + gap : y;

    setSize (width, y);
    notices.setBounds (getLocalBounds());
}

void AP_Layout::layOutStrip (int width)
{
    auto x = margin;

    const auto place = [&x] (juce::Component& control, int gapBefore = 0, int controlWidth = controlSize)
    {
        control.setBounds (x + gapBefore, controlY, controlWidth, controlSize);
        x = control.getRight();
    };

    place (enabledButton);
    place (liveButton);
    place (rackButton, 16);
    x += 8;

    for (auto* item : extraItems)
        place (*item, 0, item->getWidth());

    constexpr auto selectorWidth = 100;
    x = (width - selectorWidth) / 2 - controlSize;
    place (previousButton);
    place (presetSelector, 0, selectorWidth);
    place (nextButton);
    place (browseButton, 4);
    place (saveButton);
    place (refreshButton);
    place (favouritesButton, 8);

    x = width - controlSize - margin;
    place (menuButton);

    if (processor.sharedData->showDebug)
    {
        debugButton.setVisible (true);
        debugButton.setBounds (width - 40, 30, 35, controlSize);
    }
}

void AP_Layout::childBoundsChanged (juce::Component* child)
{
    if (child == view.get())
        resized();
}

//==============================================================================
AP_Layout::Mode AP_Layout::getMode() const
{
    if (processor.liveParam.getValue() != 0)
        return Mode::live;

    return processor.enabledParam.getValue() == 0 ? Mode::off : Mode::normal;
}

bool AP_Layout::followState()
{
    const auto mode = getMode();
    const auto position = getTopLevelComponent()->getScreenPosition();
    const auto hasMoved = std::exchange (litPosition, position) != position;
    const auto isOn = processor.enabledParam.getValue() != 0;

    if (hasMoved)
        lighting = {};

    const auto hasChanged = hasMoved || mode != shownMode || isOn != isShownOn;

    if (hasChanged)
        repaint();

    shownMode = mode;
    isShownOn = isOn;
    return notices.followProcessor() || hasChanged;
}

void AP_Layout::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::backgroundColourId));
}

void AP_Layout::paintOverChildren (juce::Graphics& g)
{
    if (processor.enabledParam.getValue() == 0)
    {
        g.setColour (findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.33f));
        g.fillRect (getLocalBounds().withTrimmedTop (stripHeight - 1));
    }

    paintModeMark (g);
    paintLighting (g);
}

/** A band of light under the strip, and a ring around the switches that account for it. */
void AP_Layout::paintModeMark (juce::Graphics& g)
{
    const auto mode = getMode();

    if (mode == Mode::normal)
        return;

    constexpr auto bandHeight = 10;
    const auto colour = (mode == Mode::live ? processor.liveParam : processor.enabledParam).getParam()->getColor();
    const auto band = juce::Rectangle (0, liveButton.getBottom() + 1, getWidth(), bandHeight);

    auto gradient = juce::ColourGradient::vertical (colour.withAlpha (0.25f), 0, colour.withAlpha (0.0f), (float) band.getBottom());
    gradient.addColour (0.5, colour);
    gradient.addColour (0.7, colour);
    g.setGradientFill (gradient);
    g.fillRect (band);

    const auto ringed = mode == Mode::live ? enabledButton.getBounds().getUnion (liveButton.getBounds()) : enabledButton.getBounds();
    g.drawRoundedRectangle (ringed.expanded (2).toFloat(), 8, 2.25f);
}

void AP_Layout::paintLighting (juce::Graphics& g)
{
    // Kept at the screen's own resolution, since resampling it would cost a fifth of every frame.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto look = std::pair (findColour (StyleSheet::backgroundColourId), scale);

    if (std::exchange (litLook, look) != look || ! lighting.isValid())
        lighting = renderLighting (scale);

    g.setOpacity (1);

    if (scale == 1.0f)
        return drawImageAt (g, lighting);

    g.drawImageTransformed (lighting, juce::AffineTransform::scale (1 / scale));
}

/** A vignette that leans towards the middle of the monitor. Narrow windows get none. */
juce::Image AP_Layout::renderLighting (float scale) const
{
    const auto centre = getLocalBounds().getCentre().toFloat();
    const auto light = centre + (getMonitorArea (*this).getCentre() - getScreenBounds().getCentre()).toFloat() / 2;
    const auto strength = std::clamp ((float) (getWidth() - 500) / 600, 0.0f, 0.5f);
    const auto background = findColour (StyleSheet::backgroundColourId);

    juce::ColourGradient gradient (juce::Colours::white.withAlpha (0.01f), light,
                                   background.withAlpha (strength).withMultipliedBrightness (0.5f).withRotatedHue (0.1f), light + centre,
                                   true);
    gradient.addColour (0.5, background.withAlpha (0.025f));
    gradient.addColour (0.8, background.withAlpha (0.66f * strength).withRotatedHue (0.05f));

    const auto pixels = (getLocalBounds().toFloat() * scale).getSmallestIntegerContainer();
    juce::Image image (juce::Image::ARGB, std::max (1, pixels.getWidth()), std::max (1, pixels.getHeight()), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setGradientFill (gradient);
    g.fillAll();
    return image;
}

//==============================================================================
bool AP_Layout::keyPressed (const juce::KeyPress& key)
{
    if (view->keyPressed (key))
        return true;

    const auto wasTaken = processor.offerLearntKey (key, true);

    if (wasTaken)
        heldKeys.addIfNotAlreadyThere (key);

    return wasTaken;
}

bool AP_Layout::keyStateChanged (bool isKeyDown)
{
    if (dynamic_cast<juce::TextEditor*> (getCurrentlyFocusedComponent()) != nullptr)
        return false;

    for (auto i = heldKeys.size(); --i >= 0;)
        if (! juce::KeyPress::isKeyCurrentlyDown (heldKeys[i].getKeyCode()))
            processor.offerLearntKey (heldKeys.removeAndReturn (i), false);

    return view->keyStateChanged (isKeyDown);
}
} // namespace tessarel
