#include "bench/Bench.h"
#include "shell/AP_Editor.h"
#include "tools/rig/Player.h"
#include "tools/rig/Source.h"

namespace tessarel::bench
{
namespace
{
constexpr auto settleMs = 5000, measuredMs = 10000;
constexpr INTERNAL_PLUGIN_TYPE ringMod = 35, evenna = 6, delay = 4, flowFilter = 2, compressor = 40;

/** The share of one core that the message thread takes while a window that shows `editor` stands on the display untouched,
    with no audio: the display's frames go on, as in the application, and nothing else happens.
*/
double restingPercent (juce::AudioProcessorEditor& editor)
{
    editor.setVisible (true);
    editor.addToDesktop (0);

    auto& messages = *juce::MessageManager::getInstance();
    messages.runDispatchLoopUntil (settleMs);

    const auto start = threadSeconds();
    messages.runDispatchLoopUntil (measuredMs);
    return 100.0 * (threadSeconds() - start) / (measuredMs / 1000.0);
}

double restingPercent (InternalPlugin& processor, const std::function<void (AP_Editor&)>& setUp = {})
{
    // Prepared as a host prepares a plug-in, then given nothing to play.
    const Player player (processor);
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    if (setUp)
        setUp (dynamic_cast<AP_Editor&> (*editor));

    return restingPercent (*editor);
}

/** The product as a new user first meets it, on one tab of its view, with the modulation rack open. */
double productRestingPercent (const juce::String& tab)
{
    const auto product = makeProduct();

    return restingPercent (*product,
                           [&] (AP_Editor& editor)
                           {
                               editor.layout.setModBarVisible (true);

                               findShowingButton (editor, tab)->triggerClick();
                           });
}

void addRows()
{
    constexpr auto budgetPercent = 1.0;

    for (const auto* tab : { "Points", "Effects", "Mix" })
        addMeasuredRow (juce::String ("Window at rest: Tessarel, ") + tab, budgetPercent, "% CPU",
                        [=] { return productRestingPercent (tab); });

    // The editors that cost the most at rest when they repainted at every frame, from 44 % of a core down to 33 %.
    for (const auto type : { ringMod, evenna, delay, flowFilter, compressor })
        addMeasuredRow ("Window at rest: " + juce::String (findEffectType (type)->name), budgetPercent, "% CPU",
                        [=] { return restingPercent (*makeEffect (type)); });
}

const Rows rows (addRows);
} // namespace
} // namespace tessarel::bench
