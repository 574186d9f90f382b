#include "tests/support/ToneResponse.h"

namespace tessarel::test
{
double measureGain (const BufferProcess& process, const Tone& tone)
{
    constexpr int blockLength = 512;
    constexpr auto twoPi = juce::MathConstants<double>::twoPi;

    const auto step = twoPi * tone.frequencyHz / tone.sampleRate;
    const auto start = int (tone.settleSeconds * tone.sampleRate);
    const auto length = int (std::max (0.05, 6 / tone.frequencyHz) * tone.sampleRate);

    juce::AudioBuffer<float> block (2, blockLength);
    std::complex<double> correlation;

    for (int first = 0; first < start + length; first += blockLength)
    {
        for (int i = 0; i < blockLength; ++i)
            for (int channel : { 0, 1 })
                block.setSample (channel, i, float (tone.amplitude * std::sin (step * (first + i))));

        process (block);

        for (int n = std::max (first, start); n < std::min (first + blockLength, start + length); ++n)
        {
            const auto hannWindow = 1 - std::cos (twoPi * (n - start) / length);
            correlation += hannWindow * block.getSample (tone.channel, n - first) * std::polar (1.0, step * n);
        }
    }

    return 2 * std::abs (correlation) / length / tone.amplitude;
}
} // namespace tessarel::test
