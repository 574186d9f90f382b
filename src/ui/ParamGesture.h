#pragma once

#include "params/MidiParam.h"

namespace tessarel
{
/** Holds a parameter's gesture open while it lives, so that a control that is rebound or deleted in mid-drag cannot leave the
    host's automation blocked. Message thread.
*/
class ParamGesture
{
public:
    explicit ParamGesture (MidiParam& held) : param (&held) { held.startGesture(); }

    ~ParamGesture()
    {
        if (param != nullptr)
            param->endGesture();
    }

    /** Null once the parameter has gone. */
    MidiParam* get() const noexcept { return param; }

private:
    juce::WeakReference<MidiParam> param;

    JUCE_DECLARE_NON_COPYABLE (ParamGesture)
};
} // namespace tessarel
