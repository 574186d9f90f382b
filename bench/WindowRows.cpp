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

void addRows()
{
    constexpr auto budgetPercent = 1.0;
    addMeasuredRow ("Window at rest: an empty window", budgetPercent, "% CPU", emptyWindowPercent);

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
