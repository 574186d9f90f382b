#include "effects/EnvFollowerProcessor.h"

namespace tessarel
{
EnvFollowerProcessor::EnvFollowerProcessor() : InternalPlugin (type)
{
    enabledParam.setParamValue (0);

    addParam ({ .name = "Mode", .button = ButtonMode::toggle });
    addParam ({ .name = "Threshold", .range = { -100, -6 }, .units = "dB", .midPoint = -40, .initial = -40 });
    addLink (adsr->attack, "Attack", "A");
    addLink (adsr->decay, "Decay", "D");
    addLink (adsr->sustain, "Sustain", "S");
    addLink (adsr->release, "Release", "R");
    addLink (adsr->attackSlope, "Attack Slope", "A Slope");
    addLink (adsr->releaseSlope, "Release Slope", "R Slope");
    initParams();
}

void EnvFollowerProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (int channel = 0; channel < std::min (buffer.getNumChannels(), int (channelRMS.size())); ++channel)
        channelRMS[size_t (channel)] = buffer.getRMSLevel (channel, 0, buffer.getNumSamples());

    const auto level = std::midpoint (channelRMS[0], channelRMS[1]);
    const auto levelDb = juce::Decibels::gainToDecibels (level);

    if (levelDb > value (threshold))
        adsr->startPlaying (false);
    else if (levelDb < value (threshold))
        adsr->stopPlaying();

    adsr->setMeasureSeconds (sharedData->playHead.getBeatsPerMeasure() * 60 / sharedData->playHead.getBpm());
    levelQueue->write (std::sqrt (level));
    envelopeQueue->write (adsr->getValueAfter (buffer.getNumSamples()));
}
} // namespace tessarel
