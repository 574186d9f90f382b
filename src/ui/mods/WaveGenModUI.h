#pragma once

#include "mods/WaveGenMod.h"
#include "ui/mods/AutoModUI.h"
#include "ui/mods/WaveGeneratorGraph.h"

namespace tessarel
{
/** The editor of an LFO. Its graph is also a pad for rate and depth. Message thread. */
class WaveGenModUI final : public AutoModUI
{
public:
    explicit WaveGenModUI (WaveGenMod*);

    void resized() override;

private:
    FW_Slider frequency, amplitude, skew, phase, sync, range;
    WaveGeneratorGraph graph;
};
} // namespace tessarel
