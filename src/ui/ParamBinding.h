#pragma once

#include "params/MidiParam.h"

namespace tessarel
{
/** A control's weak reference to its parameter, which also subscribes the control to the parameter's change messages.
    Message thread.
*/
class ParamBinding
{
public:
    explicit ParamBinding (juce::ChangeListener& control) : listener (control) {}
    ~ParamBinding() { bindTo (nullptr); }

    /** Returns whether that was a change. */
    bool bindTo (MidiParam* next)
    {
        if (next == get())
            return false;

        if (param != nullptr)
            param->removeChangeListener (&listener);

        param = next;

        if (next != nullptr)
            next->addChangeListener (&listener);

        return true;
    }

    /** Null when unbound, or once the parameter has gone. */
    MidiParam* get() const noexcept { return param; }
    operator MidiParam*() const noexcept { return get(); }
    MidiParam* operator->() const noexcept { return get(); }

private:
    juce::ChangeListener& listener;
    juce::WeakReference<MidiParam> param;

    JUCE_DECLARE_NON_COPYABLE (ParamBinding)
};
} // namespace tessarel
