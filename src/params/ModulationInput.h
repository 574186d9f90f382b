#pragma once

#include "params/MidiParam.h"

namespace tessarel
{
/** One modulator's share in the modulation of one parameter.

    It follows the parameter when that is relinked, and goes quiet when it is deleted. Making one allocates; everything else is safe on
    any thread. The share is taken back on destruction.
*/
class ModulationInput
{
public:
    ModulationInput (MidiParam& target, juce::Colour);
    ~ModulationInput() { disconnect(); }

    /** How strongly the modulator is linked, which decides its weight in the parameter's modulation colour. */
    void setDepth (float depth) noexcept;

    /** Sets this share of the position's offset. Set all shares, then commit them, so that listeners see only the sum. */
    void setOffset (float offset) noexcept;

    /** Applies the offset, if it has changed since the last commit. */
    void commit();

    /** Takes the share back for good, even if the audio thread is still setting it. */
    void disconnect();

    /** For the thread that would delete the parameter. Null once it has gone. */
    MidiParam* getTarget() const noexcept { return handle->get(); }

    /** Calls `use (MidiParam&)` unless the parameter has gone. */
    template <typename Use>
    void visitTarget (Use&& use) const
    {
        handle->visit (use);
    }

private:
    void exchangeOffset (std::int64_t) noexcept;

    const std::shared_ptr<ParamHandle> handle;
    const juce::Colour colour;
    std::atomic<std::int64_t> offsetShare { 0 }, depthShare { 0 };
    std::atomic<bool> isConnected { true }, hasNewOffset { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationInput)
};
} // namespace tessarel
