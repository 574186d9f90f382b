#pragma once

#include "params/ModulationInput.h"

namespace tessarel
{
/** A modulator's link to a parameter. Its amount may be read and set on any thread; AutoMod adds and removes it. */
class ModLink
{
public:
    using Ptr = std::shared_ptr<ModLink>;
    using EditCount = std::shared_ptr<std::atomic<juce::uint32>>;

    /** `edits`, if any, counts every change of the amount. */
    ModLink (MidiParam& target, float initialAmount, juce::Colour colour, EditCount edits = {}) : input (target, colour), editCount (edits)
    {
        setAmount (initialAmount);
    }

    /** Not for the audio thread. Null once the parameter has been deleted. */
    MidiParam* getTarget() const noexcept { return input.getTarget(); }

    /** Calls `use (MidiParam&)` unless the parameter has gone. Any thread. */
    template <typename Use>
    void visitTarget (Use&& use) const
    {
        input.visitTarget (use);
    }

    /** Whether the target exists and shares the value of `param`. */
    bool moves (const MidiParam& param) const
    {
        auto sharesValue = false;
        visitTarget ([&] (const MidiParam& target) { sharesValue = target.sharesValueWith (param); });
        return sharesValue;
    }

    /** -1..1: at 1, an output of 1 adds the parameter's whole travel. At 0 the link stays, but is silent. */
    float getAmount() const noexcept { return amount; }

    void setAmount (float newAmount) noexcept
    {
        amount = std::isnan (newAmount) ? 0.0f : std::clamp (newAmount, -1.0f, 1.0f);
        input.setDepth (amount);

        if (editCount != nullptr)
            ++*editCount;
    }

private:
    friend class AutoMod;

    ModulationInput input;
    const EditCount editCount;
    std::atomic<float> amount { 0.0f };
};
} // namespace tessarel
