#pragma once

#include "tools/rig/Player.h"

#include <thread>

/*  Test signals, stereo at 48 kHz, and measurements. Player renders them through a processor. */

namespace tessarel::test
{
using Audio = juce::AudioBuffer<float>;

inline constexpr double testRate = 48000;

Audio generate (int numSamples, const std::function<double (int sample)>&, int numChannels = 2);
Audio constant (float level, int numSamples, int numChannels = 2);
Audio sine (double hz, float peak, int numSamples, double sampleRate = testRate);
Audio impulse (int numSamples, float level = 1);

/** White, different in each channel, and the same every time. */
Audio noise (int numSamples, float peak = 0.25f, int numChannels = 2);

/** A copy of the last samples. */
Audio tail (const Audio&, int numSamples);

bool isFinite (const Audio&);
float peakOf (const Audio&);
float rmsOf (const Audio&, int channel = 0);
float lastSample (const Audio&, int channel = 0);

/** The peak level of one frequency, through a Hann window over all of the audio. */
double levelAt (const Audio&, double hz, int channel = 0, double sampleRate = testRate);
double decibels (double gain);

float largestDifference (const Audio&, const Audio&);

/** Between neighbouring samples: a click shows here. */
float largestStep (const Audio&);

/** Runs blocks of noise through a player on a thread of its own, for as long as it exists. */
class AudioThread
{
public:
    explicit AudioThread (Player&, int blockLength = 128);

    std::atomic<int> numBlocks { 0 }, numAllocations { 0 };
    std::atomic<bool> stayedFinite { true };

private:
    std::jthread thread;
};
} // namespace tessarel::test
