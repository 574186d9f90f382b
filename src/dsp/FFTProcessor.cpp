#include "dsp/FFTProcessor.h"

namespace tessarel
{
namespace
{
constexpr double preparedWindowSeconds = 0.1;
}

FFTProcessor::FFTProcessor() : InternalPlugin (type)
{
    loadDefaultPreset = false;
    initParams();
    enabledParam.countChangesIn (&enabledChanges);
}

FFTProcessor::~FFTProcessor()
{
    // The count goes before the parameter does.
    enabledParam.countChangesIn (nullptr);
}

void FFTProcessor::prepareToPlay_internal (double sampleRate, int)
{
    setSize (int (sampleRate * preparedWindowSeconds));

    if (recordHistory)
        historyBuffer.setLength (sharedData->getMeasureLengthSamples());

    isPrepared = true;
}

/** Whether a block is to be taken in: once prepared, only while on. Before the setting, so that a change that comes between the
    two is counted after what is read here.
*/
bool FFTProcessor::isFed() noexcept
{
    if (const auto changes = enabledChanges.load (std::memory_order_acquire); changes != enabledChangesSeen)
    {
        enabledChangesSeen = changes;
        isEnabled = enabledParam.getParamValue() != 0;
    }

    return isEnabled && isPrepared;
}

void FFTProcessor::setSize (int size)
{
    const std::scoped_lock lock (readerLock);

    if (size >= 2 && fftSize.exchange (juce::nextPowerOfTwo (size)) != fftSize)
        sendChangeMessage();
}

void FFTProcessor::setResolution (int size)
{
    setSize (size);

    const std::scoped_lock lock (readerLock);
    getTransform();
}

SpectralTransform& FFTProcessor::getTransform()
{
    if (! transform || transform->getSize() != fftSize)
        transform.emplace (fftSize);

    return *transform;
}

//==============================================================================
void FFTProcessor::analyse (const juce::AudioBuffer<float>& block, juce::uint32 blockTime) noexcept
{
    if (! isFed())
        return;

    lastBlockTime.store (blockTime, std::memory_order_relaxed);
    mainPipe.feed (block, fftSize - 1);

    // The shared transport counts in samples of the processing rate, as the ring does; the host's does not.
    if (recordHistory)
        historyBuffer.write (block, sharedData->playHead.getPositionInfo().getTimeInSamples().orFallback (0));
}

void FFTProcessor::feedReference (const juce::AudioBuffer<float>& reference) noexcept
{
    if (isPrepared)
        referencePipe.feed (reference, fftSize);
}

void FFTProcessor::feedMain (const juce::AudioBuffer<float>& main, juce::uint32 blockTime) noexcept
{
    if (! isPrepared)
        return;

    lastBlockTime.store (blockTime, std::memory_order_relaxed);
    mainPipe.feed (main, fftSize);
}

void FFTProcessor::FFT_DataPipe::feed (const juce::AudioBuffer<float>& block, int maxSamples) noexcept
{
    if (! isOpen)
        return;

    std::array<float, 512> mono;

    for (auto start = std::max (block.getNumSamples() - maxSamples, 0); start < block.getNumSamples(); start += int (mono.size()))
    {
        const auto piece = std::span (mono).first (std::min (mono.size(), size_t (block.getNumSamples() - start)));
        mixToMono (block, start, piece);
        queue.writeTo (piece.data(), int (piece.size()));
    }
}

//==============================================================================
void FFTProcessor::FFT_DataPipe::open (int windowSize)
{
    if (window.size() == size_t (windowSize))
        return;

    window.assign (size_t (windowSize), 0);
    queue.setTotalSize (2 * windowSize);
    isOpen = true;
}

void FFTProcessor::FFT_DataPipe::drain()
{
    // The new samples take the place of the oldest, and are then moved to the end.
    std::rotate (window.begin(), window.begin() + queue.readToArray (window, 0), window.end());
}

const std::vector<float>& FFTProcessor::readBands (FFT_DataPipe& pipe, int numBands, bool logScale)
{
    pipe.open (fftSize);
    pipe.bands.resize (size_t (std::max (numBands, 0)));

    if (pipe.queue.getNumReady() > fftSize / 8)
    {
        pipe.drain();
        spectrum.resize (pipe.window.size());
        getTransform().forward (pipe.window.data(), spectrum, true);
        buildMelSpec (spectrum, pipe.bands, float (getProcessingRate()), logScale);
    }

    return pipe.bands;
}

int FFTProcessor::getNumReadyInQueue()
{
    const std::scoped_lock lock (readerLock);
    mainPipe.open (fftSize);
    return mainPipe.queue.getNumReady();
}

std::vector<float> FFTProcessor::getMelSpectrum (int numBands, bool logScale)
{
    const std::scoped_lock lock (readerLock);
    return readBands (mainPipe, numBands, logScale);
}

std::vector<float> FFTProcessor::getMelDiffSpec (int numBands)
{
    const std::scoped_lock lock (readerLock);

    // A view waits for the main pipe before it asks, so the first time only that one has anything to tell.
    if (! referencePipe.isOpen || referencePipe.window.size() != size_t (fftSize))
    {
        mainPipe.open (fftSize);
        referencePipe.open (fftSize);
        mainPipe.queue.discard (mainPipe.queue.getNumReady());
    }

    auto differences = readBands (mainPipe, numBands, true);
    std::ranges::transform (differences, readBands (referencePipe, numBands, true), differences.begin(),
                            [] (float main, float reference) { return 20 * (main - reference); });
    return differences;
}
} // namespace tessarel
