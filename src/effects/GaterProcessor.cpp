#include "effects/GaterProcessor.h"

namespace tessarel
{
namespace
{
constexpr auto stepsPerQuarterNote = 4;
}

GaterProcessor::GaterProcessor() : InternalPlugin (type)
{
    addLink (envelope.attack, "Attack");
    addLink (envelope.release, "Release");
    envelope.hasDecayStage = false;
    initParams();
}

void GaterProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    mixParam.updateValue (1);
    envelope.setMeasureSeconds (sharedData->playHead.getModTransport().getMeasureSeconds());

    // The steps of a pre-roll are negative, and so never fire.
    const auto quarterNotes = sharedData->playHead.getPositionInfo().getPpqPosition().orFallback (0.0);
    const auto step = int (std::fmod (stepsPerQuarterNote * quarterNotes, ProbabilitySequencer::numSteps));

    if (step != std::exchange (lastStep, step))
        sequencer.roll (step) ? envelope.startPlaying() : envelope.stopPlaying();

    gateNode.volumeParam.updateValue (envelope.getValueAfter (buffer.getNumSamples()));
    gateNode.processAudio (buffer);
}
} // namespace tessarel
