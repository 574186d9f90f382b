#include "dsp/filters/CreativeFilter.h"

#include "dsp/filters/BiquadFilter.h"
#include "dsp/filters/CascadedSVF.h"
#include "dsp/filters/CombFilters.h"
#include "dsp/filters/FormantFilter.h"
#include "dsp/filters/Korg35Filter.h"
#include "dsp/filters/LadderFilters.h"
#include "dsp/filters/MirrorFilters.h"
#include "dsp/filters/MorphFilters.h"
#include "dsp/filters/MultiPeakFilter.h"
#include "dsp/filters/OberheimFilter.h"
#include "dsp/filters/SallenKeyFilter.h"
#include "dsp/filters/StageChain.h"
#include "dsp/filters/UnifiedSVF.h"

namespace tessarel
{

namespace
{
constexpr double fadeSeconds = 0.01;

// For cutoff, resonance, drive and order: how long each takes to arrive, and how far it moves before the models hear of it.
constexpr std::array rampSeconds { 0.005, 0.005, 0.05, 0.05 };
constexpr std::array pushThresholds { 1.0f, 0.01f, 0.01f, 0.01f };
} // namespace

struct CreativeFilter::StereoModel
{
    explicit StereoModel (FilterTopologyType topologyToBuild)
        : topology (topologyToBuild), channels { createTopology (topology), createTopology (topology) }, cascades {
              channels[0]->asCleanSVF(), channels[1]->asCleanSVF()
          }
    {
        channels[1]->channelPosition = 1;
    }

    /** Calls a member function of both channels' models. */
    template <typename Function, typename... Args>
    void both (Function function, const Args&... args)
    {
        for (auto& model : channels)
            std::invoke (function, *model, args...);
    }

    void setFilterParams (const Values& values)
    {
        both (&FilterTopology::setFilterParams, values[cutoff], values[resonance], values[drive], values[order]);
    }

    const FilterTopologyType topology;
    const std::array<std::unique_ptr<FilterTopology>, 2> channels;
    const std::array<CleanSVF*, 2> cascades; // the channels as clean cascades, which a block may ask for; or null
    StereoModel* nextRetired = nullptr;
};

std::unique_ptr<FilterTopology> CreativeFilter::createTopology (FilterTopologyType topologyToBuild)
{
    using enum FilterTopologyType;

    switch (topologyToBuild)
    {
        case cleanSVF: break;
        case saturatedSVF: return std::make_unique<SaturatedSVF>();
        case saturatedStageSVF: return std::make_unique<SaturatedStageSVF>();
        case unifiedSVF: return std::make_unique<UnifiedSVF>();
        case oberheim: return std::make_unique<OberheimFilter>();
        case korg35: return std::make_unique<Korg35Filter>();
        case biquad: return std::make_unique<BiquadFilter>();
        case sallenKey: return std::make_unique<SallenKeyFilter>();
        case multiPeak: return std::make_unique<MultiPeakFilter>();
        case combResonator: return std::make_unique<CombResonator>();
        case advancedComb: return std::make_unique<AdvancedComb>();
        case ladder: return std::make_unique<LadderFilter>();
        case modernLadder: return std::make_unique<ModernLadderFilter>();
        case linearSVF: return std::make_unique<LinearSVF>();
        case metamorph: return std::make_unique<MetamorphFilter>();
        case formant: return std::make_unique<FormantFilter>();
        case mirrorSVF: return std::make_unique<MirrorSVF>();
        case skewedMirror: return std::make_unique<SkewedMirror>();
        case morph: return std::make_unique<MorphFilter>();
    }

    return std::make_unique<CleanSVF>();
}

//==============================================================================
CreativeFilter::CreativeFilter() : current (std::make_unique<StereoModel> (defaultFilterTopology))
{
    cascades = current->cascades;
    prepare (spec);
}

CreativeFilter::~CreativeFilter()
{
    delete pending.load();
    freeRetiredModels();
}

void CreativeFilter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    const std::scoped_lock lock (controlLock);

    spec = newSpec;
    takeRequests();
    outgoing.reset();
    freeRetiredModels();

    for (size_t i = 0; i < ramps.size(); ++i)
        ramps[i].reset (spec.sampleRate, rampSeconds[i]);

    fadeStep = float (1 / (fadeSeconds * spec.sampleRate));
    current->both (&FilterTopology::prepare, spec);
    settleModels();
    responseDirty = true;
}

void CreativeFilter::setTopology (FilterTopologyType newTopology)
{
    const std::scoped_lock lock (controlLock);

    if (int (newTopology) >= numFilterTopologies || newTopology == topology)
        return;

    auto model = std::make_unique<StereoModel> (newTopology);
    model->both (&FilterTopology::prepare, spec);

    topology = newTopology;
    delete pending.exchange (model.release());
    freeRetiredModels();
    responseDirty = true;
}

void CreativeFilter::setFilterType (FilterType newType) noexcept
{
    filterType = newType;
    typePending = true;
    responseDirty = true;
}

bool CreativeFilter::setNewTarget (Param param, float value) noexcept
{
    if (! std::isfinite (value))
        return false;

    targets[param] = value;
    targetChanges.fetch_add (1, std::memory_order_release);
    targetsPending = true;
    responseDirty = true;
    return true;
}

CreativeFilter::Values CreativeFilter::getTargets() const noexcept
{
    return { targets[cutoff], targets[resonance], targets[drive], targets[order] };
}

void CreativeFilter::freeRetiredModels()
{
    for (auto* model = retired.exchange (nullptr); model != nullptr;)
        delete std::exchange (model, model->nextRetired);
}

//==============================================================================
void CreativeFilter::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    takeRequests();
    processTaken (context.getOutputBlock());
}

void CreativeFilter::processMono (float* samples, int count) noexcept
{
    takeRequests();
    processMonoTaken (samples, count);
}

void CreativeFilter::processInStep (CreativeFilter& first, const juce::dsp::AudioBlock<float>& firstBlock, CreativeFilter& second,
                                    const juce::dsp::AudioBlock<float>& secondBlock) noexcept
{
    first.takeRequests();
    second.takeRequests();

    const auto numSamples = firstBlock.getNumSamples();
    const auto canShare = first.isSettled() && second.isSettled() && firstBlock.getNumChannels() >= 2 && secondBlock.getNumChannels() >= 2
                          && secondBlock.getNumSamples() == numSamples;

    const auto& [firstLeft, firstRight] = first.cascades;
    const auto& [secondLeft, secondRight] = second.cascades;

    if (canShare
        && CleanSVF::processLanes (std::array { firstLeft, firstRight, secondLeft, secondRight },
                                   std::array { firstBlock.getChannelPointer (0), firstBlock.getChannelPointer (1),
                                                secondBlock.getChannelPointer (0), secondBlock.getChannelPointer (1) },
                                   numSamples))
        return;

    first.processTaken (firstBlock);
    second.processTaken (secondBlock);
}

void CreativeFilter::processTaken (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (block.getNumChannels() >= 2)
        processChannels (std::array { block.getChannelPointer (0), block.getChannelPointer (1) }, block.getNumSamples());
    else if (block.getNumChannels() == 1)
        processMonoTaken (block.getChannelPointer (0), int (block.getNumSamples()));
}

void CreativeFilter::processMonoTaken (float* samples, int count) noexcept
{
    processChannels (std::array { samples }, size_t (count));
    std::transform (samples, samples + count, samples, finiteOrZero<float>);
}

bool CreativeFilter::joinChain (StageChain& chain) noexcept
{
    takeRequests();
    return isSettled() && chain.add (cascades[0], cascades[1]);
}

template <size_t numChannels>
void CreativeFilter::processChannels (std::array<float*, numChannels> channels, size_t numSamples) noexcept
{
    static_assert (numChannels == 1 || numChannels == 2);

    // A settled block of two channels needs only the cascades, which lie on the line it reads anyway.
    const auto model = [this] (size_t channel) -> FilterTopology& { return *current->channels[channel]; };
    size_t frame = 0;

    // The ramps wait while the models cross.
    if (outgoing != nullptr)
    {
        for (; frame < numSamples; ++frame, fadeProgress += fadeStep)
            for (size_t c = 0; c < numChannels; ++c)
                channels[c][frame] = std::lerp (outgoing->channels[c]->processSample (channels[c][frame]),
                                                model (c).processSample (channels[c][frame]), std::min (fadeProgress, 1.0f));

        if (fadeProgress >= 1)
            retire (std::move (outgoing));
    }

    const auto filterFrame = [&]
    {
        if constexpr (numChannels == 2)
            model (0).processPair (model (1), channels[0][frame], channels[1][frame]);
        else
            channels[0][frame] = model (0).processSample (channels[0][frame]);
    };

    for (; frame < numSamples && isRamping(); ++frame)
    {
        stepRamps();
        filterFrame();
    }

    if constexpr (numChannels == 2)
    {
        const std::array rest { channels[0] + frame, channels[1] + frame };

        if (! CleanSVF::processLanes (cascades, rest, numSamples - frame))
            model (0).processPairBlock (model (1), rest[0], rest[1], numSamples - frame);
    }
    else
        for (; frame < numSamples; ++frame)
            filterFrame();
}

// Plain loads first: most blocks find nothing asked for, and a load costs far less than an exchange.
void CreativeFilter::takeRequests() noexcept
{
    if (resetPending.load() && resetPending.exchange (false))
        current->both (&FilterTopology::reset);

    std::unique_ptr<StereoModel> next (pending.load() != nullptr ? pending.exchange (nullptr) : nullptr);
    const auto isSwapping = next != nullptr;
    const auto needsType = (typePending.load() && typePending.exchange (false)) || isSwapping;

    // A new model clamps the ramps to its ranges, so they are aimed at the targets again.
    if (isSwapping)
        swapTo (std::move (next));

    if (isSwapping || (targetsPending.load() && targetsPending.exchange (false)))
        for (size_t i = 0; i < ramps.size(); ++i)
            ramps[i].setTargetValue (targets[i]);

    if (needsType)
    {
        current->both (&FilterTopology::setFilterType, filterType.load());
        settleModels();
    }
}

void CreativeFilter::swapTo (std::unique_ptr<StereoModel> next) noexcept
{
    retire (std::exchange (outgoing, std::exchange (current, std::move (next))));
    cascades = current->cascades;
    fadeProgress = 0;

    if (outgoing->topology == current->topology)
        retire (std::move (outgoing));

    // The values still have the old model's meanings: a "Tone" of 66 must not start the new one on a boost of 66 dB.
    for (size_t i = 0; i < ramps.size(); ++i)
    {
        const auto& meta = current->channels[0]->getParamMeta (filterType, int (i));
        ramps[i].setCurrentAndTargetValue (std::clamp (ramps[i].getCurrentValue(), meta.minValue, meta.maxValue));
    }
}

void CreativeFilter::retire (std::unique_ptr<StereoModel> model) noexcept
{
    if (auto* released = model.release())
        while (! retired.compare_exchange_weak (released->nextRetired, released))
        {}
}

int CreativeFilter::countMovingRamps() const noexcept
{
    return int (std::ranges::count_if (ramps, [] (const auto& ramp) { return ramp.isSmoothing(); }));
}

void CreativeFilter::stepRamps() noexcept
{
    Values values;
    auto hasArrived = false, hasMoved = false;

    for (size_t i = 0; i < ramps.size(); ++i)
    {
        const auto wasMoving = ramps[i].isSmoothing();
        values[i] = ramps[i].getNextValue();
        hasArrived |= wasMoving && ! ramps[i].isSmoothing();
        hasMoved |= std::abs (values[i] - lastPushed[i]) > pushThresholds[i];
    }

    if (hasArrived)
        settleModels();
    else if (hasMoved)
        current->setFilterParams (lastPushed = values);
}

// Gives the models the exact values and has them apply even those that they follow only now and then.
void CreativeFilter::settleModels() noexcept
{
    std::ranges::transform (ramps, lastPushed.begin(), [] (const auto& ramp) { return ramp.getCurrentValue(); });
    current->both (&FilterTopology::requestSlowUpdate);
    current->setFilterParams (lastPushed);
}

//==============================================================================
FilterTopology& CreativeFilter::getQueryModel() const
{
    if (query.model == nullptr || query.topology != topology)
        query = { createTopology (topology), topology, {} };

    return *query.model;
}

float CreativeFilter::getMagnitudeForFrequency (float frequencyHz, float sampleRate) const
{
    if (sampleRate <= 0)
        return 1;

    const std::scoped_lock lock (controlLock);
    auto& model = getQueryModel();

    if (const std::tuple settings { sampleRate, filterType.load(), getTargets() }; query.settings != settings)
    {
        const auto& [rate, type, values] = *(query.settings = settings);

        model.prepare ({ rate, spec.maximumBlockSize, 1 });
        model.setFilterType (type);
        model.requestSlowUpdate();
        model.setFilterParams (values[cutoff], values[resonance], values[drive], values[order]);
    }

    return model.getMagnitudeForFrequency (frequencyHz);
}

FilterTopology::ParamMeta CreativeFilter::getParamMeta (int index) const
{
    const std::scoped_lock lock (controlLock);
    return getQueryModel().getParamMeta (filterType, index);
}

bool CreativeFilter::supportsMorphTypes() const
{
    const std::scoped_lock lock (controlLock);
    return getQueryModel().supportsMorphTypes();
}

} // namespace tessarel
