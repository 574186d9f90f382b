#include "bench/Bench.h"
#include "tools/rig/Player.h"
#include "tools/rig/Source.h"

#include <malloc.h>

namespace tessarel::bench
{
namespace
{
using Chain = std::vector<INTERNAL_PLUGIN_TYPE>;

constexpr INTERNAL_PLUGIN_TYPE compressor = 40, filter = 2, delay = 4, reverb = 10;
const Chain typicalChain { compressor, filter, delay, reverb };

// Compressor, FlowFilter, Delay, Reverb, Chorus, Flanger, Vibrato, Tremolo, RingMod, Evenna EQ, Stutter, Glitch Machine.
const Chain twelveEffects { 40, 2, 4, 10, 15, 8, 38, 37, 35, 6, 52, 11 };

double heapMegabytes()
{
    const auto heap = mallinfo2();
    return (double) (heap.uordblks + heap.hblkhd) / 1e6;
}

/** What a product adds to the heap once it has played for a moment. */
double megabytesOf (const Chain& chain)
{
    const auto before = heapMegabytes();
    const auto product = makeProduct (chain);
    Player player (*product);

    juce::AudioBuffer<float> silence (2, 4800);
    silence.clear();
    player.render (std::move (silence));
    settleMessages();
    return heapMegabytes() - before;
}

/** The share of one core that the whole process takes, beyond that of waiting for messages, while a product has nothing to do. */
double idlePercent()
{
    const auto percentOverASecond = []
    {
        const auto start = std::clock();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
        return 100.0 * (double) (std::clock() - start) / CLOCKS_PER_SEC;
    };

    const auto without = percentOverASecond();
    const auto product = makeProduct (typicalChain);
    const Player player (*product);

    // What a new instance announces keeps the shared timer busy for a second; the idle state is what follows.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);
    return std::max (0.0, percentOverASecond() - without);
}

/** Several products in one, each hearing the same block. */
struct Instances final : InternalPlugin
{
    explicit Instances (int count)
    {
        std::generate_n (std::back_inserter (products), count, [] { return makeProduct (typicalChain); });
    }

    void prepareToPlay_internal (double sampleRate, int blockSize) override
    {
        for (auto& product : products)
            product->prepareToPlay (sampleRate, blockSize);
    }

    void processBlock_internal (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) override
    {
        for (auto& product : products)
        {
            copy.makeCopyOf (block, true);
            product->processBlock (copy, midi);
        }
    }

    std::vector<std::unique_ptr<InternalPlugin>> products;
    juce::AudioBuffer<float> copy;
};

void addRows()
{
    constexpr auto typicalBudgetR = 20.0;

    addAudioRow ("Product, four effects", typicalBudgetR, [] { return makeProduct (typicalChain); });
    addAudioRow ("Product, those four three times", 3 * typicalBudgetR,
                 []
                 {
                     Chain chain;

                     for (int i = 0; i < 3; ++i)
                         chain.insert (chain.end(), typicalChain.begin(), typicalChain.end());

                     return makeProduct (chain);
                 });
    // Hosts cut blocks short at automation points and loop ends, and some run blocks of 16 frames.
    const auto twelveSlots = "Product, twelve slots";
    addAudioRow (twelveSlots, 3 * typicalBudgetR, [] { return makeProduct (twelveEffects); });
    addRelativeAudioRow (
        "Product, twelve slots, blocks of 16", twelveSlots, 1.5, [] { return makeProduct (twelveEffects); }, 16);
    // A host's buffer is as safe as its slowest call.
    addSlowestCallRow (
        "Product, twelve slots, blocks of 16: slowest call", 2, [] { return makeProduct (twelveEffects); }, 16);
    addAudioRow ("Product, four instances of four effects", 4 * typicalBudgetR, [] { return std::make_unique<Instances> (4); });

    addMeasuredRow ("Product, four effects: heap", 80, "MB", [] { return megabytesOf (typicalChain); });
    addMeasuredRow ("Product, empty second instance: heap", 10, "MB",
                    []
                    {
                        const auto first = makeProduct();
                        return megabytesOf ({});
                    });
    addMeasuredRow ("Product, no audio and no editor", 0.5, "% CPU", idlePercent);
}

const Rows rows (addRows);
} // namespace
} // namespace tessarel::bench
