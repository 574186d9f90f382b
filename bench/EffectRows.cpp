#include "bench/Bench.h"
#include "tools/rig/Source.h"

namespace tessarel::bench
{
namespace
{
struct EffectRow
{
    INTERNAL_PLUGIN_TYPE type;
    double budgetR;
    juce::StringArray settings;
};

/** For an effect without a row here. */
constexpr auto generalBudgetR = 10.0;

// clang-format off
const EffectRow effectRows[] {
    { 2, 0.45 },
    { 40, 0.65, { "Enable EQ=0" } }, { 40, 1, { "Enable EQ=1" } },
    { 5, 1.5 }, { 6, 3 }, { 42, 10 }, { 3, 12 }, { 19, 6 }, { 1, 0.3 },
    { 4, 0.55 }, { 10, 2.5 }, { 38, 1 }, { 15, 1 }, { 8, 1 }, { 37, 0.5 }, { 35, 1 }, { 54, 8 }, { 31, 8 }, { 39, 14 },
    { 32, 0.5 }, { 52, 2 }, { 11, 3 }, { 17, 3, { "Spread=100" } }, { 17, 1.5 }, { 41, 12 }, { 18, 15 }
};
// clang-format on

struct PassThrough final : InternalPlugin
{
    void prepareToPlay_internal (double, int) override {}
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

void addEffectRow (const EffectType& effect, const EffectRow& row)
{
    addAudioRow ((effect.name + (" " + row.settings.joinIntoString (" "))).trim(), row.budgetR,
                 [row]
                 {
                     auto processor = makeEffect (row.type);

                     for (const auto& setting : row.settings)
                         applySetting (*processor, setting);

                     return processor;
                 });
}

void addRows()
{
    addAudioRow ("Frame of a pass-through effect", 0.15, [] { return std::make_unique<PassThrough>(); });
    addAudioRow ("Product, empty chain", 0.7, [] { return makeProduct(); });

    for (const auto& effect : getEffectTable())
    {
        if (std::ranges::count (effectRows, effect.type, &EffectRow::type) == 0)
            addEffectRow (effect, { effect.type, generalBudgetR });

        for (const auto& row : effectRows)
            if (row.type == effect.type)
                addEffectRow (effect, row);
    }

    constexpr INTERNAL_PLUGIN_TYPE spelunka = 39;
    addSlowestCallRow (
        "Spelunka, blocks of 16: slowest call", 2, [] { return makeEffect (spelunka); }, 16);
}

const Rows rows (addRows);
} // namespace
} // namespace tessarel::bench
