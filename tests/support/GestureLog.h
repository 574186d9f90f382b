#pragma once

#include "params/MidiParam.h"

namespace tessarel::test
{
/** Writes down what a parameter's listeners hear: "(" and ")" for a gesture, and "v" for a run of changes. */
class GestureLog final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureLog (MidiParam& watched) : param (watched) { param.addListener (this); }
    ~GestureLog() override { param.removeListener (this); }

    /** Everything since the last call. */
    std::string take() { return std::exchange (events, {}); }

private:
    void parameterValueChanged (int, float) override { events += events.ends_with ('v') ? "" : "v"; }
    void parameterGestureChanged (int, bool isStarting) override { events += isStarting ? '(' : ')'; }

    MidiParam& param;
    std::string events;
};
} // namespace tessarel::test
