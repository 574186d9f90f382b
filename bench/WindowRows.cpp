#include "bench/Bench.h"
#include "shell/AP_Editor.h"
#include "tools/rig/Player.h"
#include "tools/rig/Source.h"

#if JUCE_LINUX
#include <juce_events/native/juce_EventLoopInternal_linux.h>
#include <poll.h>
#endif

namespace tessarel::bench
{
namespace
{
constexpr auto settleMs = 5000, measuredMs = 10000;
constexpr INTERNAL_PLUGIN_TYPE ringMod = 35, evenna = 6, delay = 4, flowFilter = 2, compressor = 40;

/** Turns the message loop for `ms` as the application does, asleep until the display, a timer or a message has something for it.
    JUCE's own loop for a span of time looks every millisecond, which alone costs a few percent of a core.
*/
void turnTheLoop (int ms)
{
#if JUCE_LINUX
    const auto endMs = juce::Time::getMillisecondCounterHiRes() + ms;
    std::vector<pollfd> descriptors;

    for (auto nowMs = juce::Time::getMillisecondCounterHiRes(); nowMs < endMs; nowMs = juce::Time::getMillisecondCounterHiRes())
    {
        descriptors.clear();

        for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            descriptors.push_back ({ fd, POLLIN, 0 });

        if (poll (descriptors.data(), descriptors.size(), (int) std::ceil (endMs - nowMs)) > 0)
            for (const auto& descriptor : descriptors)
                if (descriptor.revents != 0)
                    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (descriptor.fd);
    }
#else
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
#endif
}

/** The processor time that the message thread takes, in percent of a core, while it turns the message loop for `ms`. */
double loopPercent (int ms)
{
    const auto start = threadSeconds();
    turnTheLoop (ms);
    return 100.0 * (threadSeconds() - start) / (ms / 1000.0);
}

/** The share of one core that the message thread takes while the processor's window stands on the display untouched, after
    `setUp` has pressed what it needs: the display's frames go on, as in the application, and nothing else happens. The processor
    is prepared, as a host prepares a plug-in, and given nothing to play.

    Beyond what the loop takes without the window.
*/
double restingPercent (InternalPlugin& processor, const std::function<void (AP_Editor&)>& setUp = {})
{
    const Player player (processor);
    const auto withoutWindow = loopPercent (measuredMs);

    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setVisible (true);
    editor->addToDesktop (0);

    if (setUp)
        setUp (dynamic_cast<AP_Editor&> (*editor));

    turnTheLoop (settleMs);
    return std::max (0.0, loopPercent (measuredMs) - withoutWindow);
}

/** The product as a new user first meets it, on one tab of its view, with the modulation rack open. */
double productRestingPercent (const juce::String& tab)
{
    const auto product = makeProduct();

    return restingPercent (*product,
                           [&] (AP_Editor& editor)
                           {
                               editor.layout.setModBarVisible (true);
                               auto* button = findShowingButton (editor, tab);

                               // The window shows its buttons once the display has mapped it.
                               for (int i = 0; i < 100 && button == nullptr; ++i)
                               {
                                   juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
                                   button = findShowingButton (editor, tab);
                               }

                               if (button == nullptr)
                                   throw std::runtime_error ("the window shows no tab " + tab.toStdString());

                               button->triggerClick();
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
