#include "core/PresetIndex.h"
#include "core/PresetSearcher.h"
#include "library/LibraryManager.h"
#include "support/BackgroundRelease.h"
#include "support/Folders.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"

#include <fcntl.h>
#include <gtest/gtest.h>

// A preset as large as a user's folder may hold: what reading it takes, and what it does to a processor that goes meanwhile.

namespace tessarel::test
{
namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

/** Sanitizers slow reading several times, so there the preset is smaller and stopping may take longer. */
#if TESSAREL_SANITIZED
constexpr auto presetMegabytes = 40;
constexpr auto maxStoppingMs = 800.0;
#else
constexpr auto presetMegabytes = 100;
constexpr auto maxStoppingMs = 200.0;
#endif

/** A preset whose state holds many small nodes, each with a line of text, a megabyte of them to a group. It is on the disk when
    the processor starts, as a preset that the user has had for some time is.
*/
void writeLargePreset (const juce::String& product, int megabytes)
{
    const auto file = presetDir().getChildFile (product).getChildFile ("User/Large.fx");
    file.getParentDirectory().createDirectory();

    const auto node = "<p text=\"" + juce::String::repeatedString ("x", 100) + "\"/>";
    const auto group = "<g>" + juce::String::repeatedString (node, (1 << 20) / node.length()) + "</g>";

    {
        juce::FileOutputStream out (file);
        out << "<Preset name=\"Large\" pack=\"User\"><Tessarel>";

        for (int i = 0; i < megabytes; ++i)
            out << group;

        out << "</Tessarel></Preset>";
    }

    const auto descriptor = open (file.getFullPathName().toRawUTF8(), O_RDONLY);
    fsync (descriptor);
    close (descriptor);
}

/** Sanitizers keep their own heap, so there this says little. */
double residentMegabytes()
{
    const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), false);
    return (double) fields[1].getLargeIntValue() * (double) getpagesize() / (1 << 20);
}
} // namespace

TEST (LargePresetThreads, ReadingItGivesBackWhatItTookAndStopsWithinAFifthOfASecondAtAnyMoment)
{
    writeLargePreset (TestProcessor().getName(), presetMegabytes);

    // A master reads its preset folder once the host has settled, as the application does when it starts.
    const auto made = Clock::now();
    auto master = std::make_unique<TestProcessor> (TestProcessor::master);
    [[maybe_unused]] const auto before = residentMegabytes();

    ASSERT_TRUE (waitUntil ([&] { return ! master->isRefreshingPresets(); }, 300'000));
    const auto readingMs = millisecondsSince (made);
    ASSERT_TRUE (waitUntil ([] { return ! isReleasingInBackground(); }));

#if ! TESSAREL_SANITIZED
    std::cout << "Resident before reading: " << before << " MB, after: " << residentMegabytes() << " MB" << std::endl;
    EXPECT_LT (residentMegabytes() - before, 50);
#endif

    master.reset();

    // A processor that goes waits for its searcher, and then saves its settings, which on a busy disk may take any time.
    TestProcessor owner;
    auto numStopsWhileReading = 0;

    // From the first moment, while the searcher waits for the host to settle, to the last moment of reading.
    for (const auto fraction : { 0.0, 0.15, 0.3, 0.45, 0.6, 0.75 })
    {
        PresetIndex index (*owner.sharedData->getLibrary(), owner.getName());
        auto searcher = std::make_unique<PresetSearcher> (owner, index);
        const auto start = Clock::now();
        searcher->scheduleDeepRefresh();
        ASSERT_TRUE (waitUntil ([&] { return millisecondsSince (start) >= fraction * readingMs; }));

        if (! searcher->isBusy())
            continue;

        const auto stopping = Clock::now();
        searcher.reset();
        const auto stoppingMs = millisecondsSince (stopping);
        std::cout << "Stopping " << (int) (fraction * readingMs) << " ms into " << (int) readingMs << " took " << stoppingMs << " ms"
                  << std::endl;
        EXPECT_LT (stoppingMs, maxStoppingMs);
        ++numStopsWhileReading;
    }

    EXPECT_GE (numStopsWhileReading, 5) << "the preset is read too fast";
}
} // namespace tessarel::test
