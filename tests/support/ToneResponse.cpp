#include "tests/support/ToneResponse.h"

namespace tessarel::test
{
double measureGain (const std::function<void (Audio&)>& process, const Tone& tone)
{
    const auto numSettling = int (0.3 * tone.sampleRate);
    const auto numMeasured = int (std::max (0.05, 6 / tone.frequencyHz) * tone.sampleRate);

    auto audio = sine (tone.frequencyHz, tone.amplitude, numSettling + numMeasured, tone.sampleRate);
    process (audio);
    return levelAt (tail (audio, numMeasured), tone.frequencyHz, tone.channel, tone.sampleRate) / tone.amplitude;
}

double measureGainDb (Player& player, const Tone& tone)
{
    return decibels (measureGain ([&] (Audio& audio) { audio = player.render (audio); }, tone));
}
} // namespace tessarel::test
