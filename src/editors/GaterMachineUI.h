#pragma once

#include "editors/ChanceSequenceUI.h"
#include "editors/EffectView.h"

namespace tessarel
{
class GaterProcessor;

/** The chance gate's view: the chances of its steps, above its two knobs. */
class GaterMachineUI final : public EffectView
{
public:
    explicit GaterMachineUI (GaterProcessor*);

    void resized() override;

private:
    ChanceSequenceUI sequenceView;
};
} // namespace tessarel
