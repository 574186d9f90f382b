#include "effects/DelayProcessor.h"

#include "dsp/StereoBlocks.h"
#include "mods/Timing.h"
#include "support/GainRamps.h"

namespace tessarel
{
namespace
{
constexpr float quietestDb = -80, levelSkew = 3, wetResetPosition = 0.7f;
constexpr float quietestLineGain = 0.00001f;
constexpr juce::uint32 longestGapMs = 500;

juce::Identifier filterNodeType (int line)
{
    return "filter" + juce::String (line);
}

/** -3 dB at the centre, and -24 dB from the far side. The distance is 0..2. */
float panGain (float distance) noexcept
{
    return juce::Decibels::decibelsToGain (-3 * distance * distance * distance);
}
} // namespace

DelayProcessor::DelayProcessor() : InternalPlugin (type)
{
    addLink (enabledParam);
    addParam ({ .name = "Wet", .range = { quietestDb, 0 }, .units = "dB", .skew = levelSkew, .resetPosition = wetResetPosition });
    addParam ({ .name = "Dry", .range = { quietestDb, 0 }, .units = "dB", .skew = levelSkew, .resetPosition = 1 });

    for (int line = 0; line < numLines; ++line)
        addLine (line);

    lineParam (0, LineParam::time).setParamValue (0.5f);
    lineParam (0, LineParam::freq).setParamValue (3000);
    lineParam (1, LineParam::time).setParamValue (0.25f);
    lineParam (1, LineParam::freq).setParamValue (18000);
    lineParam (1, LineParam::res).updateValue (0.2f);
    initParams();
}

void DelayProcessor::addLine (int line)
{
    const auto named = [line] (const char* prefix) { return prefix + (" " + juce::String (line + 1)); };

    addParam ({ .name = named ("Gain"),
                .displayName = named ("Mix"),
                .range = { quietestDb, 0 },
                .units = "dB",
                .midPoint = -12,
                .initialPosition = 0.875,
                .reset = -6 });
    addParam ({ .name = named ("Feedback"), .range = { 0, 97 }, .units = "%", .initial = 0.5 });
    addParam ({ .name = named ("Time"),
                .range = { 1.0f / 64, 1 },
                .beatRange = { { 1.0f / 64, 4, 0, 0.24465054f } },
                .beat = BeatQuantizations::common,
                .reset = 0.25 });
    addParam ({ .name = named ("Offset"), .beatRange = { { 1.0f / 64, 4 } }, .beat = BeatQuantizations::common });
    addParam ({ .name = named ("Pan"), .range = { -100, 100 }, .units = "%", .reset = 0 });

    auto& filter = getFilter (line);
    filter.loadDefaultPreset = false;
    filter.setFilterType (FilterType::bandPass);
    filter.addChangeListener (this);

    auto& sweep = addLink (filter.param (FlowFilterProcessor::freq), named ("Sweep"), named ("Freq"));
    addLink (filter.param (FlowFilterProcessor::res), named ("Res"), named ("Res")).setParamValue (0.5f);
    addLink (filter.param (FlowFilterProcessor::drive), named ("Filter Gain"), named ("Gain")).setParamValue (0.5f);
    addLink (filter.param (FlowFilterProcessor::slope), named ("Filter Shape"), named ("Shape")).updateValue (0);

    // Stored sounds rely on the depth that the second link adds.
    const auto lfo = getOrCreateModFor (AutoMod::lfoMod, sweep);
    lfo->builtIn = true;
    lfo->addModLink (sweep, 0.5f);
}

void DelayProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    for (auto& line : lines)
        line.filter.setPlayHead (newPlayHead);
}

void DelayProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    InternalPlugin::changeListenerCallback (source);
    sendChangeMessage();
}

//==============================================================================
void DelayProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    for (auto& line : lines)
        line.prepare (sampleRate, blockSize);
}

void DelayProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto block = mainChannels (buffer);

    if (hasHostPaused())
        std::ranges::for_each (lines, &DelayLine::clear);

    for (auto& line : lines)
        line.write (block);

    const auto dryGain = dryLevel.fromDb (value (dry));
    applyGainRamp (block, 0, block.getNumSamples(), std::exchange (previousDryGain, dryGain), dryGain);

    addEchoes (block, midi);
}

void DelayProcessor::addEchoes (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept
{
    const auto wetGain = wetLevel.fromDb (value (wet));
    const Timebase timebase { sharedData->playHead.getModTransport().getMeasureSeconds(), getProcessingRate() };
    std::array<std::optional<DelayLine::Settings>, numLines> settings;

    for (int line = 0; line < numLines; ++line)
        if (auto& lineSettings = settings[size_t (line)] = getSettings (line, wetGain, timebase))
            lines[size_t (line)].readEchoes (block.getNumSamples(), *lineSettings);

    // Side by side, the two filters cost little more than one.
    static_assert (numLines == 2);

    if (settings[0] && settings[1])
        lines[0].filter.processBlockBeside (lines[1].filter, lines[0].getEchoes(), lines[1].getEchoes(), midi);
    else
        for (size_t line = 0; line < lines.size(); ++line)
            if (settings[line])
                lines[line].filter.processBlock (lines[line].getEchoes(), midi);

    for (size_t line = 0; line < lines.size(); ++line)
        if (settings[line])
            lines[line].addEchoesTo (block, *settings[line]);
}

bool DelayProcessor::hasHostPaused() noexcept
{
    const auto now = clock();
    const auto gapMs = now - std::exchange (lastBlockTime, now).value_or (now);
    const auto* master = masterProcessor.get();

    return gapMs > longestGapMs && ! isNonRealtime() && ! (master != nullptr && master->isNonRealtime());
}

// Off the beat grid the two times have no units, but still count measures. On it they are in "meas", and need no look at their units.
double DelayProcessor::Timebase::toSamples (const MidiParam& duration) const noexcept
{
    const auto seconds = duration.getQuantizeType() == QuantizeType::beat ? toSeconds (duration, measureSeconds)
                         : duration.hasUnits ("sec")                      ? duration.getParamValue()
                         : duration.hasUnits ("")                         ? duration.getParamValue() * measureSeconds
                                                                          : toSeconds (duration, measureSeconds);
    return seconds * sampleRate;
}

const std::array<float, 2>& DelayProcessor::HeldPan::fromPercent (float panPercent) noexcept
{
    if (! juce::exactlyEqual (panPercent, heldPercent))
    {
        heldPercent = panPercent;
        const auto pan = panPercent / 100;
        gains = { panGain (1 + pan), panGain (1 - pan) };
    }

    return gains;
}

std::optional<DelayLine::Settings> DelayProcessor::getSettings (int line, float wetGain, const Timebase& timebase) noexcept
{
    const auto lineParams = getParams().subspan (size_t (paramIndex (line, LineParam::level)), paramsPerLine);
    const auto valueOf = [&lineParams] (LineParam which) { return lineParams[size_t (which)]->getParamValue(); };
    const auto lineGain = wetGain * lineLevels[size_t (line)].fromDb (valueOf (LineParam::level));

    if (lineGain < quietestLineGain)
        return {};

    // Stored presets rely on the second application of "Wet".
    const auto gain = lineGain * wetGain;
    const auto& [leftPan, rightPan] = linePans[size_t (line)].fromPercent (valueOf (LineParam::pan));

    return DelayLine::Settings { .delaySamples = timebase.toSamples (*lineParams[size_t (LineParam::time)]),
                                 .offsetSamples = timebase.toSamples (*lineParams[size_t (LineParam::offset)]),
                                 .feedback = valueOf (LineParam::feedback) / 100,
                                 .leftGain = gain * leftPan,
                                 .rightGain = gain * rightPan };
}

//==============================================================================
void DelayProcessor::saveScene (juce::ValueTree node)
{
    for (int line = 0; line < numLines; ++line)
        getFilter (line).saveToTree (node.getOrCreateChildWithName (filterNodeType (line), nullptr));
}

void DelayProcessor::loadScene (juce::ValueTree node)
{
    migrateLevels (node);
    mixParam.updateValue (1);

    for (int line = 0; line < numLines; ++line)
        loadLine (line, node);
}

// The first version had one "Mix", and the next kept its two levels as 0..1.
void DelayProcessor::migrateLevels (const juce::ValueTree& node)
{
    if (const auto oldMix = node.getChildWithName ("Mix"); oldMix.isValid())
        param (wet).updateValue (float (oldMix["value"]) / 100);

    if (param (wet).getCurrentRange().getStart() != 0)
        return;

    for (auto* level : { &param (wet), &param (dry) })
    {
        level->setMaxRange (quietestDb, 0);
        level->setUnits ("dB");
        level->setSkewFactor (levelSkew);
        level->setDefaultValue (wetResetPosition, true);
    }
}

void DelayProcessor::loadLine (int line, const juce::ValueTree& node)
{
    auto &freq = lineParam (line, LineParam::freq), &res = lineParam (line, LineParam::res);

    res.setRange (res.getMaxRange().getStart(), res.getMaxRange().getEnd());
    freq.setRange (20, 20000);
    freq.setDefaultValue (0.5f, true);

    if (! node.getChildWithName (freq.getIdentifier()).isValid())
        freq.setParamValue (8000.1f);

    // Last, so that what the filter has saved wins.
    const auto filterNode = node.getChildWithName (filterNodeType (line));
    getFilter (line).loadFromTree (filterNode.isValid() ? filterNode : node);
    getFilter (line).enabledParam.setParamValue (1);
    lines[size_t (line)].fadeInAgain();
}
} // namespace tessarel
