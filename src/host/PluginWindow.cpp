#include "host/PluginWindow.h"

#include "core/InternalPlugin.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
std::vector<std::unique_ptr<PluginWindow>> activePluginWindows;

std::unique_ptr<juce::AudioProcessorEditor> createEditorFor (juce::AudioPluginInstance& instance, bool useGenericView)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    if (! useGenericView && instance.hasEditor())
    {
        const auto* native = dynamic_cast<InternalPlugin*> (&instance);
        editor.reset (native != nullptr && ! native->isMasterProcessor() ? instance.createEditor() : instance.createEditorIfNeeded());
    }

    if (editor == nullptr)
        editor = std::make_unique<juce::GenericAudioProcessorEditor> (instance);

    editor->setName (instance.getName());
    return editor;
}
} // namespace

PluginWindow* PluginWindow::getWindowFor (juce::AudioPluginInstance& instance, bool useGenericView)
{
    for (const auto& window : activePluginWindows)
    {
        if (&window->owner == &instance && window->isGenericView == useGenericView)
        {
            window->toFront (true);
            return window.get();
        }
    }

    std::unique_ptr<PluginWindow> window (new PluginWindow (createEditorFor (instance, useGenericView), instance, useGenericView));
    return activePluginWindows.emplace_back (std::move (window)).get();
}

void PluginWindow::closeWhere (const std::function<bool (const PluginWindow&)>& shouldClose)
{
    // An editor's destructor may close further windows, so the list is in order again before any is deleted.
    std::vector<std::unique_ptr<PluginWindow>> closing;

    for (auto& window : activePluginWindows)
        if (shouldClose (*window))
            closing.push_back (std::move (window));

    std::erase (activePluginWindows, nullptr);
}

void PluginWindow::closeCurrentlyOpenWindowsFor (const juce::AudioPluginInstance* instance)
{
    closeWhere ([=] (const auto& window) { return &window.owner == instance; });
}

void PluginWindow::closeAllCurrentlyOpenWindows()
{
    closeWhere ([] (const auto&) { return true; });
}

void PluginWindow::closeButtonPressed()
{
    closeWhere ([this] (const auto& window) { return &window == this; });
}

PluginWindow::PluginWindow (std::unique_ptr<juce::AudioProcessorEditor> editor, juce::AudioPluginInstance& processor, bool useGenericView)
    : DocumentWindow (editor->getName(), juce::Colours::black, minimiseButton | closeButton), owner (processor),
      isGenericView (useGenericView)
{
    constexpr auto margin = 10;
    const auto size = editor->getLocalBounds();

    setTitleBarHeight (15);
    setContentOwned (editor.release(), true);
    setAlwaysOnTop (true);
    setBroughtToFrontOnMouseClick (true);
    centreWithSize (size.getWidth() + margin, size.getHeight() + margin);
    setVisible (true);
    toFront (true);
}

PluginWindow::~PluginWindow()
{
    owner.editorBeingDeleted (static_cast<juce::AudioProcessorEditor*> (getContentComponent()));
    clearContentComponent();
}

//==============================================================================
namespace
{
constexpr auto frameWidth = 10;
}

PluginContainer::PluginContainer (juce::Component& editor) : content (editor)
{
    addAndMakeVisible (content);
    addAndMakeVisible (resizer);
    constrainer.setSizeLimits (300, 200, 1200, 1000);
    setSize (content.getWidth() + 2 * frameWidth, content.getHeight() + 2 * frameWidth);
}

void PluginContainer::resized()
{
    content.setBounds (getLocalBounds().reduced (frameWidth));
    resizer.setBounds (getLocalBounds().removeFromBottom (2 * frameWidth).removeFromRight (2 * frameWidth));
}

void PluginContainer::paint (juce::Graphics& g)
{
    constexpr auto cornerRadius = 4.0f, outlineWidth = 1.5f;
    const auto bounds = getLocalBounds().toFloat();

    const auto shadeFrom = [&] (int colourId, float brightnessAtBottom)
    {
        const auto top = findColour (colourId);
        const auto bottom = top.withMultipliedBrightness (brightnessAtBottom).withRotatedHue (bounds.getWidth() / 15000);
        g.setGradientFill (juce::ColourGradient::vertical (top, bottom, bounds));
    };

    shadeFrom (StyleSheet::backgroundColourId, 0.75f);
    g.fillRoundedRectangle (bounds, cornerRadius);
    shadeFrom (StyleSheet::strongOutlineColourId, 1.2f);
    g.drawRoundedRectangle (bounds.reduced (outlineWidth / 2), cornerRadius, outlineWidth);
}
} // namespace tessarel
