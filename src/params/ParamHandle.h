#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace tessarel
{
class MidiParam;

/** The part of a parameter that may outlive it. Value holders and modulators reach a parameter only through this, from any thread. */
class ParamHandle
{
public:
    explicit ParamHandle (MidiParam& owner) noexcept : param (&owner) {}

    /** Calls `use (MidiParam&)` unless the parameter has gone, and keeps it from going meanwhile. Never waits. */
    template <typename Use>
    void visit (Use&& use)
    {
        if (param == nullptr)
            return;

        ++numVisitors;

        if (auto* p = param.load())
            use (*p);

        --numVisitors;
    }

    /** For the thread that would delete the parameter. Null once it has gone. */
    MidiParam* get() const noexcept { return param; }

    /** Turns visitors away, and waits for those inside to leave. */
    void close() noexcept
    {
        param = nullptr;

        while (numVisitors != 0)
            std::this_thread::yield();
    }

    /** Sums over the parameter's ModulationInputs. They are integers so that taking a share away again leaves exactly nothing. */
    struct Modulation
    {
        static constexpr float unit = 1 << 24;

        std::atomic<std::int64_t> offset { 0 }, depth { 0 };
        std::atomic<std::int64_t> red { 0 }, green { 0 }, blue { 0 }; ///< 0..255, weighted by depth.
    };

    Modulation modulation;

private:
    std::atomic<MidiParam*> param;
    std::atomic<int> numVisitors { 0 };
};
} // namespace tessarel
