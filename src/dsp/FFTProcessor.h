#pragma once

#include "core/InternalPlugin.h"
#include "dsp/MeasureRing.h"
#include "dsp/SpectralTransform.h"

namespace tessarel
{
/** The spectrum analyser that effects embed. It never changes the audio.

    The audio thread feeds it; views read it from any other thread, and the size may change under both. It queues nothing and
    holds no transform until a view first asks, so that first answer is empty.

    A spectral effect may use it as its transform instead: it calls setResolution() when it is prepared, and calculateFFT() and
    inverseFFT() on its audio thread. No view may read such an analyser.
*/
class FFTProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 12;

    FFTProcessor();
    ~FFTProcessor() override;

    const juce::String getName() const override { return "FFT Processor"; }

    //==============================================================================
    /** Rounds up to a power of two, and sends a change message if that is a new size. Sizes below 2 are ignored.
        Preparing overrides the size with a tenth of a second's worth. Not on the audio thread.
    */
    void setResolution (int size);
    void setResMs (float milliseconds) { setResolution (int (milliseconds / 1000 * getProcessingRate())); }
    int getFFTSize() const noexcept { return fftSize; }

    //==============================================================================
    /** Audio thread. What processBlock() does, without the cost of the processing frame. The stamp is the millisecond counter as
        the host's block found it, read once for all the analysers in it (see InternalPlugin::getBlockTime()).
    */
    void analyse (const juce::AudioBuffer<float>&, juce::uint32 blockTime = getBlockTime()) noexcept;

    /** Audio thread. Feeds getMelDiffSpec(). */
    void process_difference (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& main,
                             juce::uint32 blockTime = getBlockTime()) noexcept
    {
        feedReference (reference);
        feedMain (main, blockTime);
    }

    /** process_difference() in its two halves, for an owner that would otherwise keep a copy of the reference until the main
        signal is ready. The reference comes first.
    */
    void feedReference (const juce::AudioBuffer<float>& reference) noexcept;
    void feedMain (const juce::AudioBuffer<float>& main, juce::uint32 blockTime) noexcept;

    /** The millisecond counter when a block was last fed. Stored with no ordering, since nothing else is read by it: a locked
        store costs more than the rest of a feed that no view reads.
    */
    alignas (64) std::atomic<juce::uint32> lastBlockTime { 0 };

private:
    // Beside the stamp, which is all that most feeds do: whether the analyser is prepared and on, which it would otherwise find
    // in the frame's lines and the parameter's. "Enabled" is read again only once its count of changes has moved.
    std::atomic<bool> isPrepared { false };
    bool isEnabled = false;
    std::atomic<std::uint32_t> enabledChanges { 0 };
    std::uint32_t enabledChangesSeen = ~std::uint32_t {};

    bool isFed() noexcept;

public:
    /** Set before preparing. Every block then also goes into the ring, at the transport's place in the measure. */
    std::atomic<bool> recordHistory { false };
    MeasureRing historyBuffer;

    //==============================================================================
    int getNumReadyInQueue();

    /** The mel bands of the latest audio; the previous ones again until more than an eighth of a window is new. */
    std::vector<float> getMelSpectrum (int numBands, bool logScale);

    /** By how many dB each band of the main signal exceeds the reference. */
    std::vector<float> getMelDiffSpec (int numBands);

    //==============================================================================
    /** After setResolution(). Each span and each run of samples has getFFTSize() entries. */
    void calculateFFT (const float* source, Spectrum result, bool applyWindow) noexcept
    {
        transform->forward (source, result, applyWindow);
    }
    void inverseFFT (float* destination, ConstSpectrum source) noexcept { transform->inverse (source, destination); }
    void inverseFFTPair (float* first, float* second, ConstSpectrum firstSource, ConstSpectrum secondSource,
                         bool applyWindow = false) noexcept
    {
        transform->inversePair (firstSource, secondSource, first, second, applyWindow);
    }
    std::span<const float> getWindow() const noexcept { return transform->getWindow(); }

private:
    /** Carries the mono mix of a signal from the audio thread to the readers. */
    struct FFT_DataPipe
    {
        /** Audio thread. Offers at most the newest `maxSamples`. */
        void feed (const juce::AudioBuffer<float>&, int maxSamples) noexcept;

        /** Starts the flow, or starts it afresh if the size is new. */
        void open (int windowSize);

        /** Brings `window` up to date. */
        void drain();

        std::atomic<bool> isOpen { false };
        LockFreeQueue queue { 2 };
        std::vector<float> window; // The latest samples, oldest first.
        std::vector<float> bands;
    };

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { analyse (buffer); }

    void setSize (int size);
    SpectralTransform& getTransform();
    const std::vector<float>& readBands (FFT_DataPipe&, int numBands, bool logScale);

    std::atomic<int> fftSize { 2048 };
    FFT_DataPipe mainPipe, referencePipe;

    std::mutex readerLock;
    std::optional<SpectralTransform> transform;
    std::vector<std::complex<float>> spectrum;
};
} // namespace tessarel
