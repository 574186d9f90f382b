#pragma once

#include "editors/EffectView.h"
#include "ui/Goniometer.h"
#include "ui/mods/WaveGeneratorGraph.h"

namespace tessarel
{
class FlangerProcessor;

/** The flanger's view: its LFO as a pad for rate and depth, and a goniometer as a pad for feedback and spread. */
class FlangerUI final : public EffectView
{
public:
    explicit FlangerUI (FlangerProcessor*);

    void resized() override;

private:
    WaveGeneratorGraph graph;
    Goniometer goniometer;
};
} // namespace tessarel
