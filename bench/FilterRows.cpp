#include "bench/Bench.h"
#include "effects/FlowFilterProcessor.h"

namespace tessarel::bench
{
namespace
{
constexpr std::array<const char*, numFilterTopologies> modelNames {
    "CleanSVF",  "SaturatedSVF", "SaturatedStageSVF", "UnifiedSVF",   "Oberheim", "Korg35",       "Biquad",
    "SallenKey", "MultiPeak",    "CombResonator",     "AdvancedComb", "Ladder",   "ModernLadder", "LinearSVF",
    "Metamorph", "Formant",      "MirrorSVF",         "SkewedMirror", "Morph"
};

std::unique_ptr<InternalPlugin> makeSweepingFilter()
{
    auto filter = std::make_unique<FlowFilterProcessor>();
    filter->isChainChild = true;
    filter->param (filter->freq).setParamValue (800);
    filter->param (filter->lfoAmp).setParamValue (40);
    filter->modulators.getMods().front()->addModLink (filter->param (filter->freq));
    return filter;
}

std::unique_ptr<InternalPlugin> makeFilter (int model)
{
    auto filter = std::make_unique<FlowFilterProcessor>();
    filter->setTopology (FilterTopologyType (model));
    return filter;
}

void addRows()
{
    addAudioRow ("FlowFilter, LFO sweeping", 5, makeSweepingFilter);

    for (int model = 0; model < numFilterTopologies; ++model)
        addAudioRow (juce::String ("FlowFilter, ") + modelNames[size_t (model)], 10, [model] { return makeFilter (model); });
}

const Rows rows (addRows);
} // namespace
} // namespace tessarel::bench
