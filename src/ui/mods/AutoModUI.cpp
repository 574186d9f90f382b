#include "ui/mods/AutoModUI.h"

#include "core/InternalPlugin.h"
#include "style/StyleSheet.h"
#include "ui/mods/ADSRModUI.h"
#include "ui/mods/CurveModUI.h"
#include "ui/mods/EnvFollModUI.h"
#include "ui/mods/ModRow.h"
#include "ui/mods/SeqModUI.h"
#include "ui/mods/WaveGenModUI.h"

namespace tessarel
{
namespace
{
const juce::DrawablePath& iconOf (AutoMod::MOD_TYPE kind)
{
    const auto& icons = StyleSheet::getDefault();

    switch (kind)
    {
        case AutoMod::lfoMod: return icons.sineIcon;
        case AutoMod::envFollMod:
        case AutoMod::curveMod: return icons.followerIcon;
        case AutoMod::adsrMod: return icons.adsrIcon;
        case AutoMod::seqMod: return icons.stepsIcon;
        case AutoMod::metaMod: return icons.dialIcon;
        case AutoMod::midiMod: return icons.pianoIcon;
        case AutoMod::emptyMod: break;
    }

    return icons.curveIcon;
}
} // namespace

juce::Path AutoMod::getIcon() const
{
    return iconOf (kind).getPath();
}

juce::Component* AutoMod::getEditor()
{
    switch (kind)
    {
        case emptyMod: return new BlankModUI (this);
        case lfoMod: return new WaveGenModUI (static_cast<WaveGenMod*> (this));
        case envFollMod: return new EnvFollModUI (static_cast<EnvFollMod*> (this));
        case adsrMod: return new ADSRModUI (static_cast<ADSRMod*> (this));
        case seqMod: return new SeqModUI (static_cast<SeqMod*> (this));
        case curveMod: return new CurveModUI (static_cast<CurveMod*> (this));
        case metaMod:
        case midiMod: break;
    }

    return nullptr;
}

//==============================================================================
void AutoModUI::addKnob (FW_Slider& knob, MidiParam& param, const juce::String& tooltip)
{
    knob.setMidiParam (&param, true);
    knob.setTooltip (tooltip);
    addAndMakeVisible (knob);
}

juce::Rectangle<float> AutoModUI::placeGraph (juce::Component& graph, int left, int right)
{
    graph.setBounds (left, 0, right - left, getHeight() * 6 / 10);
    return getLocalBounds().withTrimmedTop (graph.getBottom() + 4).toFloat();
}

void AutoModUI::place (juce::Component& control, juce::Rectangle<float> area)
{
    control.setBounds ((int) area.getX(), (int) area.getY(), (int) area.getWidth(), (int) area.getHeight());
}

//==============================================================================
class BlankModUI::ModTypeSelector final : public juce::TextButton
{
public:
    ModTypeSelector (const juce::String& text, AutoMod::MOD_TYPE kind) : TextButton (text), icon (iconOf (kind)) {}

    void paint (juce::Graphics& g) override
    {
        if (getWidth() < 20 || getHeight() < 20)
            return;

        auto area = getLocalBounds();
        g.setColour (findColour (StyleSheet::panelColourId));
        g.fillRect (area.reduced (2));

        g.setColour (findColour (StyleSheet::textColourId));
        g.setFont (uiFont (14));
        g.drawText (getButtonText().toUpperCase(), area.removeFromTop (getHeight() / 3), juce::Justification::centred);

        const auto box = area.reduced (6).toFloat();
        g.setColour (juce::Colours::darkgrey);
        g.fillRect (box);
        icon.drawWithin (g, box, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1);

        if (isMouseOver())
        {
            g.setColour (findColour (StyleSheet::accentColourId).withAlpha (0.5f));
            g.drawRect (getLocalBounds(), 3);
        }
    }

private:
    const juce::DrawablePath icon;
};

BlankModUI::BlankModUI (AutoMod* slot) : AutoModUI (slot)
{
    constexpr std::pair<const char*, AutoMod::MOD_TYPE> choices[] { { "meta", AutoMod::metaMod }, { "adsr", AutoMod::adsrMod },
                                                                    { "lfo", AutoMod::lfoMod },   { "env fol", AutoMod::envFollMod },
                                                                    { "Seq", AutoMod::seqMod },   { "Curve", AutoMod::curveMod } };

    for (const auto& choice : choices)
    {
        auto* button = buttons.add (new ModTypeSelector (choice.first, choice.second));
        button->onClick = [this, kind = choice.second] { choose (kind); };
        addAndMakeVisible (button);
    }
}

void BlankModUI::choose (AutoMod::MOD_TYPE kind)
{
    if (auto* rack = findParentComponentOfClass<ModRow>())
        rack->processor.setMod (rack->processor.modulators.indexOf (modulator.get()), kind);
}

void BlankModUI::resized()
{
    constexpr auto gap = 4.0f;
    const auto cell = std::max (0.0f, std::min (((float) getHeight() - gap) / 2, ((float) getWidth() - 2 * gap) / 3));
    const auto grid = getLocalBounds().toFloat().withSizeKeepingCentre (3 * cell + 2 * gap, 2 * cell + gap);

    for (int i = 0; i < buttons.size(); ++i)
        place (*buttons[i], grid.withSize (cell, cell) + juce::Point (i % 3, i / 3).toFloat() * (cell + gap));
}
} // namespace tessarel
