#include "bench/Bench.h"
#include "effects/CompressorProcessor.h"
#include "product/TessarelProcessor.h"
#include "tools/rig/Player.h"
#include "tools/rig/Source.h"

namespace tessarel::bench
{
namespace
{
constexpr auto frameMs = 25;
constexpr auto budgetMs = 0.4 * frameMs; // Of a frame, leaving the rest of the window room within it.

/** Paints the whole editor, as a frame in which everything has changed would, each time after a frame's worth of audio. */
void timeFrames (benchmark::State& state, InternalPlugin& processor)
{
    constexpr auto sampleRate = 48000;
    juce::AudioBuffer<float> noise (2, sampleRate * frameMs / 1000);
    juce::Random random (1);

    for (int channel = 0; channel < 2; ++channel)
        std::generate_n (noise.getWritePointer (channel), noise.getNumSamples(), [&] { return (random.nextFloat() - 0.5f) / 2; });

    Player player (processor, sampleRate);
    const std::unique_ptr<juce::Component> editor (processor.createEditor());
    editor->setVisible (true);
    editor->addToDesktop (0);
    player.render (noise);
    settleMessages();

    const juce::Image screen (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);

    for (auto _ : state)
    {
        state.PauseTiming();
        player.render (noise);
        state.ResumeTiming();

        juce::Graphics g (screen);
        editor->paintEntireComponent (g, false);
    }
}

void timeProductFrames (benchmark::State& state)
{
    const auto made = makeProduct ({ 2, 40, 5, 42 });
    auto& product = static_cast<TessarelProcessor&> (*made);

    for (int i = 0; i < TessarelProcessor::numControlPoints; ++i)
        product.editControlPoint (i, [] (auto& point) { point.enabled = true; });

    for (const auto* setting : { "X=20", "Y=30", "Engage=1" })
        applySetting (product, setting);

    timeFrames (state, product);
}

/** The compressor's view with one of its optional panels open, which add the transfer curve or the detector's EQ. */
void timeCompressorFrames (benchmark::State& state, bool showsResponse)
{
    CompressorProcessor compressor;
    compressor.setSetting ("viewRespOpts", showsResponse);
    compressor.setSetting ("viewInOpts", ! showsResponse);
    timeFrames (state, compressor);
}

void addRows()
{
    addTimedRow ("Editor frame: Tessarel", budgetMs, timeProductFrames);
    addTimedRow ("Editor frame: Compressor, response", budgetMs, [] (auto& state) { timeCompressorFrames (state, true); });
    addTimedRow ("Editor frame: Compressor, input", budgetMs, [] (auto& state) { timeCompressorFrames (state, false); });

    for (const auto& effect : getEffectTable())
        if (const auto probe = makeEffect (effect.type); std::unique_ptr<juce::Component> (probe->createNativeUI()) != nullptr)
            addTimedRow ("Editor frame: " + juce::String (effect.name), budgetMs,
                         [&] (auto& state) { timeFrames (state, *makeEffect (effect.type)); });
}

const Rows rows (addRows);
} // namespace
} // namespace tessarel::bench
