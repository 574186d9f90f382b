#include "tools/rig/Player.h"

#include "core/InternalPlugin.h"

namespace tessarel
{
namespace
{
bool isEffectWithoutMaster (const juce::AudioProcessor& processor)
{
    const auto* own = dynamic_cast<const InternalPlugin*> (&processor);
    return own != nullptr && ! own->isMasterProcessor();
}
} // namespace

Player::Player (juce::AudioProcessor& toPlay, double sampleRate, int preparedBlockLength, double tempo)
    : bpm (tempo), processor (toPlay), rate (sampleRate), preparedLength (preparedBlockLength),
      isBareEffect (isEffectWithoutMaster (toPlay))
{
    // A bare effect stands where a slot's would, and those run their modulators.
    if (isBareEffect)
        static_cast<InternalPlugin&> (processor).isChainChild = true;

    sharedData->playHead.updateFromDAW (*getPosition());
    processor.setPlayHead (this);
    processor.prepareToPlay (rate, preparedLength);
}

Player::~Player()
{
    processor.setPlayHead (&sharedData->playHead);
}

void Player::process (juce::AudioBuffer<float>& block)
{
    if (isBareEffect)
        sharedData->playHead.updateFromDAW (*getPosition());

    processor.processBlock (block, midi);
    midi.clear();

    if (isPlaying)
    {
        ppq += block.getNumSamples() / rate * bpm / 60;
        timeInSamples += block.getNumSamples();
    }
}

juce::AudioBuffer<float> Player::render (juce::AudioBuffer<float> audio, int blockLength)
{
    const auto step = blockLength > 0 ? blockLength : preparedLength;

    for (int start = 0; start < audio.getNumSamples(); start += step)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                        std::min (step, audio.getNumSamples() - start));
        process (block);
    }

    return audio;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> Player::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setPpqPosition (ppq);
    info.setTimeInSamples (timeInSamples);
    info.setTimeSignature (timeSignature);
    info.setIsPlaying (isPlaying);
    return info;
}
} // namespace tessarel
