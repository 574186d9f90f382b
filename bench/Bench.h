#pragma once

#include "core/InternalPlugin.h"

#include <benchmark/benchmark.h>

/*  Every row is the processor time of something, against a budget. Audio is measured in R, the cost per frame of a bare stereo
    juce::dsp::Reverb in the same run, so that the figures hold on any machine. Each audio row measures R again as it ends.
*/

namespace tessarel::bench
{
/** Times a processor, switched on, prepared for blocks of 512 and given stereo noise at 48 kHz in blocks of `blockLength`. */
void addAudioRow (const juce::String& name, double budgetR, std::function<std::unique_ptr<InternalPlugin>()> make, int blockLength = 512);

/** The same, but its budget is a multiple of the cost per frame of another audio row, which must come first. */
void addRelativeAudioRow (const juce::String& name, const juce::String& otherRow, double budgetMultiple,
                          std::function<std::unique_ptr<InternalPlugin>()> make, int blockLength);

/** Times whatever `run` does in each turn of its `for (auto _ : state)`. */
void addTimedRow (const juce::String& name, double budgetMs, std::function<void (benchmark::State&)> run);

/** The same, but counting the time of every thread. */
void addBackgroundRow (const juce::String& name, double budgetMs, std::function<void (benchmark::State&)> run);

/** The time of each of `numCalls` calls in blocks of `blockLength` at `sampleRate`, in seconds, in the order of the calls. The
    processor is switched on, prepared for blocks of `preparedLength`, warmed up and given stereo noise.

    A call's time also holds what the machine adds to it now and then: another thread running in its place, an interrupt, a page
    fault, another thread's traffic through the caches. Our own processing is the same on the k-th call every time that a fresh
    processor is given the same blocks. So the same calls are timed in `numPasses` passes, each from a fresh processor with the
    same warm-up, and each call takes the least time that any pass saw: work of our own that comes in bursts recurs at its call in
    every pass, the machine's noise does not. The clock is the monotonic one, since the thread's processor clock costs a system
    call to read, as much as a short block's work.
*/
std::vector<double> timeEachCall (std::function<std::unique_ptr<InternalPlugin>()> make, int blockLength, double sampleRate,
                                  int numCalls = 10000, int preparedLength = 512, int numPasses = 9);

/** The slowest of the calls as a multiple of the average call. */
double slowestCallMultiple (const std::vector<double>& seconds);

/** The slowest call of 10 000 at 48 kHz as a multiple of the average call, each call its least over the passes of timeEachCall():
    what a host's buffer must allow beyond the mean for our own work. */
void addSlowestCallRow (const juce::String& name, double budgetMultiple, std::function<std::unique_ptr<InternalPlugin>()> make,
                        int blockLength);

/** A figure that is not a time: `measure` runs once. */
void addMeasuredRow (const juce::String& name, double budget, const juce::String& unit, std::function<double()> measure);

/** The processor time that the calling thread has taken so far, in seconds. */
double threadSeconds();

/** The processor time that all the threads of the process have taken so far, in seconds. */
double processSeconds();

/** A static one of these adds its file's rows once JUCE is running. */
struct Rows
{
    explicit Rows (void (*add)());
};
} // namespace tessarel::bench
