#include "params/MidiParam.h"
#include "ui/ValueText.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
TEST (ValueText, ShowsNumbersInTheirUnits)
{
    const struct
    {
        double value;
        const char *units, *prefix, *text;
    } cases[] {
        { 2500, "ms", "", "2.5 s" },   { 12.34, "ms", "", "12 ms" },       { 0.5, "ms", "", "0.50 ms" },
        { 1500, "Hz", "", "1.5 kHz" }, { 440.7, "Hz", "", "440 Hz" },      { -0.25, "dB", "", "-0.25 dB" },
        { -3.5, "dB", "", "-3.5 dB" }, { 2.9995, "dB", "", "3 dB" },       { 2.1, "dB", "", "2.1 dB" },
        { -0.004, "dB", "", "0 dB" },  { 7, "semis", "", "7 semis" },      { 0.75, "", ":1", "4.0:1 " },
        { 1, "", ":1", "∞:1 " },       { 0.25, "", "1:", "1:4 " },         { -0.125, "", "1/", "-1/8 " },
        { 0.2, "", "1/", "1/5 " },     { 3 / 32.0, "", "1/", "1/16 dot" }, { 0, "x", "1/", "0 x" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (
            getValueText (MidiParam ({ .name = "P", .range = { -5000, 5000 }, .units = c.units, .initial = c.value, .prefix = c.prefix }))
                .toStdString(),
            c.text);
}

TEST (ValueText, ShowsQuantisedMeasuresAsNoteLengths)
{
    MidiParam time ({ .name = "Time", .beatRange = { { 1 / 64.0f, 4 } }, .beat = BeatQuantizations::common });

    for (const auto& [measures, text] :
         { std::pair { 0.25f, "1/4 " }, { 1 / 12.0f, "1/8 trip" }, { 3 / 8.0f, "1/4 dot" }, { 3 / 16.0f, "1/8 dot" }, { 1.0f, "1 meas" } })
    {
        time.setParamValue (measures);
        EXPECT_EQ (getValueText (time).toStdString(), text);
    }
}

TEST (ValueText, ShowsNotesAndValueNames)
{
    EXPECT_EQ (getValueText (MidiParam ({ .name = "Note", .range = { 0, 127 }, .units = "semis", .initial = 61 })), "Db4");

    const juce::StringArray names { "Off", "Low", "Mid", "High", "Top", "Over", "Max" };
    MidiParam mode ({ .name = "Mode", .range = { 0, 6 }, .whole = true, .valueNames = names });

    for (int i = 0; i < names.size(); ++i)
    {
        mode.setParamValue ((float) i);
        EXPECT_EQ (getValueText (mode), names[i]);
    }
}
} // namespace
} // namespace tessarel::test
