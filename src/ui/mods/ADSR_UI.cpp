#include "ui/mods/ADSR_UI.h"

#include "core/MySharedData.h"
#include "style/StyleSheet.h"
#include "ui/GlowCurve.h"
#include "ui/Shine.h"

namespace tessarel
{
namespace
{
constexpr float holdWidth = 0.2f, pixelsForFullTravel = 100.0f;

size_t indexOf (ADSRMod::Stage stage)
{
    return (size_t) (stage - ADSRMod::attackStage);
}
} // namespace

ADSR_GenGraph::ADSR_GenGraph (ADSRMod* envelope) : mod (*envelope)
{
    setName ("Envelope");
    setRepaintsOnMouseActivity (true);
    setEdgeFadeEnabled (true);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setSize (150, 200);
}

ADSR_GenGraph::~ADSR_GenGraph() = default;

float ADSR_GenGraph::getMilliseconds (const MidiParam& time) const
{
    const auto isInMeasures = time.getQuantizeType() == QuantizeType::beat;
    return time.getParamValue() * (isInMeasures ? 1000 * (float) sharedData->playHead.getModTransport().getMeasureSeconds() : 1.0f);
}

std::array<float, 4> ADSR_GenGraph::getStageWidths() const
{
    const bool hasDecay = mod.hasDecayStage;
    const auto attack = getMilliseconds (mod.attack), release = getMilliseconds (mod.release);
    const auto decay = hasDecay ? getMilliseconds (mod.decay) : 0.0f, hold = hasDecay ? holdWidth : 0.0f;
    const auto total = attack + decay + release;

    if (total <= 0)
        return {};

    const auto scale = (1 - hold) / total;
    return { attack * scale, decay * scale, hold, release * scale };
}

std::array<ADSR_GenGraph::Segment, 4> ADSR_GenGraph::getSegments() const
{
    const auto area = getLocalBounds().toFloat().reduced (4, 8);
    const auto widths = getStageWidths();
    const auto sustainY = mod.hasDecayStage ? 1 - mod.sustain.getValue() : 0.0f;

    // From the top, as shares of the height. A slope places the control point between a stage's upper and lower end.
    const std::array corners { 1.0f, 0.0f, sustainY, sustainY, 1.0f };
    const std::array slopes { mod.attackSlope.getValue(), mod.decaySlope.getValue(), 0.5f, mod.releaseSlope.getValue() };

    std::array<Segment, 4> segments;
    auto x = 0.0f;

    for (size_t i = 0; i < segments.size(); ++i)
    {
        const auto [upper, lower] = std::minmax (corners[i], corners[i + 1]);
        segments[i] = { area.getRelativePoint (x, corners[i]),
                        area.getRelativePoint (x + widths[i] / 2, std::lerp (upper, lower, slopes[i])),
                        area.getRelativePoint (x + widths[i], corners[i + 1]) };
        x += widths[i];
    }

    return segments;
}

bool ADSR_GenGraph::hasNewFrame()
{
    // The dot moves along the envelope while it runs, and the shine follows the place on the screen.
    figures.begin()
        .add ((int) mod.getStage())
        .add (mod.getState().msInStage)
        .add (mod.getCurrentEnvelopValue())
        .add (isMouseOverOrDragging())
        .add ((int) hoveredStage)
        .add (getScreenPosition());

    for (const auto* time : { &mod.attack, &mod.decay, &mod.release })
        figures.add (getMilliseconds (*time));

    for (const auto& segment : getSegments())
        figures.add (segment.start).add (segment.control).add (segment.end);

    return figures.changed();
}

void ADSR_GenGraph::paint (juce::Graphics& g)
{
    refreshColors();
    const auto segments = getSegments();

    if (segments.back().end.x <= segments.front().start.x)
        return;

    juce::Path envelope;
    envelope.startNewSubPath (segments.front().start);

    for (const auto& segment : segments)
        envelope.quadraticTo (segment.control, segment.end);

    paintGlowCurve (g, *this, envelope, 0.9f * (float) getHeight());
    paintPosition (g, segments);

    if (isMouseOverOrDragging() && hoveredStage != ADSRMod::idleStage)
    {
        const auto& hovered = segments[indexOf (hoveredStage)];
        g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.13f));
        g.fillRect (hovered.start.x, 4.0f, hovered.end.x - hovered.start.x, (float) std::max (0, getHeight() - 8));
    }

    shine.paint (g, *this);
}

void ADSR_GenGraph::paintPosition (juce::Graphics& g, const std::array<Segment, 4>& segments) const
{
    const auto stage = mod.getStage();

    if (stage == ADSRMod::idleStage)
        return;

    const auto accent = findColour (StyleSheet::accentColourId);
    const auto& [start, control, end] = segments[indexOf (stage)];

    if (stage == ADSRMod::sustainStage)
    {
        g.setColour (accent);
        return g.drawLine ({ start, end });
    }

    const auto& time = stage == ADSRMod::attackStage ? mod.attack : stage == ADSRMod::decayStage ? mod.decay : mod.release;
    const auto t = std::clamp (mod.getState().msInStage / std::max (getMilliseconds (time), 0.001f), 0.0f, 1.0f);
    const auto centre = start * juce::square (1 - t) + control * (2 * (1 - t) * t) + end * juce::square (t);
    const auto radius = 4 + 7 * mod.getCurrentEnvelopValue();

    g.setGradientFill ({ accent, centre, accent.withAlpha (0.0f), centre.translated (0, radius), true });
    g.fillEllipse (juce::Rectangle (2 * radius, 2 * radius).withCentre (centre));
}

void ADSR_GenGraph::mouseMove (const juce::MouseEvent& event)
{
    const auto widths = getStageWidths();
    auto right = 0.0f;

    for (const auto stage : { ADSRMod::attackStage, ADSRMod::decayStage, ADSRMod::sustainStage, ADSRMod::releaseStage })
    {
        right += widths[indexOf (stage)] * (float) getWidth();

        if (event.position.x <= right)
        {
            hoveredStage = stage;
            return;
        }
    }
}

MidiParam& ADSR_GenGraph::getDraggedParam() const
{
    return *std::array { &mod.attackSlope, &mod.decaySlope, &mod.sustain, &mod.releaseSlope }[indexOf (hoveredStage)];
}

void ADSR_GenGraph::mouseDown (const juce::MouseEvent& event)
{
    mouseMove (event); // A touch comes without a move.

    if (hoveredStage != ADSRMod::idleStage)
        valueAtPress = getDraggedParam().getValue();
}

void ADSR_GenGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (hoveredStage == ADSRMod::idleStage)
        return;

    const auto downwards = (float) event.getDistanceFromDragStartY() / pixelsForFullTravel;
    getDraggedParam().updateValue (
        std::clamp (valueAtPress + (hoveredStage == ADSRMod::sustainStage ? -downwards : downwards), 0.0f, 1.0f));
    repaint();
}

//==============================================================================
void addEnvelopeKnobs (juce::Component& parent, std::array<FW_Slider, 4>& knobs, ADSRMod& mod)
{
    auto knob = knobs.begin();

    for (auto* param : { &mod.attack, &mod.decay, &mod.sustain, &mod.release })
    {
        knob->setName (param->getName().substring (0, 1));
        knob->setMidiParam (param);
        parent.addAndMakeVisible (*knob++);
    }
}

ADSR_ControlUI::ADSR_ControlUI (ADSRMod* mod) : graph (mod)
{
    setName ("Envelope");
    setRepaintsOnMouseActivity (true);
    addAndMakeVisible (graph);
    addEnvelopeKnobs (*this, knobs, *mod);
    setSize (150, 200);
}

void ADSR_ControlUI::resized()
{
    const auto isTall = getHeight() > 110;
    graph.setBounds (0, 0, getWidth(), getHeight() * (isTall ? 6 : 8) / 10);

    const auto knobWidth = (float) (getWidth() - 12) / 4;
    const auto top = graph.getBottom() + 4;

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].forceRotary = isTall;
        knobs[i].setBounds ((int) ((float) i * (knobWidth + 4)), top, (int) knobWidth, getHeight() - top - 4);
    }
}
} // namespace tessarel
