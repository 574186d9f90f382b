#include "editors/FilterBandControls.h"

#include "editors/FilterChoices.h"
#include "effects/EvennaEQAP.h"
#include "style/Drawing.h"

namespace tessarel
{
namespace
{
/** Each id is the model's number plus one. */
constexpr std::pair<const char*, int> modelItems[] { { "Modern", 14 },  { "Analog", 2 },          { "Warm", 3 },
                                                     { "Dark", 8 },     { "Vintage Ladder", 12 }, { "Modern Ladder", 13 },
                                                     { "Formant", 16 }, { "Comb", 10 },           { "Robot", 11 },
                                                     { "Chord", 9 },    { "Metamorph", 15 },      { "Mirror", 17 } };

constexpr const char* knobNames[] { "Freq", "Res", "Drive", "Slope" };

int firstParamOf (int band)
{
    return EvennaEQAP::paramIndex (band, EvennaEQAP::BandParam::freq);
}
} // namespace

void FilterBandControls::ChannelModeButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    const auto w = float (getWidth()), h = float (getHeight());

    if (std::min (w, h) < 6)
        return;

    paintAsButton (g, *this, isOver, isDown, getToggleState());

    const auto colour = findColour (StyleSheet::textColourId).withMultipliedBrightness (1.1f);
    const auto radius = 0.3f * h;

    for (const auto side : { left, right })
    {
        const auto weight = channelMode == side || channelMode == both ? 1.0f : 0.25f;
        const auto circle = juce::Rectangle (2 * radius, 2 * radius).withCentre ({ (w + (side == left ? -radius : radius)) / 2, h / 2 });
        g.setColour (colour.withAlpha (0.2f * weight));
        g.fillEllipse (circle);
        g.setColour (colour.brighter (0.5f).withAlpha (0.85f * weight));
        g.drawEllipse (circle, 1);
    }
}

//==============================================================================
FilterBandControls::FilterBandControls (EvennaEQAP* effect) : eq (*effect)
{
    for (int index = firstParamOf (0); auto& knob : knobs)
    {
        knob.setMidiParam (index < eq.getNumParams() ? &eq.param (index) : nullptr);
        ++index;
    }

    style.buildColors (eq.bands.front().colour);
    setLookAndFeel (&style);
    setRepaintsOnMouseActivity (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);
    constrainer.setMinimumOnscreenAmounts (20, 20, 20, 50);

    for (int i = 0; auto& knob : knobs)
    {
        if (const juce::String name (knobNames[i++]); knob.getName() != name)
        {
            knob.setName (name);
            knob.refreshLabel();
        }

        knob.forceRotary = true;
        addAndMakeVisible (knob);
    }

    enableButton.setImages (&StyleSheet::getDefault().powerIcon, nullptr, nullptr, nullptr, &StyleSheet::getDefault().powerOnIcon);
    enableButton.setClickingTogglesState (true);

    for (const auto& choice : getTypeChoices (false))
        typeSelector.addIconItem (StyleSheet::getDefault().*choice.icon, int (choice.type), {});

    for (const auto& [text, id] : modelItems)
        topologySelector.addItem (text, id);

    topologySelector.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    removeButton.getProperties().set ("legible", true); // Where the strip stands in a window's corner, the lighting darkens it.

    for (auto* child : std::initializer_list<Component*> { &enableButton, &removeButton, &typeSelector, &topologySelector, &channelButton })
        addAndMakeVisible (child);

    connectControls();
    refreshUI();
    eq.addChangeListener (this);
}

FilterBandControls::~FilterBandControls()
{
    setLookAndFeel (nullptr);
    eq.removeChangeListener (this);
}

CreativeFilter* FilterBandControls::getBand() const
{
    return juce::isPositiveAndBelow (eq.selectedBand, EvennaEQAP::numBands) ? &eq.bands[size_t (eq.selectedBand)] : nullptr;
}

std::function<void()> FilterBandControls::editsBand (std::function<void (CreativeFilter&)> edit)
{
    return [this, edit]
    {
        if (auto* band = getBand())
        {
            edit (*band);

            // Other point counts than the graph's make the EQ draw every curve afresh.
            eq.refreshResponseCurves (getWidth());
        }
    };
}

std::function<void()> FilterBandControls::editsBandResponse (std::function<void (CreativeFilter&)> edit)
{
    return [this, edit]
    {
        if (auto* band = getBand())
        {
            edit (*band);
            band->responseDirty = true;
            eq.refreshResponseCurves (int (eq.getFreqResponse (-1).getBounds().getRight()));
        }
    };
}

void FilterBandControls::connectControls()
{
    enableButton.onClick = editsBand ([this] (auto& band) { band.enabled = enableButton.getToggleState(); });

    removeButton.onClick = editsBand (
        [this] (auto& band)
        {
            band.set = false;
            eq.removeModLinksForParamRange (firstParamOf (eq.selectedBand), int (knobs.size()));
        });

    channelButton.onClick = editsBand (
        [this] (auto& band)
        {
            channelButton.channelMode = (channelButton.channelMode + 1) % 3;
            channelButton.repaint();
            band.use_L = channelButton.channelMode != ChannelModeButton::right;
            band.use_R = channelButton.channelMode != ChannelModeButton::left;
        });

    typeSelector.onChange =
        editsBandResponse ([this] (auto&) { eq.setBandType (eq.selectedBand, FilterType (typeSelector.getSelectedId())); });

    // The processor's change message brings the new model's types.
    topologySelector.onChange = editsBandResponse (
        [this] (auto&) { eq.setBandTopology (eq.selectedBand, FilterTopologyType (topologySelector.getSelectedId() - 1)); });
}

//==============================================================================
void FilterBandControls::refreshUI()
{
    if (auto* band = getBand())
        showBand (*band);

    resized();
    repaint();
}

void FilterBandControls::showBand (CreativeFilter& band)
{
    style.buildColors (band.colour);
    enableButton.setColour (juce::TextButton::buttonColourId, band.colour.withMultipliedBrightness (0.5f));
    enableButton.setColour (juce::TextButton::buttonOnColourId, band.colour);
    enableButton.setColour (juce::TextButton::textColourOnId, band.colour.withMultipliedBrightness (2.5f));
    enableButton.setColour (juce::TextButton::textColourOffId, band.colour);
    enableButton.setToggleState (band.enabled, juce::dontSendNotification);

    channelButton.channelMode = ! band.use_L ? ChannelModeButton::right : band.use_R ? ChannelModeButton::both : ChannelModeButton::left;
    channelButton.repaint();

    if (const auto model = int (band.getTopology()); model != shownTopology || typeSelector.getSelectedId() != int (band.getFilterType()))
    {
        shownTopology = model;
        topologySelector.setSelectedId (model + 1, juce::dontSendNotification);
        typeSelector.setSelectedId (int (band.getFilterType()));
        topologyChanged();
    }

    for (int i = 0; auto& knob : knobs)
    {
        auto& param = eq.param (firstParamOf (eq.selectedBand) + i);
        param.setName (band.getParamName (i++));
        knob.setMidiParam (&param, true);
    }

    copyAllExplicitColoursTo (topologySelector);
    topologySelector.repaint();
}

void FilterBandControls::topologyChanged()
{
    auto* band = getBand();

    if (band == nullptr)
        return;

    // A model that is still being switched to answers for itself.
    const auto choices = getTypeChoices (band->supportsMorphTypes());
    typeSelector.clear();

    for (const auto& choice : choices)
        typeSelector.addIconItem (StyleSheet::getDefault().*choice.icon, int (choice.type), choice.name);

    // The band's own type, rather than what the selector last showed, which may be another band's or another family's.
    auto type = int (band->getFilterType());

    if (! typeSelector.ids.contains (type))
        type = int (choices.front().type);

    typeSelector.setSelectedId (type);

    if (type != int (band->getFilterType()))
        band->setFilterType (FilterType (type));

    eq.refreshBandParams (eq.selectedBand);
}

//==============================================================================
void FilterBandControls::mouseDown (const juce::MouseEvent& e)
{
    dragger.startDraggingComponent (this, e);
}

void FilterBandControls::mouseDrag (const juce::MouseEvent& e)
{
    if (getParentComponent() != nullptr)
        dragger.dragComponent (this, e, &constrainer);
}

void FilterBandControls::resized()
{
    enableButton.setBounds (4, 6, 20, 20);
    topologySelector.setBounds (enableButton.getRight() + 4, 6, getWidth() * 2 / 5, 20);
    typeSelector.setBounds (topologySelector.getRight() + 4, 6, 30, 20);
    channelButton.setBounds (typeSelector.getRight() + 4, 6, 20, 20);
    removeButton.setBounds (getWidth() - 20, 3, 17, 17);

    for (int column = 0; auto& knob : knobs)
        knob.setBounds (4 + 48 * column++, 28, 44, 44);
}

void FilterBandControls::paint (juce::Graphics& g)
{
    if (std::min (getWidth(), getHeight()) < 2)
        return;

    const auto* band = getBand();
    const auto edge = (band != nullptr ? band->colour : juce::Colours::darkgrey).withMultipliedSaturation (0.5f);
    const auto fill = edge.withMultipliedBrightness (0.5f);
    const auto bounds = getLocalBounds().toFloat();

    // The strip floats over a graph: on a ground of its own, the graph's traces do not run through its captions.
    g.setColour (findColour (StyleSheet::backgroundColourId).withAlpha (1.0f));
    g.fillRoundedRectangle (bounds, 8);
    g.setGradientFill (juce::ColourGradient::vertical (fill, fill.withMultipliedAlpha (0.5f), bounds));
    g.fillRoundedRectangle (bounds, 8);
    g.setGradientFill (juce::ColourGradient::vertical (edge, fill.withMultipliedAlpha (0.5f), bounds));
    g.drawRoundedRectangle (bounds.reduced (0.75f), 8, 1.5f);
}
} // namespace tessarel
