#include "effects/CompressorProcessor.h"

#include "support/CircularBuffer.h"

namespace tessarel
{
namespace
{
const juce::Identifier modeKey ("compressorMode"), midCompByKey ("midCompBy"), sideCompByKey ("sideCompBy"),
    useMidSideKey ("useMidSideMode"), detectorParamsType ("sidechainEQ");

constexpr double detectorWindowSeconds = 0.001;
constexpr double lookaheadRingSeconds = 0.5;
constexpr int samplesPerCurvePoint = 20;

/** The signal's arrow, and with the sidechain a second one joining it. */
juce::Path makeSidechainIcon (bool isOn)
{
    juce::Path icon;
    icon.addArrow ({ 10, 0, 10, 20 }, 1, 5, 4);

    if (isOn)
    {
        icon.addLineSegment ({ 22, 0, 22, 6 }, 1);
        icon.addArrow ({ 22, 6, 14, 10 }, 1, 5, 4);
    }

    return icon;
}
} // namespace

CompressorProcessor::CompressorProcessor()
    : InternalPlugin (type, stereoBuses().withInput ("Sidechain", juce::AudioChannelSet::stereo())), DynamicsHistory (100, 1)
{
    namespace Colours = juce::Colours;
    constexpr auto toggle = ButtonMode::toggle;

    addLink (enabledParam);
    addLink (mixParam);
    addParam ({ .name = "PreGain", .displayName = "Pre", .range = { 0, 20 }, .units = "dB" });
    addParam ({ .name = "Threshold", .range = { -60, 0 }, .units = "dB", .initial = -15, .reset = -12 });
    addParam ({ .name = "Ratio", .range = { 0.1f, 1 }, .initial = 0.5 });
    addParam ({ .name = "Attack", .range = { 0.01f, 400 }, .units = "ms", .skew = 0.1, .initial = 1, .reset = 5 });
    addParam ({ .name = "Release", .range = { 0.1f, 5000 }, .units = "ms", .midPoint = 500, .initial = 50, .reset = 100 });
    addParam ({ .name = "Knee", .initial = 0.5, .reset = 0.5 });
    addParam ({ .name = "Lookahead", .range = { 0, maxLookaheadMs }, .units = "ms" });
    addParam ({ .name = "PostGain", .displayName = "Post", .range = { -80, 24 }, .units = "dB", .midPoint = 0, .initial = 0, .reset = 0 });
    addParam ({ .name = "AutoMakeup", .displayName = "Auto", .button = toggle, .colour = Colours::purple });
    addParam ({ .name = "Sidechain", .button = toggle, .icon = makeSidechainIcon (false), .onIcon = makeSidechainIcon (true) });
    addParam ({ .name = "Mid Side Mode", .range = { 0, 4 }, .whole = true });
    addParam ({ .name = "Stereo Link", .range = { 0, 100 }, .units = "%" });
    addParam ({ .name = "AutoRelease", .displayName = "Auto", .button = toggle, .colour = Colours::purple });
    addParam ({ .name = "Use Peak", .displayName = "Peak", .resetPosition = 1, .button = toggle, .colour = Colours::whitesmoke });
    addParam ({ .name = "Soft Clip", .range = { 0, 100 }, .units = "%", .colour = Colours::yellow }).setEnabled (false);
    addParam ({ .name = "Saturation", .range = { 0, 100 }, .units = "%" }).setEnabled (false);
    addParam ({ .name = "TanH Saturation", .range = { 0, 100 }, .units = "%" }).setEnabled (false);
    addLink (sidechainEQ.enabledParam, "Enable EQ");

    param (sidechain).hasAlternativeOff = true;
    sidechainEQ.loadDefaultPreset = false;
    addChangeListener (this);
    initParams();
}

void CompressorProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    sidechainEQ.setPlayHead (newPlayHead);
}

int CompressorProcessor::getLookaheadSamples() const noexcept
{
    return int (std::clamp (value (lookahead), 0.0f, maxLookaheadMs) * getProcessingRate() / 1000);
}

void CompressorProcessor::parameterValueChanged (int, float)
{
    // Before the first prepare there is no rate to turn the lookahead into samples.
    if (sharedData->sampleRate > 0)
        announceChange();
}

void CompressorProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    InternalPlugin::changeListenerCallback (source);

    // Any parameter may be the one that a link or a modulator moved the lookahead through; this reaches the host from the
    // message thread, never from the audio thread that automated it.
    if (source == this)
        setLatencySamples (getLookaheadSamples());
}

//==============================================================================
void CompressorProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    // At the same rate the ring keeps what it holds, so that a host that prepares again loses none of the audio in flight.
    // It holds at least a block past the longest lookahead, for a host that prepares for more than half a second.
    const auto ringSamples = std::max (int (lookaheadRingSeconds * sampleRate), blockSize + int (maxLookaheadMs * sampleRate / 1000));

    if (lookaheadBuffer.getNumSamples() != ringSamples)
    {
        lookaheadBuffer.setSize (2, ringSamples);
        clearEveryPage (lookaheadBuffer);
        lookaheadWritePos %= ringSamples;
    }

    detectorBuffer.setSize (2, blockSize);
    envelopes.setSize (2, blockSize);
    gainArrays.setSize (2, blockSize);
    chunkLevels.reserve ((size_t) (blockSize + chunkSamples - 1) / chunkSamples);
    delayedInput.reserve (maxBlockChannels, blockSize);

    for (auto& follower : followers)
        follower.levelDetector.setWinSize (int (sampleRate * detectorWindowSeconds));

    sidechainEQ.prepareToPlay (sampleRate, blockSize);
    outputGain.prepare (sampleRate);
    prepareHistory (sampleRate);
    setLatencySamples (getLookaheadSamples());
}

void CompressorProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! isOn (enabled))
        return;

    const auto numSamples = buffer.getNumSamples();
    const auto firstSourceChannel = isOn (sidechain) && buffer.getNumChannels() > 2 ? 2 : 0;
    const auto isMidSide = useMidSideMode.load(), makesUp = isOn (autoMakeup);
    const auto inputRMS = makesUp ? buffer.getRMSLevel (firstSourceChannel, 0, numSamples) : 0.0f;

    // JUCE's gain would multiply every sample by a gain of exactly 1 too.
    if (const auto preGainFactor = preGainLevel.fromDb (value (preGain)); ! juce::exactlyEqual (preGainFactor, 1.0f))
        buffer.applyGain (preGainFactor);

    const auto* const* channels = buffer.getArrayOfReadPointers();
    const auto lastSourceChannel = std::min (firstSourceChannel + 1, buffer.getNumChannels() - 1);
    buildDetectorSignal (channels[firstSourceChannel], channels[lastSourceChannel], numSamples, isMidSide);

    if (isOn (enableEQ))
        sidechainEQ.processBlock (detectorBuffer, midi);

    const auto isPlaying = sharedData->playHead.isPlaying();
    calculateGainArray (isMidSide, isPlaying);
    delayByLookahead (buffer);

    // Only the level history reads the input as it was before the gains.
    const auto* input = isPlaying ? &delayedInput.copyFrom (buffer) : nullptr;
    applyGains (buffer, isMidSide);

    if (input != nullptr)
        recordLevels (*input, buffer);

    if (makesUp)
        outputGain.makeUpFor (inputRMS, buffer.getRMSLevel (firstSourceChannel, 0, numSamples));
    else
        outputGain.setTargetDb (value (postGain));

    outputGain.applyTo (buffer);

    if (auditionSidechain)
        for (int channel = 0; channel < std::min (2, buffer.getNumChannels()); ++channel)
            buffer.copyFrom (channel, 0, detectorBuffer, channel, 0, numSamples);
}

/** Mid and side, or left and right narrowed by the stereo link. A mono source is its own right channel. */
void CompressorProcessor::buildDetectorSignal (const float* left, const float* right, int numSamples, bool isMidSide) noexcept
{
    detectorBuffer.setSize (2, numSamples, false, false, true);

    const auto width = 1 - value (stereoLink) / 100;
    auto *first = detectorBuffer.getWritePointer (0), *second = detectorBuffer.getWritePointer (1);

    const auto sideInFirst = isMidSide ? 0 : -width, midInSecond = isMidSide ? 0.0f : 1.0f, sideInSecond = isMidSide ? 1 : width;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto mid = 0.5f * (left[i] + right[i]), side = 0.5f * (right[i] - left[i]);
        first[i] = mid + sideInFirst * side;
        second[i] = midInSecond * mid + sideInSecond * side;
    }
}

void CompressorProcessor::delayByLookahead (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto length = lookaheadBuffer.getNumSamples();

    const auto delaySamples = getLookaheadSamples();
    copyAcrossRing (buffer, lookaheadWritePos, ToRing::write);

    // Without a delay, what would come back is what was just written.
    if (delaySamples > 0 || buffer.getNumSamples() > length)
        copyAcrossRing (buffer, (lookaheadWritePos + length - delaySamples) % length, ToRing::read);

    // A division costs more than the rest of this for a short block, and the ring holds more than a block.
    if ((lookaheadWritePos += buffer.getNumSamples()) >= length)
        lookaheadWritePos %= length;
}

/** The first two channels of the block into the ring from `ringIndex` on, or out of it, wrapping as often as the block asks. */
void CompressorProcessor::copyAcrossRing (juce::AudioBuffer<float>& block, int ringIndex, ToRing direction) noexcept
{
    const auto length = lookaheadBuffer.getNumSamples();
    const auto numChannels = std::min (lookaheadBuffer.getNumChannels(), block.getNumChannels());
    const auto copy = [] (float* destination, const float* source, int count)
    { juce::FloatVectorOperations::copy (destination, source, count); };

    if (length == 0)
        return;

    if (ringIndex >= length)
        ringIndex %= length;

    for (int done = 0; done < block.getNumSamples(); ringIndex = 0)
    {
        const auto stretch = std::min (block.getNumSamples() - done, length - ringIndex);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            if (direction == ToRing::write)
                copy (lookaheadBuffer.getWritePointer (channel, ringIndex), block.getReadPointer (channel, done), stretch);
            else
                copy (block.getWritePointer (channel, done), lookaheadBuffer.getReadPointer (channel, ringIndex), stretch);
        }

        done += stretch;
    }
}

void CompressorProcessor::applyGains (juce::AudioBuffer<float>& buffer, bool isMidSide) const noexcept
{
    const auto numSamples = buffer.getNumSamples();

    if (! isMidSide)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), gainArrays.getReadPointer (channel % 2), numSamples);

        return;
    }

    const auto getGains = [this] (int detector)
    { return detector == midDetector || detector == sideDetector ? gainArrays.getReadPointer (detector) : nullptr; };
    const auto *midGains = getGains (midCompBy), *sideGains = getGains (sideCompBy);
    auto *left = buffer.getWritePointer (0), *right = buffer.getWritePointer (std::min (1, buffer.getNumChannels() - 1));

    for (int i = 0; i < numSamples; ++i)
    {
        const auto mid = 0.5f * (left[i] + right[i]) * (midGains != nullptr ? midGains[i] : 1);
        const auto side = 0.5f * (right[i] - left[i]) * (sideGains != nullptr ? sideGains[i] : 1);
        left[i] = mid - side;
        right[i] = mid + side;
    }
}

//==============================================================================
/** What the gain computer reads once per block. */
struct CompressorProcessor::FollowerSettings
{
    double sampleRate, attackCoefficient, releaseCoefficient;
    bool usesPeak, releasesAutomatically, attacksDownwards;
    float historyPeriodSamples;
    bool isPlaying;
};

/** Turns each channel of the detector signal into a gain per sample. */
void CompressorProcessor::calculateGainArray (bool isMidSide, bool isPlaying) noexcept
{
    const auto law = getGainLaw();
    const auto numSamples = detectorBuffer.getNumSamples();
    const auto sampleRate = getProcessingRate();

    FollowerSettings settings { .sampleRate = sampleRate,
                                .attackCoefficient = attackCoefficient.get (value (attack), sampleRate),
                                .releaseCoefficient = releaseCoefficient.get (value (release), sampleRate),
                                .usesPeak = isOn (usePeak),
                                .releasesAutomatically = isOn (autoRelease),
                                .attacksDownwards = law.actsBelowThreshold(),
                                .historyPeriodSamples = getHistoryPeriodSamples(),
                                .isPlaying = isPlaying };

    envelopes.setSize (2, numSamples, false, false, true);
    gainArrays.setSize (2, numSamples, false, false, true);
    measureChunks (isMidSide ? 0 : value (stereoLink) / 100, settings.usesPeak || settings.releasesAutomatically);

    follow (settings);
    computeGains (0, 0, numSamples, law);

    // The history's figures wait on one another from one sample to the next; the second channel's gains fill those waits.
    for (int chunk = 0, start = 0; start < numSamples; ++chunk, start += chunkSamples)
    {
        const auto length = std::min (chunkSamples, numSamples - start);
        computeGains (1, start, length, law);
        recordChunk (chunkLevels[(size_t) chunk][0].get (settings.usesPeak), { envelopes.getReadPointer (0, start), (size_t) length },
                     { gainArrays.getReadPointer (0, start), (size_t) length }, settings);
    }
}

/** Turns a stretch of a channel's envelope into gains. */
void CompressorProcessor::computeGains (int channel, int start, int length, const CompressorGainLaw& law) noexcept
{
    const std::span envelope (envelopes.getReadPointer (channel, start), (size_t) length);
    const std::span gains (gainArrays.getWritePointer (channel, start), (size_t) length);

    fastGainsToDb (envelope, gains);
    std::ranges::transform (gains, gains.begin(), [law] (float levelDb) { return -law.getGainChangeDb (levelDb); });
    fastDbToGains (gains);
}

/** Feeds both level detectors the detector signal side by side, and notes their levels at the end of each chunk: their peaks
    only when asked, since nothing else reads them.
*/
void CompressorProcessor::measureChunks (float link, bool needsPeaks) noexcept
{
    const auto numSamples = detectorBuffer.getNumSamples();
    const auto* const* detector = detectorBuffer.getArrayOfReadPointers();
    const std::array levelDetectors { &followers[0].levelDetector, &followers[1].levelDetector };

    chunkLevels.resize ((size_t) (numSamples + chunkSamples - 1) / chunkSamples);

    for (int start = 0; auto& levels : chunkLevels)
    {
        const auto length = std::min (chunkSamples, numSamples - start);
        std::array<std::array<float, chunkSamples>, 2> linked;
        std::array<const float*, 2> inputs { detector[0] + start, detector[1] + start };

        // Without a link each detector hears its own channel as it is.
        if (link > 0)
        {
            for (size_t channel = 0; channel < linked.size(); ++channel)
            {
                for (int i = 0; i < length; ++i)
                    linked[channel][(size_t) i] =
                        (1 - link) * inputs[channel][i] + link * std::max (std::abs (inputs[0][i]), std::abs (inputs[1][i]));
            }

            inputs = { linked[0].data(), linked[1].data() };
        }

        RunningRMS::addSamplesSideBySide (levelDetectors, inputs, length);

        for (size_t channel = 0; channel < levels.size(); ++channel)
            levels[channel] = { .rms = levelDetectors[channel]->getCurrentRMS(),
                                .peak = needsPeaks ? levelDetectors[channel]->getCurrentPeak() : 0.0f };

        start += length;
    }
}

/** Writes both channels' envelopes, each heading for its chunks' levels in turn. The two run side by side, so that neither waits
    for the other's multiplications.
*/
void CompressorProcessor::follow (FollowerSettings& settings) noexcept
{
    const auto numSamples = (size_t) envelopes.getNumSamples();

    // An automatic release replaces the release for what follows, the other channel's chunks included, until another chunk
    // replaces it.
    for (size_t channel = 0; channel < followers.size(); ++channel)
    {
        for (auto& levels : chunkLevels)
        {
            auto& [rms, peak, releaseCoefficient] = levels[channel];

            if (settings.releasesAutomatically && rms > 0)
                settings.releaseCoefficient = getAutoReleaseCoefficient (peak, rms, settings.sampleRate);

            releaseCoefficient = settings.releaseCoefficient;
        }
    }

    for (size_t chunk = 0, start = 0; start < numSamples; ++chunk, start += chunkSamples)
    {
        const auto length = std::min ((size_t) chunkSamples, numSamples - start);
        std::array<double, 2> levels, distances, coefficients;
        std::array<float*, 2> outputs;

        // An envelope never crosses the level it is heading for, so one choice holds for the whole chunk.
        for (size_t channel = 0; channel < followers.size(); ++channel)
        {
            const auto& chunkLevel = chunkLevels[chunk][channel];
            levels[channel] = chunkLevel.get (settings.usesPeak);
            distances[channel] = followers[channel].envelope - levels[channel];
            coefficients[channel] =
                (distances[channel] > 0) == settings.attacksDownwards ? settings.attackCoefficient : chunkLevel.releaseCoefficient;
            outputs[channel] = envelopes.getWritePointer ((int) channel, (int) start);
        }

        for (size_t i = 0; i < length; ++i)
            for (size_t channel = 0; channel < followers.size(); ++channel)
                outputs[channel][i] = float (levels[channel] + (distances[channel] *= coefficients[channel]));

        for (size_t channel = 0; channel < followers.size(); ++channel)
            followers[channel].envelope = levels[channel] + distances[channel];
    }
}

void CompressorProcessor::recordChunk (float level, std::span<const float> envelopes, std::span<const float> gains,
                                       const FollowerSettings& settings) noexcept
{
    const auto share = 1 / settings.historyPeriodSamples;
    const auto period = int (settings.historyPeriodSamples);

    // Copies that the queues' writes cannot reach, so that they stay in registers from one sample to the next.
    auto shownLevel = historyLevel, shownGain = historyGain;
    auto counter = historyCounter;

    for (size_t i = 0; i < gains.size(); ++i)
    {
        // Peaks of the level and dips of the gain show at once, and recover over a period.
        shownLevel = level > shownLevel ? envelopes[i] : (1 - share) * shownLevel + share * level;
        shownGain = std::min (gains[i], (1 - share) * shownGain + share * gains[i]);

        if (++counter >= period)
            counter = 0;

        if (counter == 0 && settings.isPlaying)
            recordGain (shownGain);

        if (counter % samplesPerCurvePoint == 0)
        {
            levelQueue->write (shownLevel);
            outputQueue->write (gains[i] * envelopes[i]);
        }
    }

    historyLevel = shownLevel;
    historyGain = shownGain;
    historyCounter = counter;
}

//==============================================================================
void CompressorProcessor::saveScene (juce::ValueTree node)
{
    node.setProperty (modeKey, int (compressorMode.load()), nullptr);
    node.setProperty (midCompByKey, midCompBy.load(), nullptr);
    node.setProperty (sideCompByKey, sideCompBy.load(), nullptr);
    node.setProperty (useMidSideKey, useMidSideMode.load(), nullptr);

    sidechainEQ.saveScene (node);
    sidechainEQ.saveParams (node.getOrCreateChildWithName (detectorParamsType, nullptr));
}

void CompressorProcessor::loadScene (juce::ValueTree node)
{
    compressorMode = CompressorMode (int (node[modeKey]));
    midCompBy = int (node[midCompByKey]);
    sideCompBy = int (node[sideCompByKey]);
    useMidSideMode = bool (node[useMidSideKey]);

    const auto detectorParams = node.getChildWithName (detectorParamsType);
    sidechainEQ.loadParams (detectorParams);
    sidechainEQ.loadScene (node, detectorParams);
}
} // namespace tessarel
