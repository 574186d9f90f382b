#include "editors/CompressorUI.h"

#include "editors/SectionHeader.h"
#include "effects/CompressorProcessor.h"
#include "shell/AP_Editor.h"
#include "style/Drawing.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
using enum CompressorProcessor::Param;
using Components = std::initializer_list<juce::Component*>;

constexpr int designWidth = 715, designHeight = 520, rowHeight = 15;
constexpr int bothSides = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
constexpr auto responseViewKey = "viewRespOpts", inputViewKey = "viewInOpts";

/** Truncates to whole pixels. */
void place (juce::Component& component, auto x, auto y, auto width, auto height)
{
    component.setBounds (int (x), int (y), int (width), int (height));
}

void makeSquare (juce::Button& button, juce::Colour on, std::optional<juce::Colour> off = {})
{
    button.getProperties().set ("square", true);
    button.setColour (juce::TextButton::buttonOnColourId, on);

    if (off.has_value())
        button.setColour (juce::TextButton::buttonColourId, *off);
}

juce::DrawablePath recoloured (const juce::DrawablePath& icon, juce::Colour stroke, juce::Colour fill)
{
    juce::DrawablePath copy (icon);
    copy.setStrokeThickness (1);
    copy.setStrokeFill (stroke);
    copy.setFill (fill);
    return juce::DrawablePath (copy);
}

void setIcons (juce::DrawableButton& button, const juce::DrawablePath& off, const juce::DrawablePath& on)
{
    button.setImages (&off, nullptr, nullptr, nullptr, &on);
}
} // namespace

juce::Component* CompressorProcessor::createNativeUI()
{
    return new CompressorUI (this);
}

juce::AudioProcessorEditor* CompressorProcessor::createEditor()
{
    return createSeededEditor (*this, juce::Colours::steelblue.withBrightness (0.1f)).release();
}

CompressorUI::CompressorUI (CompressorProcessor* effect)
    : EffectView (*effect), processor (*effect), historyGraph (effect), transferCurve (effect), inMeter (&effect->inputNode, "In"),
      outMeter (&effect->outputNode, "Out"), detectorEqGraph (&effect->sidechainEQ), detectorEqBands (&effect->sidechainEQ),
      autoReleaseButton (&effect->param (autoRelease)), autoMakeupButton (&effect->param (autoMakeup)),
      detectorEqButton (&effect->param (enableEQ))
{
    offerCompactView();
    processor.param (ratio).setCustomPrefix (":1");

    for (const auto knob : { mix, attack, release })
        slider (knob).forceRotary = true;

    inMeter.addSliderParam (&processor.param (preGain), false);
    outMeter.addSliderParam (&processor.param (postGain), false);

    autoReleaseButton.setTooltip ("Auto Release Mode\nAutomatically scale release time (avoids pumping)");
    autoReleaseButton.setConnectedEdges (bothSides);
    autoMakeupButton.setTooltip ("Auto Makeup \nAutomatically adjust output gain");
    autoMakeupButton.setConnectedEdges (bothSides);

    for (auto* child : Components { &historyGraph, &transferCurve, &inMeter, &outMeter, &autoReleaseButton, &autoMakeupButton })
        addAndMakeVisible (child);

    setUpViewButtons();
    setUpResponseControls();
    setUpInputControls();

    listenTo (processor.param (threshold));
    setSize (designWidth, designHeight);
    refreshUI();
}

CompressorUI::~CompressorUI()
{
    processor.setSetting (responseViewKey, responseButton.getToggleState());
    processor.setSetting (inputViewKey, inputButton.getToggleState());
}

void CompressorUI::setUpViewButtons()
{
    using namespace juce::Colours;
    const auto& icons = StyleSheet::getDefault();

    setIcons (inputButton, recoloured (icons.arrowIcon, lightgreen.withAlpha (0.8f), transparentBlack),
              recoloured (icons.arrowIcon, lightgreen, transparentBlack));
    setIcons (responseButton, recoloured (icons.dialIcon, lightblue, black), recoloured (icons.dialIcon, lightblue, darkblue));

    const auto setUp = [this] (juce::Button& button, juce::Button& other, juce::Colour colour, const char* key)
    {
        makeSquare (button, colour, colour.withMultipliedBrightness (0.1f));
        button.setClickingTogglesState (true);
        button.setToggleState (bool (processor.getSettings().getProperty (key, false)) && ! other.getToggleState(),
                               juce::dontSendNotification);
        button.onClick = [this, &other]
        {
            other.setToggleState (false, juce::dontSendNotification);
            refreshUI();
        };
        addAndMakeVisible (button);
    };

    setUp (responseButton, inputButton, blue, responseViewKey);
    setUp (inputButton, responseButton, green, inputViewKey);
}

void CompressorUI::setUpResponseControls()
{
    using namespace juce::Colours;
    makeSquare (compressButton, green);
    makeSquare (expandButton, teal);
    makeSquare (upButton, orange);
    makeSquare (downButton, brown);
    makeSquare (peakButton, darkred, darkgrey);
    makeSquare (rmsButton, lightgreen, darkgrey);

    compressButton.onClick = [this] { setMode (false, upButton.getToggleState()); };
    expandButton.onClick = [this] { setMode (true, upButton.getToggleState()); };
    upButton.onClick = [this] { setMode (expandButton.getToggleState(), true); };
    downButton.onClick = [this] { setMode (expandButton.getToggleState(), false); };

    for (auto* button : { &peakButton, &rmsButton })
    {
        button->setConnectedEdges (bothSides);
        button->onClick = [this, button]
        {
            processor.param (usePeak).updateValue (button == &peakButton ? 1 : 0, true);
            refreshUI();
        };
    }

    for (auto* button : { &compressButton, &expandButton, &upButton, &downButton, &peakButton, &rmsButton })
        addChildComponent (button);
}

void CompressorUI::setUpInputControls()
{
    triggerCombo.addItemList ({ "Main (1 & 2)", "Sidechain (3 & 4)" }, 1);
    triggerCombo.onChange = [this] { processor.param (sidechain).setValue (triggerCombo.getSelectedItemIndex() != 0 ? 1 : 0); };

    auditionButton.setClickingTogglesState (true);
    auditionButton.onClick = [this] { processor.auditionSidechain = auditionButton.getToggleState(); };

    makeSquare (stereoModeButton, juce::Colours::darkblue);
    stereoModeButton.getProperties().set ("alwaysOn", true);
    stereoModeButton.setClickingTogglesState (true);
    stereoModeButton.onClick = [this]
    {
        processor.useMidSideMode = stereoModeButton.getToggleState();
        refreshUI();
    };

    setUpRouting (midToMidButton, processor.midCompBy, CompressorProcessor::midDetector, juce::Button::ConnectedOnBottom);
    setUpRouting (midToSideButton, processor.sideCompBy, CompressorProcessor::midDetector, juce::Button::ConnectedOnBottom);
    setUpRouting (sideToMidButton, processor.midCompBy, CompressorProcessor::sideDetector, juce::Button::ConnectedOnTop);
    setUpRouting (sideToSideButton, processor.sideCompBy, CompressorProcessor::sideDetector, juce::Button::ConnectedOnTop);

    detectorEqGraph.onFocusChanged = [] (auto&&...) {};
    detectorEqGraph.labelCover = &detectorEqBands;
    detectorEqButton.setTooltip ("Enable EQ in the detector");
    detectorEqButton.setColour (StyleSheet::outlineColourId, juce::Colours::yellowgreen);
    detectorEqButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);

    for (auto* child :
         Components { &triggerCombo, &auditionButton, &stereoModeButton, &detectorEqGraph, &detectorEqBands, &detectorEqButton })
        addChildComponent (child);
}

void CompressorUI::setUpRouting (juce::TextButton& button, std::atomic<int>& target, int detector, int connectedEdge)
{
    button.setConnectedEdges (connectedEdge);
    button.setClickingTogglesState (true);
    button.onClick = [this, &button, &target, detector]
    {
        target = button.getToggleState() ? detector : CompressorProcessor::noDetector;
        refreshUI();
    };
    addChildComponent (button);
}

void CompressorUI::setMode (bool expands, bool isUpward)
{
    using enum CompressorMode;
    processor.setMode (expands ? (isUpward ? ExpandUp : ExpandDown) : (isUpward ? CompressUp : CompressDown));
    refreshUI();
}

//==============================================================================
void CompressorUI::refreshUI()
{
    // The history's fills and gain scale depend on the threshold.
    if (const auto thresholdDb = processor.param (threshold).getParamValue();
        ! juce::exactlyEqual (std::exchange (drawnThresholdDb, thresholdDb), thresholdDb))
        historyGraph.triggerRefresh();

    slider (release).setEnabledByView (processor.param (autoRelease).getValue() <= 0);
    outMeter.getSlider()->setEnabledByView (processor.param (autoMakeup).getValue() <= 0);

    refreshToggles();
    resized();
    repaint();
}

void CompressorUI::refreshToggles()
{
    using enum CompressorMode;
    const auto light = [] (juce::Button& button, bool isOn) { button.setToggleState (isOn, juce::dontSendNotification); };

    const auto mode = processor.compressorMode.load();
    const auto expands = mode == ExpandDown || mode == ExpandUp, isUpward = mode == CompressUp || mode == ExpandUp;
    light (compressButton, ! expands);
    light (expandButton, expands);
    light (upButton, isUpward);
    light (downButton, ! isUpward);

    light (midToMidButton, processor.midCompBy == CompressorProcessor::midDetector);
    light (sideToMidButton, processor.midCompBy == CompressorProcessor::sideDetector);
    light (midToSideButton, processor.sideCompBy == CompressorProcessor::midDetector);
    light (sideToSideButton, processor.sideCompBy == CompressorProcessor::sideDetector);

    light (peakButton, processor.param (usePeak).getValue() > 0);
    light (rmsButton, ! peakButton.getToggleState());
    light (auditionButton, processor.auditionSidechain);
    light (stereoModeButton, processor.useMidSideMode);

    stereoModeButton.setButtonText (juce::String (processor.useMidSideMode ? u8"Mid \u2022 Side" : u8"Left \u2022 Right"));
    triggerCombo.setSelectedItemIndex (processor.param (sidechain).getValue() > 0 ? 1 : 0, juce::dontSendNotification);
}

void CompressorUI::refreshVisibility()
{
    const auto show = [] (bool isShown, Components components)
    {
        for (auto* component : components)
            component->setVisible (isShown);
    };

    const auto isInputView = inputButton.getToggleState(), isMidSide = stereoModeButton.getToggleState();

    show (! isInputView, { &slider (threshold), &slider (ratio), &slider (attack), &slider (release), &autoReleaseButton });
    show (responseButton.getToggleState(),
          { &compressButton, &expandButton, &upButton, &downButton, &slider (knee), &slider (lookahead), &peakButton, &rmsButton });
    show (isInputView, { &triggerCombo, &auditionButton, &stereoModeButton, &detectorEqGraph, &detectorEqBands, &detectorEqButton });
    show (isInputView && isMidSide, { &midToMidButton, &midToSideButton, &sideToMidButton, &sideToSideButton });
    show (isInputView && ! isMidSide, { &slider (stereoLink) });
}

//==============================================================================
void CompressorUI::resized()
{
    refreshVisibility();

    if (getWidth() < 150 || getHeight() < 100)
        return;

    transferCurve.setVisible (isCompact() || responseButton.getToggleState());

    if (isCompact())
        return layOutCompact();

    layOutFrame();

    if (responseButton.getToggleState())
        layOutResponseView();
    else if (inputButton.getToggleState())
        layOutInputView();
    else
        layOutHistoryView();

    const auto knob = slider (release).getBounds();
    autoReleaseButton.setBounds (knob.getX() + knob.getWidth() / 4, knob.getBottom() - 1, knob.getWidth() / 2, rowHeight);
}

bool CompressorUI::isCompact() const
{
    return getWidth() < designWidth || getHeight() < designHeight;
}

void CompressorUI::layOutCompact()
{
    historyGraph.setBounds (getLocalBounds().withLeft (-17));
    historyGraph.toFront (false);
    transferCurve.setBounds (getLocalBounds().withTop (int (historyGraph.get_Y_for_dB (0))));
    transferCurve.toFront (false);
}

void CompressorUI::layOutFrame()
{
    const auto unit = getUnit(), column = 2 * unit / 3;
    historyGraph.toBack();

    place (inMeter, unit / 6, 4, column, getHeight() / 2);
    place (outMeter, float (getWidth()) - column - unit / 6, 4, column, getHeight() / 2);
    place (autoMakeupButton, outMeter.getX(), outMeter.getBottom() + 4, column, rowHeight);
    place (slider (mix), outMeter.getX(), autoMakeupButton.getBottom() + 4, column, 50);
    place (responseButton, unit / 3 + 10, getHeight() - 44, column - 15, 20);
    inputButton.setBounds (responseButton.getBounds().translated (0, 20));
}

void CompressorUI::layOutHistoryView()
{
    place (historyGraph, getUnit(), 0, 10 * getUnit(), getHeight());

    const auto size = (historyGraph.getWidth() + historyGraph.getHeight()) / 12, middle = getWidth() / 2, y = getHeight() - size - 4;
    placeInRow ({ threshold, ratio }, { middle - 2 * size, y, size, size });
    place (slider (attack), middle, y, size, size - 10);
    place (slider (release), middle + 0.8 * size, y, size, size - 10);
}

void CompressorUI::layOutResponseView()
{
    const double unit = getUnit();
    place (historyGraph, unit, 0, 10 * getUnit(), getHeight() - 84);

    const auto top = historyGraph.get_Y_for_dB (0);
    place (transferCurve, historyGraph.getX() + 20, top, 0.66 * historyGraph.getWidth(), historyGraph.get_Y_for_dB (dynamicsFloorDb) - top);

    const auto size = (historyGraph.getWidth() + historyGraph.getHeight()) / 15, y = transferCurve.getBottom();
    place (slider (lookahead), unit + 16, y + 16, size, size - 10);
    place (slider (knee), unit + 16 + 0.8 * size, y + 16, size, size - 10);
    place (slider (threshold), slider (knee).getRight() + 8, y + 8, size, size);
    place (slider (ratio), slider (threshold).getX() + 0.9 * size, y + 8, size, size);
    place (slider (attack), slider (ratio).getRight() + 8, y + 16, size, size - 10);
    place (slider (release), slider (attack).getX() + 0.75 * size, y + 16, size, size - 10);

    const auto placePair = [&] (juce::Button& left, juce::Button& right, int rowY)
    {
        place (left, 3 * getWidth() / 4, rowY, unit - 4, rowHeight);
        right.setBounds (left.getBounds().withX (left.getRight()));
    };

    placePair (compressButton, expandButton, y + 20);
    placePair (downButton, upButton, y + 35);
    placePair (peakButton, rmsButton, downButton.getBottom() + 16);
}

void CompressorUI::layOutInputView()
{
    const auto unit = getUnit(), left = unit + 4, width = 2 * unit - 8;
    const auto top = 2 * getHeight() / 3 + 18;

    place (historyGraph, unit, 0, 10 * unit, 2 * getHeight() / 3);

    // The band's strip at the size that its controls need, at the right end of the graph's row: over the graph, which is lower
    // than the strip is tall, it would hide the markers and the response at 0 dB. Then the switch at the left end of the graph's
    // header, clear of the graph's own buttons and scale.
    constexpr auto stripWidth = FilterBandControls::naturalWidth, stripHeight = FilterBandControls::naturalHeight;
    const auto graphX = 3 * unit + 4, right = 11 * unit - 4, bottom = float (getHeight() - 15);
    place (detectorEqGraph, graphX, top, right - stripWidth - 4 - graphX, bottom - float (top));
    place (detectorEqBands, right - stripWidth, bottom - stripHeight, stripWidth, stripHeight);
    place (detectorEqButton, detectorEqGraph.getX(), top - rowHeight, detectorEqButton.getWidthToShowName (rowHeight), rowHeight);

    place (triggerCombo, left, top, width, rowHeight);
    place (auditionButton, left, triggerCombo.getBottom(), width, rowHeight);
    place (stereoModeButton, left, auditionButton.getBottom() + 23, width, rowHeight);

    const auto y = stereoModeButton.getBottom();
    place (slider (stereoLink), left, y, width, rowHeight);
    place (midToMidButton, left + width / 3, y, width / 3, rowHeight);
    place (midToSideButton, left + 2 * width / 3, y, width / 3, rowHeight);
    sideToMidButton.setBounds (midToMidButton.getBounds().translated (0, rowHeight));
    sideToSideButton.setBounds (midToSideButton.getBounds().translated (0, rowHeight));
}

//==============================================================================
void CompressorUI::paint (juce::Graphics& g)
{
    refreshColors();

    // The compact form is all history, which would let the labels of the hidden views show at its faded edges.
    if (getWidth() < 300 || getHeight() < 300 || isCompact())
        return;

    const auto unit = getUnit(), buttonsY = float (responseButton.getY());
    g.setColour (findColour (StyleSheet::panelColourId));
    // The box behind the view buttons ends where the graph and its scale begin.
    g.fillRoundedRectangle (unit / 3, buttonsY - 24, 2 * unit / 3, 68, 4);
    g.fillRect (unit, 0.0f, 10 * unit, float (getHeight()));

    paintHeader2 (g, this, "Views", { unit / 3, buttonsY - 20, 2 * unit / 3, 15 });
    paintViewTitle (g);
    paintHeaders (g);
}

void CompressorUI::paintViewTitle (juce::Graphics& g) const
{
    const juce::Graphics::ScopedSaveState upright (g);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 11.5f, float (getHeight()) - 11.5f));
    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.5f));
    g.setFont (uiFont (15).italicised());

    if (const auto isInputView = inputButton.getToggleState(); isInputView || responseButton.getToggleState())
        g.drawText (isInputView ? "Input" : "Response", 14, getHeight() - 19, 68, 15, juce::Justification::centredLeft);
}

void CompressorUI::paintHeaders (juce::Graphics& g) const
{
    const auto paintOver = [&] (const juce::Component& below, const char* text, int numColumns)
    {
        if (below.isVisible())
            paintHeader2 (g, this, text, juce::Rectangle (below.getX(), below.getY() - 12, numColumns * below.getWidth(), 12).toFloat());
    };

    paintOver (compressButton, "Mode", 2);
    paintOver (triggerCombo, "Trigger", 1);
    paintOver (detectorEqGraph, "Input Filter", 1);
    paintOver (stereoModeButton, "Stereo", 1);
    paintOver (peakButton, "Detector", 2);

    if (! midToMidButton.isVisible())
        return;

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (10).italicised());
    g.drawText ("M -> ", midToMidButton.getBounds().translated (-midToMidButton.getWidth(), 0), juce::Justification::centred);
    g.drawText ("S  -> ", sideToMidButton.getBounds().translated (-sideToMidButton.getWidth(), 0), juce::Justification::centred);
}
} // namespace tessarel
