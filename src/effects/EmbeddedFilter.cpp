#include "effects/EmbeddedFilter.h"

namespace tessarel
{
void embedFilter (InternalPlugin& owner, FlowFilterProcessor& filter)
{
    filter.loadDefaultPreset = false;
    filter.appliesOwnMix = true;

    for (auto* param : filter.getParams())
    {
        const auto name = "Filter " + param->getName();
        owner.addLink (*param, name, name);
    }
}

WaveGenMod& addBuiltInLFO (InternalPlugin& owner, int target, int firstControl)
{
    auto& lfo = static_cast<WaveGenMod&> (*owner.getOrCreateModFor (AutoMod::lfoMod, owner.param (target)));
    lfo.builtIn = true;

    for (auto index = firstControl; auto* control : { &lfo.freq, &lfo.amp, &lfo.skew, &lfo.phase })
        owner.param (index++).linkToParam (control);

    return lfo;
}
} // namespace tessarel
