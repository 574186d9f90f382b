#include "editors/FlowFilterUI.h"

#include "effects/FlowFilterProcessor.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
namespace
{
using enum FlowFilterProcessor::Param;
constexpr std::array knobs { freq, res, drive, slope };
} // namespace

juce::Component* FlowFilterProcessor::createNativeUI()
{
    return new FlowFilterUI (this);
}

juce::AudioProcessorEditor* FlowFilterProcessor::createEditor()
{
    auto editor = createSeededEditor (*this, juce::Colours::teal.withSaturation (0.05f).withBrightness (0.05f));
    auto& bar = editor->layout;
    auto& syncButton = static_cast<FlowFilterUI&> (*bar.view).syncButton;

    bar.extraItems.add (&syncButton);
    bar.addAndMakeVisible (syncButton);
    bar.resized();
    bar.setModBarVisible (true);
    return editor.release();
}

FlowFilterUI::FlowFilterUI (FlowFilterProcessor* filter) : EffectView (*filter), graph (filter)
{
    setName ("filter control");
    offerCompactView();
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);

    syncButton.setSize (40, 17);
    syncButton.setClickingTogglesState (true);
    syncButton.setToggleState (filter->syncToHost, juce::dontSendNotification);
    syncButton.onClick = [this, filter] { filter->syncToHost = syncButton.getToggleState(); };

    // The display names follow the model and the type; these do not.
    for (const auto knob : knobs)
        setCaption (knob, filter->param (knob).getName());

    using enum FilterTopologyType;
    graph.offerModels ({ linearSVF, metamorph, saturatedSVF, saturatedStageSVF, sallenKey, advancedComb, mirrorSVF, ladder, modernLadder,
                         multiPeak, formant });
    graph.typeBox.setVisible (true);
    addAndMakeVisible (graph);
    setSize (720, 400);
}

void FlowFilterUI::resized()
{
    const auto isCompact = getWidth() < 700 || getHeight() < 400;

    for (auto* child : getChildren())
        child->setVisible (child == &graph || ! isCompact);

    if (isCompact)
        return graph.setBounds (getLocalBounds());

    const auto side = float (getHeight() - 40) / knobs.size();

    for (auto y = 4.0f; const auto knob : knobs)
        slider (knob).setBounds (4, int (std::exchange (y, y + side + 8)), int (side), int (side));

    graph.setBounds (getLocalBounds().withLeft (slider (freq).getRight() + 2).withTrimmedRight (28));
    slider (mix).setBounds (getWidth() - 24, 0, 20, getHeight());
}
} // namespace tessarel
