#pragma once

#include "editors/CircleScope.h"
#include "editors/EffectView.h"
#include "ui/mods/WaveGeneratorGraph.h"

namespace tessarel
{
class RingModProcessor;

/** The ring modulator's view: a pad for rate and mix, the carrier's wave and a column for each stage, all over a scope. Its compact
    form is the scope.
*/
class RingModUI final : public EffectView
{
public:
    explicit RingModUI (RingModProcessor*);

    void resized() override;

private:
    /** A pad that shows nothing but its frame. */
    struct ModGraph final : XY_Graph
    {
        explicit ModGraph (RingModProcessor*);
        void refreshGraph() override;
        bool hasNewPicture() override { return false; } // A frame, whose size only a resize changes.
    };

    void refreshUI() override;
    void addStages();
    void layOutStages (juce::Rectangle<int>);

    RingModProcessor& ringMod;
    WaveGeneratorGraph waveGraph;
    CircleScope scope;
    ModGraph modGraph;
    std::array<juce::TextButton, 3> stageButtons;
};
} // namespace tessarel
