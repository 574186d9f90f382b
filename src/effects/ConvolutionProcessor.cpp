#include "effects/ConvolutionProcessor.h"

#include "support/Folders.h"
#include "support/SafePaths.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace tessarel
{
namespace
{
const juce::Identifier fileKey ("file");
constexpr double longestSeconds = 3, crossfadeSeconds = 0.05;
constexpr double lowestFileRate = 1000, highestFileRate = 1e6;
constexpr float silentLevel = 0.0001f;

/** The gain of every impulse for white noise. */
constexpr float normalGain = 0.125f;

juce::AudioBuffer<float> withoutSilentEnds (const juce::AudioBuffer<float>& mono)
{
    auto start = 0, end = mono.getNumSamples();
    const auto isSilentAt = [&] (int index) { return end - start > 1 && std::abs (mono.getSample (0, index)) < silentLevel; };

    while (isSilentAt (start))
        ++start;

    while (isSilentAt (end - 1))
        --end;

    juce::AudioBuffer<float> trimmed (1, end - start);
    trimmed.copyFrom (0, 0, mono, 0, start, end - start);
    return trimmed;
}

juce::AudioBuffer<float> resampled (juce::AudioBuffer<float> mono, double fromRate, double toRate)
{
    if (juce::approximatelyEqual (fromRate, toRate))
        return mono;

    juce::MemoryAudioSource source (mono, false);
    juce::ResamplingAudioSource resampler (&source, false, 1);
    juce::AudioBuffer<float> result (1, int (std::ceil (mono.getNumSamples() * toRate / fromRate)));

    resampler.setResamplingRatio (fromRate / toRate);
    resampler.prepareToPlay (result.getNumSamples(), fromRate);
    resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (result));
    return result;
}

juce::String fromWindowsPath (const juce::String& path)
{
    if (! path.containsChar ('\\'))
        return path;

    const auto separator = juce::File::getSeparatorString();
    const auto local = path.replace ("\\", separator);
    return local.startsWith (juce::String ("C:") + separator) ? local.substring (2) : local;
}
} // namespace

ConvolutionProcessor::ConvolutionProcessor() : InternalPlugin (type)
{
    loadDefaultPreset = false;
    addLink (mixParam);
    initParams();
}

bool ConvolutionProcessor::loadImpulseFromFile (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // By content, since a download's name need not tell its format.
    const std::unique_ptr<juce::AudioFormatReader> reader (file.existsAsFile() ? formats.createReaderFor (file.createInputStream())
                                                                               : nullptr);

    if (reader == nullptr || reader->lengthInSamples < 1
        || ! (reader->sampleRate >= lowestFileRate && reader->sampleRate <= highestFileRate))
        return false;

    // Three seconds at our rate, unless the file's is so low that resampling would multiply them.
    const auto longest = longestSeconds * std::min (sharedData->getSampleRateOrDefault(), 4 * reader->sampleRate);
    const auto length = int (std::min (reader->lengthInSamples, juce::int64 (longest)));
    juce::AudioBuffer<float> samples (1, length);

    if (! reader->read (&samples, 0, length, 0, true, false) || ! std::isfinite (samples.getRMSLevel (0, 0, length)))
        return false;

    loadImpulse (samples, reader->sampleRate, file);
    return true;
}

void ConvolutionProcessor::loadImpulse (const juce::AudioBuffer<float>& samples, double sampleRate, const juce::File& source)
{
    const std::scoped_lock lock (impulseLock);
    impulse = withoutSilentEnds (samples);
    impulseRate = sampleRate;
    impulseFile = source;

    spareEngine = buildEngine();
    spareIsNew = spareEngine != nullptr;
}

juce::File ConvolutionProcessor::getImpulseFile() const
{
    const std::scoped_lock lock (impulseLock);
    return impulseFile;
}

void ConvolutionProcessor::reset()
{
    const std::scoped_lock lock (impulseLock);
    resetIsPending = true;
    impulseFile = juce::File();
}

// Null until there is both an impulse and a rate.
std::unique_ptr<Convolver> ConvolutionProcessor::buildEngine()
{
    if (impulse.getNumSamples() == 0 || getProcessingRate() == 0)
        return nullptr;

    auto taps = resampled (impulse, impulseRate, getProcessingRate());
    const auto numTaps = taps.getNumSamples();

    if (const auto gain = taps.getRMSLevel (0, 0, numTaps) * std::sqrt (float (numTaps)); gain >= silentLevel)
        taps.applyGain (normalGain / gain);

    return std::make_unique<Convolver> (std::span (taps.getReadPointer (0), size_t (numTaps)), getProcessingBlockSize());
}

//==============================================================================
void ConvolutionProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    // How much of the file is used depends on the rate.
    if (! juce::exactlyEqual (std::exchange (preparedSampleRate, sampleRate), sampleRate))
        loadImpulseFromFile (getImpulseFile());

    outgoingCopy.reserve (2, blockSize);
    crossfade.setLength (int (crossfadeSeconds * sampleRate));
    crossfade.jumpTo (1);

    const std::scoped_lock lock (impulseLock);
    engine = buildEngine();
    outgoingEngine = nullptr;
    spareEngine = nullptr;
    spareIsNew = false;
}

void ConvolutionProcessor::takeNewEngine() noexcept
{
    if (const std::unique_lock lock (impulseLock, std::try_to_lock); lock.owns_lock() && std::exchange (spareIsNew, false))
    {
        std::swap (outgoingEngine, engine);
        std::swap (engine, spareEngine);
        crossfade.jumpTo (outgoingEngine != nullptr ? 0 : 1);
    }
}

void ConvolutionProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (crossfade.getCurrent() == 1)
        takeNewEngine();

    if (engine == nullptr || buffer.getNumChannels() != 2)
        return;

    if (resetIsPending.exchange (false))
    {
        engine->reset();
        crossfade.jumpTo (1);
    }

    if (crossfade.getCurrent() == 1)
        return engine->process (buffer);

    auto& outgoing = outgoingCopy.copyFrom (buffer);
    outgoingEngine->process (outgoing);
    engine->process (buffer);
    crossfade.blend (buffer, buffer, outgoing, 1);
}

//==============================================================================
void ConvolutionProcessor::saveScene (juce::ValueTree scene)
{
    if (const auto file = getImpulseFile(); file.existsAsFile())
        scene.setProperty (fileKey, file.getFullPathName(), nullptr);
}

void ConvolutionProcessor::loadScene (juce::ValueTree scene)
{
    const auto path = fromWindowsPath (scene[fileKey]);

    if (juce::File::isAbsolutePath (path))
        loadImpulseFromFile (path);
    else if (path.isNotEmpty())
        loadFromLibrary (path, scene);
}

// By the file's name, then by the preset's, and failing both from the web service.
void ConvolutionProcessor::loadFromLibrary (const juce::String& fileName, const juce::ValueTree& scene)
{
    const auto folder = mediaDirectory().getChildFile ("1").getChildFile (packName);
    const auto presetName = scene["preset_name"].toString();

    for (const auto& name : { fileName, presetName.replaceCharacter (' ', '_') + ".wav" })
        if (loadImpulseFromFile (safeDescendant (folder, name)))
            return;

    if (fileName.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false).isNotEmpty())
        apiAdaptor->downloadAudio (presetName.isNotEmpty() ? presetName : scene["presetName"].toString(), packName);
}

void ConvolutionProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    InternalPlugin::changeListenerCallback (source);

    if (const auto file = std::exchange (newestDownload, std::nullopt))
        loadImpulseFromFile (*file);
}

// Downloads that have finished together arrive newest first.
void ConvolutionProcessor::APIFileReceived (const API_Adaptor::Response& download)
{
    if (! newestDownload)
        newestDownload = download.getDownloadedFile();
}
} // namespace tessarel
