#include "shell/AP_Editor.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr auto seedKey = "UISeedColor";
constexpr auto smallestCompactScale = 0.25f, largestScale = 2.5f;
constexpr auto smallestBarScale = 0.985f;
} // namespace

juce::AudioProcessorEditor* InternalPlugin::createEditor()
{
    auto* view = createNativeUI();
    return view != nullptr ? new AP_Editor (view, *this) : nullptr;
}

std::unique_ptr<AP_Editor> createSeededEditor (InternalPlugin& processor, juce::Colour seed)
{
    StyleSheet::getDefault().buildColors (seed);
    return std::make_unique<AP_Editor> (processor.createNativeUI(), processor);
}

AP_Editor::AP_Editor (juce::Component* view, InternalPlugin& owner) : AudioProcessorEditor (owner), layout (view, owner), plugin (owner)
{
    setOpaque (true);
    addAndMakeVisible (layout);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    debugButton.setClickingTogglesState (true);
    debugButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::green);
    debugButton.setColour (StyleSheet::outlineColourId, juce::Colours::green);
    debugButton.setBounds (15, 40, 60, 30);
    addChildComponent (debugButton);

    restoreColours();
    setResizable (true, true);
    restoreSize();

    plugin.PingUsageStats();
    addMouseListener (this, true);
}

AP_Editor::~AP_Editor()
{
    endLivePress();
    saveSettings();
}

void AP_Editor::restoreColours()
{
    if (! plugin.isMasterProcessor())
        return;

    auto& style = StyleSheet::getDefault();

    if (const auto stored = plugin.getSettings()[seedKey].toString(); stored.isNotEmpty())
    {
        style.buildColors (juce::Colour::fromString (stored));
        sendLookAndFeelChange();
    }

    layout.chosenSeed = style.findColour (StyleSheet::seedColourId);
}

void AP_Editor::restoreSize()
{
    const auto aspect = layout.getLocalBounds().toFloat().getAspectRatio();
    // A first window is as wide as the bar and its margins, so that the bar opens at its own size and is not resampled.
    const int stored = plugin.getSettings().getProperty ("width", layout.designSize.getWidth() + 2 * AP_Layout::margin);
    auto width = stored > 0 ? std::min ((float) stored, largestScale * (float) layout.getWidth()) : (float) layout.getWidth();

    auto tallestDisplay = 0.0f;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        tallestDisplay = std::max (tallestDisplay, (float) display.userArea.getHeight());

    if (tallestDisplay > 0 && width / aspect > tallestDisplay)
        width = aspect * 0.95f * tallestDisplay;

    setSize ((int) width, std::max (1, (int) (width / aspect)));
}

void AP_Editor::saveSettings()
{
    // By now another window may have re-seeded the palette, which is not the choice of this one's user.
    const auto& style = StyleSheet::getDefault();
    plugin.setSetting (seedKey, layout.chosenSeed.value_or (style.findColour (StyleSheet::seedColourId)).toString());
    plugin.setSetting ("contrast", style.contrast);
    plugin.setSetting ("sat", style.sat);
    plugin.setSetting ("width", getWidth());
    plugin.setSetting ("height", getHeight());
}

//==============================================================================
void AP_Editor::paint (juce::Graphics& g)
{
    g.fillAll (layout.findColour (StyleSheet::backgroundColourId));
}

void AP_Editor::resized()
{
    if (isLayingOut || getWidth() == 0)
        return;

    const juce::ScopedValueSetter guard (isLayingOut, true);
    scaleBar();
    followBarShape();

    if (plugin.sharedData->showDebug)
    {
        debugButton.setVisible (true);
        debugButton.toFront (false);
    }
}

void AP_Editor::scaleBar()
{
    const auto scale = (float) (getWidth() - 2 * AP_Layout::margin) / (float) layout.designSize.getWidth();
    const auto fitsBar = scale >= smallestBarScale;

    layout.setTransform (juce::AffineTransform::scale (fitsBar ? scale : 1.0f));
    layout.setCompact (! fitsBar && layout.offersCompactView());

    if (fitsBar)
        setSize (getWidth(), (int) ((float) layout.getBottom() * scale) + AP_Layout::margin);
    else if (! layout.offersCompactView())
        setSize (layout.getWidth(), layout.getBottom() + AP_Layout::margin);
}

void AP_Editor::followBarShape()
{
    const auto bar = layout.getLocalBounds().toFloat();
    const auto smallest = bar * (layout.offersCompactView() ? smallestCompactScale : 1.0f), largest = bar * largestScale;

    if (auto* limits = getConstrainer())
    {
        limits->setSizeLimits ((int) smallest.getWidth(), (int) smallest.getHeight(), (int) largest.getWidth(), (int) largest.getHeight());
        limits->setFixedAspectRatio (bar.getAspectRatio());
    }
}

void AP_Editor::childBoundsChanged (juce::Component* child)
{
    if (child == &layout)
        resized();
}

void AP_Editor::parentHierarchyChanged()
{
    if (auto* peer = getPeer(); peer != nullptr && peer->getAvailableRenderingEngines().size() > 1)
        peer->setCurrentRenderingEngine (1);
}

//==============================================================================
bool AP_Editor::keyPressed (const juce::KeyPress& key)
{
    // Plain characters stay here, so that playing learnt keys cannot set off a host's shortcuts.
    return layout.keyPressed (key) || key.getTextDescription().length() == 1;
}

void AP_Editor::mouseDown (const juce::MouseEvent&)
{
    if (plugin.liveParam.getParamValue() != 1 || livePress)
        return;

    livePress.emplace (plugin.enabledParam);
    plugin.enabledParam.updateValue (1, false);
}

void AP_Editor::endLivePress()
{
    if (! livePress)
        return;

    livePress.reset();
    plugin.enabledParam.updateValue (0, true);
}
} // namespace tessarel
