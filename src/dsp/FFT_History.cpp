#include "dsp/FFT_History.h"

#include "dsp/FFTProcessor.h"

namespace tessarel
{
namespace
{
constexpr int busyPollMs = 2, idlePollMs = 100;
} // namespace

double FFT_History::getProportionOfMeasure (const juce::AudioPlayHead::PositionInfo& position)
{
    if (position.getBpm() == 0.0)
        return 0;

    const auto numerator = position.getTimeSignature() ? position.getTimeSignature()->numerator : 2;
    const auto beats = double (std::clamp (numerator, 2, 20));
    return std::max (std::fmod (position.getPpqPosition().orFallback (0), beats) / beats, 0.0);
}

void FFT_History::visitFrame (int index, const std::function<void (const FFT_Frame&)>& reader) const
{
    const juce::ScopedLock lock (frameLock);
    reader (frames.at (size_t (index)));
}

void FFT_History::run()
{
    while (! threadShouldExit())
    {
        process_frames();

        const auto isFed = juce::Time::getMillisecondCounter() - source.lastBlockTime < idlePollMs;
        wait (isFed && source.sharedData->playHead.isPlaying() ? busyPollMs : idlePollMs);
    }
}

void FFT_History::process_frames()
{
    const auto position = source.sharedData->playHead.getPositionInfo();
    const auto measureSamples = source.sharedData->getMeasureLengthSamples();
    source.historyBuffer.setLength (measureSamples);

    if (! position.getIsPlaying())
    {
        writeIndex = 0;
        source.historyBuffer.clear();
        return;
    }

    const auto target = int (getProportionOfMeasure (position) * numFrames);

    while (writeIndex != target && ! threadShouldExit() && readFrame (writeIndex, measureSamples))
        writeIndex = (writeIndex + 1) % numFrames;
}

bool FFT_History::readFrame (int index, int measureSamples)
{
    const auto size = source.getFFTSize();
    const auto hopSamples = measureSamples / numFrames;
    window.resize (size_t (size));

    if (! source.historyBuffer.read (index * hopSamples, window))
        return false;

    if (! transform || transform->getSize() != size)
        transform.emplace (size);

    const juce::ScopedLock lock (frameLock);
    const auto& previous = frames[size_t ((index + numFrames - 1) % numFrames)];
    auto& frame = frames[size_t (index)];

    frame.set_FFT_Res (window.size());
    frame.timeData = window;
    frame.startProportion = float (index * hopSamples) / float (measureSamples);
    frame.lengthProportion = float (size) / float (measureSamples);

    frame.calculateSpectrum (*transform);
    frame.calculateChangeFrom (previous, hopSamples);
    frame.calculateMelSpectrum (float (source.getProcessingRate()));
    frame.calculateMelChange (previous);
    frame.calculateMFCC (cepstrumTransform);
    return true;
}
} // namespace tessarel
