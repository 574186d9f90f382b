#include "bench/Bench.h"
#include "shell/AP_Editor.h"
#include "tools/rig/Player.h"
#include "tools/rig/Source.h"

#if JUCE_LINUX
#include <juce_events/native/juce_EventLoopInternal_linux.h>
#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

#include <thread>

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

/** While it lives, the display is as a musician's desktop shows it to JUCE: one screen of 60 frames a second, with a window
    manager's work area. A virtual X server names no rate for its screen and has no window manager, and JUCE then takes the
    blanks of every window at 100 a second.
*/
class SixtyHertzDesktop
{
public:
    SixtyHertzDesktop()
    {
#if JUCE_LINUX
        screen = display != nullptr ? XRRGetScreenResources (display, root) : nullptr;
        output = screen != nullptr && screen->noutput > 0 ? XRRGetOutputInfo (display, screen, screen->outputs[0]) : nullptr;
        crtc = output != nullptr && output->crtc != None ? XRRGetCrtcInfo (display, screen, output->crtc) : nullptr;

        if (crtc == nullptr)
            throw std::runtime_error ("the display has no screen whose rate could be set");

        // The timings of a 60 Hz mode of that size, as a monitor gives them; only the rate they make matters here.
        const auto width = crtc->width, height = crtc->height;
        const auto hTotal = width + width / 4, vTotal = height + height / 30;
        std::string name = std::to_string (width) + "x" + std::to_string (height) + "_60";
        XRRModeInfo mode {};
        mode.width = width;
        mode.height = height;
        mode.hSyncStart = width + 8;
        mode.hSyncEnd = width + 16;
        mode.hTotal = hTotal;
        mode.vSyncStart = height + 1;
        mode.vSyncEnd = height + 2;
        mode.vTotal = vTotal;
        mode.dotClock = (unsigned long) hTotal * vTotal * 60;
        mode.name = name.data();
        mode.nameLength = (unsigned int) name.size();

        sixtyHertz = XRRCreateMode (display, root, &mode);
        XRRAddOutputMode (display, screen->outputs[0], sixtyHertz);
        XRRSetCrtcConfig (display, screen, output->crtc, CurrentTime, crtc->x, crtc->y, sixtyHertz, crtc->rotation, screen->outputs, 1);

        const long workArea[] { crtc->x, crtc->y, width, height };
        XChangeProperty (display, root, workAreaAtom, XA_CARDINAL, 32, PropModeReplace, (const unsigned char*) workArea, 4);
        XSync (display, False);
        refreshJucesDisplays();

        // Should JUCE not read it, the rows would measure another rate than they say.
        const auto rate = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->verticalFrequencyHz;

        if (std::abs (rate.value_or (0.0) - 60.0) > 0.5)
            throw std::runtime_error ("JUCE does not see the display at 60 frames a second");
#endif
    }

    ~SixtyHertzDesktop()
    {
#if JUCE_LINUX
        if (sixtyHertz != None)
        {
            XRRSetCrtcConfig (display, screen, output->crtc, CurrentTime, crtc->x, crtc->y, crtc->mode, crtc->rotation, screen->outputs, 1);
            XRRDeleteOutputMode (display, screen->outputs[0], sixtyHertz);
            XRRDestroyMode (display, sixtyHertz);
            XDeleteProperty (display, root, workAreaAtom);
            XSync (display, False);
            refreshJucesDisplays();
        }

        if (crtc != nullptr)
            XRRFreeCrtcInfo (crtc);

        if (output != nullptr)
            XRRFreeOutputInfo (output);

        if (screen != nullptr)
            XRRFreeScreenResources (screen);

        if (display != nullptr)
            XCloseDisplay (display);
#endif
    }

private:
#if JUCE_LINUX
    static void refreshJucesDisplays()
    {
        // The desktop reads its displays when it starts, and again when asked; a window takes its rate as it opens.
        const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).refresh();
    }

    ::Display* const display = XOpenDisplay (nullptr);
    const ::Window root = display != nullptr ? DefaultRootWindow (display) : None;
    const Atom workAreaAtom = display != nullptr ? XInternAtom (display, "_NET_WORKAREA", False) : None;
    XRRScreenResources* screen = nullptr;
    XRROutputInfo* output = nullptr;
    XRRCrtcInfo* crtc = nullptr;
    RRMode sixtyHertz = None;
#endif

    JUCE_DECLARE_NON_COPYABLE (SixtyHertzDesktop)
};

/** The processor time that the message thread takes, in percent of a core, while it turns the message loop for `ms`. */
double loopPercent (int ms)
{
    const auto start = threadSeconds();
    turnTheLoop (ms);
    return 100.0 * (threadSeconds() - start) / (ms / 1000.0);
}

/** The same for all the threads of the process. */
double processPercent (int ms)
{
    const auto start = processSeconds();
    turnTheLoop (ms);
    return 100.0 * (processSeconds() - start) / (ms / 1000.0);
}

/** The processor's window on the display, after `setUp` has pressed what it needs. */
std::unique_ptr<juce::AudioProcessorEditor> openWindow (InternalPlugin& processor, const std::function<void (AP_Editor&)>& setUp)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setVisible (true);
    editor->addToDesktop (0);

    if (setUp)
        setUp (dynamic_cast<AP_Editor&> (*editor));

    return editor;
}

/** The share of one core that the message thread takes while the processor's window stands on the display untouched, after
    `setUp` has pressed what it needs: the display's frames go on, as in the application, and nothing else happens. The processor
    is prepared, as a host prepares a plug-in, and given nothing to play.

    Beyond what the loop takes without the window.
*/
double restingPercent (InternalPlugin& processor, const std::function<void (AP_Editor&)>& setUp = {})
{
    const SixtyHertzDesktop desktop;
    const Player player (processor);
    const auto withoutWindow = loopPercent (measuredMs);

    const auto editor = openWindow (processor, setUp);
    turnTheLoop (settleMs);
    return std::max (0.0, loopPercent (measuredMs) - withoutWindow);
}

/** Plays to a processor as a host with its transport running does: from a thread of its own, a block of 512 each time that a
    block's span at 48 kHz has passed, `played` over and over. Like an audio device it keeps its own pace: a block handed over
    late is not made up for with a burst of others.
*/
class HostThread
{
public:
    static constexpr auto sampleRate = 48000.0;
    static constexpr auto blockLength = 512;

    HostThread (InternalPlugin& processor, juce::AudioBuffer<float> toPlay) : player (processor), played (std::move (toPlay)) {}

private:
    void run (const std::stop_token& stop)
    {
        using Clock = std::chrono::steady_clock;
        const auto blockSpan = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockLength / sampleRate));
        juce::AudioBuffer<float> block (played.getNumChannels(), blockLength);

        for (auto due = Clock::now(); ! stop.stop_requested(); due += blockSpan)
        {
            std::this_thread::sleep_until (due);
            copyNextBlock (block);
            player.process (block);

            if (const auto now = Clock::now(); now > due + blockSpan)
                due = now;
        }
    }

    void copyNextBlock (juce::AudioBuffer<float>& block)
    {
        for (int done = 0; done < blockLength;)
        {
            const auto length = std::min (blockLength - done, played.getNumSamples() - position);

            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                block.copyFrom (channel, done, played, channel, position, length);

            done += length;
            position = (position + length) % played.getNumSamples();
        }
    }

    Player player;
    const juce::AudioBuffer<float> played;
    int position = 0;
    std::jthread thread { [this] (std::stop_token stop) { run (stop); } }; // Last, so that it stops before the rest goes.
};

/** What the processor's window costs while a host plays `played` to the processor in real time: the share of one core that
    `percent` finds with the window on the display after `setUp`, beyond what it finds without, each over the same whole number
    of passes of `played`.
*/
double playingPercent (InternalPlugin& processor, juce::AudioBuffer<float> played, const std::function<void (AP_Editor&)>& setUp,
                       double (*percent) (int ms))
{
    constexpr auto warmUpMs = 1000, leastSpanMs = 4000;
    const auto passMs = 1000.0 * played.getNumSamples() / HostThread::sampleRate;
    const auto spanMs = (int) std::round (passMs * std::ceil (leastSpanMs / passMs));

    const SixtyHertzDesktop desktop;
    const HostThread host (processor, std::move (played));
    turnTheLoop (warmUpMs);
    const auto withoutWindow = percent (spanMs);

    const auto editor = openWindow (processor, setUp);
    turnTheLoop (settleMs);
    return std::max (0.0, percent (spanMs) - withoutWindow);
}

juce::AudioBuffer<float> silence()
{
    juce::AudioBuffer<float> block (2, HostThread::blockLength);
    block.clear();
    return block;
}

/** The product as a new user first meets it, on one tab of its view, with the modulation rack open. */
std::function<void (AP_Editor&)> showingTab (const juce::String& tab)
{
    return [=] (AP_Editor& editor)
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
    };
}

/** What a window of JUCE that has nothing in it costs here, as the other rows measure: the floor beneath them. */
double emptyWindowPercent()
{
    const SixtyHertzDesktop desktop;
    const auto withoutWindow = loopPercent (measuredMs);

    juce::Component window;
    window.setBounds (0, 0, 1000, 700);
    window.setVisible (true);
    window.addToDesktop (0);

    turnTheLoop (settleMs);
    return std::max (0.0, loopPercent (measuredMs) - withoutWindow);
}

bool hasEditor (const EffectType& effect)
{
    return std::unique_ptr<juce::Component> (makeEffect (effect.type)->createNativeUI()) != nullptr;
}

void addRows()
{
    constexpr auto budgetPercent = 1.0, playingBudgetPercent = 8.0;
    addMeasuredRow ("Window at rest: an empty window", budgetPercent, "% CPU", emptyWindowPercent);

    for (const auto* tab : { "Points", "Effects", "Mix" })
        addMeasuredRow (juce::String ("Window at rest: Tessarel, ") + tab, budgetPercent, "% CPU",
                        [=] { return restingPercent (*makeProduct(), showingTab (tab)); });

    // The editors that cost the most at rest when they repainted at every frame, from 44 % of a core down to 33 %.
    for (const auto type : { ringMod, evenna, delay, flowFilter, compressor })
        addMeasuredRow ("Window at rest: " + juce::String (findEffectType (type)->name), budgetPercent, "% CPU",
                        [=] { return restingPercent (*makeEffect (type)); });

    // As hosts play: most go on calling a plug-in with silence while their transport stands, as a stand-alone application does
    // with an audio interface open. Silence may cost the message thread no more than rest does; a loop may cost the whole
    // process, every thread of it, a little more with the window than without.
    const auto addPlayingRows =
        [=] (const juce::String& shown, std::function<std::unique_ptr<InternalPlugin>()> make, std::function<void (AP_Editor&)> setUp)
    {
        addMeasuredRow ("Window playing silence: " + shown, budgetPercent, "% CPU",
                        [=] { return playingPercent (*make(), silence(), setUp, loopPercent); });
        addMeasuredRow ("Window playing a loop: " + shown, playingBudgetPercent, "% CPU",
                        [=] { return playingPercent (*make(), makeDrumLoop(), setUp, processPercent); });
    };

    for (const auto* tab : { "Points", "Effects", "Mix" })
        addPlayingRows (
            juce::String ("Tessarel, ") + tab, [] { return makeProduct(); }, showingTab (tab));

    // Nearly all of them draw from the audio, or from the transport that moves with it.
    for (const auto& effect : getEffectTable())
        if (hasEditor (effect))
            addPlayingRows (effect.name, [type = effect.type] { return makeEffect (type); }, {});
}

const Rows rows (addRows);
} // namespace
} // namespace tessarel::bench
