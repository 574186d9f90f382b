#pragma once

#include "editors/EffectView.h"
#include "ui/mods/WaveGeneratorGraph.h"

namespace tessarel
{
class VibratoProcessor;

/** The vibrato's view: its LFO as a pad for rate and depth, above five knobs. */
class VibratoUI final : public EffectView
{
public:
    explicit VibratoUI (VibratoProcessor*);

    void resized() override;

private:
    WaveGeneratorGraph graph;
};
} // namespace tessarel
