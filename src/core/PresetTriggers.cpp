#include "core/PresetTriggers.h"

#include "core/InternalPlugin.h"

namespace tessarel
{
PresetTriggers::PresetTriggers (InternalPlugin& owner) : processor (owner) {}

void PresetTriggers::blockStarted() noexcept
{
    if (wantsDefault())
        defaultCall.request();
}

void PresetTriggers::programChanged (int program) noexcept
{
    pendingSteps += program < lastProgram ? -1 : 1;
    lastProgram = program;
    stepCall.request();
}

bool PresetTriggers::wantsDefault() const noexcept
{
    return processor.wantsDefaultPreset();
}

void PresetTriggers::loadDefault()
{
    // The host may have restored its project since the request.
    if (! wantsDefault() || processor.isLoadingOrSaving())
        return;

    if (processor.getCurrentPresetName().isEmpty())
        processor.loadPreset (InternalPlugin::defaultPresetName, false);

    processor.presetRequested = true;
}

void PresetTriggers::takeSteps()
{
    if (const auto steps = pendingSteps.exchange (0); steps != 0)
        processor.stepThroughPresets (steps);
}
} // namespace tessarel
