#pragma once

#include "mods/CurveMod.h"
#include "ui/mods/AutoModUI.h"
#include "ui/mods/CurveEditor.h"

namespace tessarel
{
/** The editor of a curve modulator. Message thread. */
class CurveModUI final : public AutoModUI
{
public:
    explicit CurveModUI (CurveMod*);

    void resized() override;

private:
    CurveEditor curveEditor;
    FW_Slider rate, depth, loop;
};
} // namespace tessarel
