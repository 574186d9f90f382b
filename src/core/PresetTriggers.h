#pragma once

#include "support/DeferredCall.h"

namespace tessarel
{
class InternalPlugin;

/** How the audio thread asks for a preset: it only raises a flag, and the message thread does the loading. */
class PresetTriggers
{
public:
    explicit PresetTriggers (InternalPlugin&);

    /** Audio thread. Asks for "Default", once, if nothing else has been loaded or asked for by then. */
    void blockStarted() noexcept;

    /** Audio thread. A lower program number than the last steps back through the presets; any other steps on. */
    void programChanged (int program) noexcept;

private:
    bool wantsDefault() const noexcept;
    void loadDefault();
    void takeSteps();

    InternalPlugin& processor;
    int lastProgram = -1;
    std::atomic<int> pendingSteps { 0 };

    DeferredCall defaultCall { [this] { loadDefault(); } }, stepCall { [this] { takeSteps(); } };
};
} // namespace tessarel
