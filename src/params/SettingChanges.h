#pragma once

#include <atomic>
#include <cstdint>

namespace tessarel
{
/** Counts, across the process, the changes of what a preset keeps: every parameter's setting and scale, and what an owner reports
    besides, such as a slot's new effect or a control point's new target. A reader that finds the count as it last saw it knows that
    none of these has changed meanwhile, and can spare itself a comparison.

    Any thread: counting is one atomic increment, which the audio thread may do.
*/
class SettingChanges
{
public:
    static void count() noexcept { counter.fetch_add (1, std::memory_order_release); }
    static std::uint32_t get() noexcept { return counter.load (std::memory_order_acquire); }

private:
    static inline std::atomic<std::uint32_t> counter { 0 };
};

/** Counts, across the process, the moves that modulation makes of a value, which change no setting: a view that draws a modulated
    value has something new to show once the count has moved, silence playing or not.

    Any thread: counting is one atomic increment, which the audio thread may do.
*/
class ModulationMoves
{
public:
    static void count() noexcept { counter.fetch_add (1, std::memory_order_release); }
    static std::uint32_t get() noexcept { return counter.load (std::memory_order_acquire); }

private:
    static inline std::atomic<std::uint32_t> counter { 0 };
};
} // namespace tessarel
