#include "bench/Bench.h"
#include "product/TessarelProcessor.h"
#include "support/Folders.h"
#include "support/TreeFormats.h"

// A large collection of presets must not slow the making of the product, and must be listed within a few seconds.

namespace tessarel::bench
{
namespace
{
constexpr int numPacks = 50, presetsPerPack = 100;

void writeCollection()
{
    juce::ValueTree preset ("Preset", {}, { TessarelProcessor().SaveStateNode (false) });

    for (int i = 0; i < numPacks * presetsPerPack; ++i)
    {
        const auto name = "Preset " + juce::String (i), pack = "Pack " + juce::String (i % numPacks);
        preset.setProperty ("name", name, nullptr).setProperty ("preset_name", name, nullptr).setProperty ("pack", pack, nullptr);

        if (const auto file = presetDir().getChildFile ("Tessarel/" + pack + "/" + name + ".fx"); ! file.exists() && file.create())
            file.appendText (treeToXml (preset));
    }
}

void timeMaking (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto product = std::make_unique<TessarelProcessor>();
        state.PauseTiming();
        product.reset();
        state.ResumeTiming();
    }
}

void listAll (TessarelProcessor& product)
{
    while (product.isRefreshingPresets())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

void addRows()
{
    constexpr auto makingBudgetMs = 10.0;

    // Each product is the first of its process, and so makes the shared data and the library too.
    addTimedRow ("Making the product with no presets", makingBudgetMs, timeMaking);

    addTimedRow ("Making the product with 5000 presets", makingBudgetMs,
                 [] (benchmark::State& state)
                 {
                     writeCollection();
                     listAll (*std::make_unique<TessarelProcessor>());
                     timeMaking (state);
                 });

    addBackgroundRow ("Listing and indexing 5000 presets", 3000,
                      [] (benchmark::State& state)
                      {
                          writeCollection();

                          for (auto _ : state)
                          {
                              TessarelProcessor product;
                              product.setPresetsTree (juce::ValueTree ("presets"));
                              listAll (product);
                          }

                          presetDir().deleteRecursively();
                          libraryDir().deleteRecursively();
                      });
}

const Rows rows (addRows);
} // namespace
} // namespace tessarel::bench
