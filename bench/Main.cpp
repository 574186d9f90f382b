#include "bench/Bench.h"

#include "support/Folders.h"
#include "support/TemporaryHome.h"
#include "tools/rig/Player.h"
#include "tools/rig/Source.h"
#include "tools/rig/VirtualDisplay.h"

#include <juce_dsp/juce_dsp.h>

#include <chrono>

namespace tessarel::bench
{
namespace
{
constexpr auto sampleRate = 48000.0;
constexpr auto blockLength = 512;
constexpr auto unitRow = "R", unitCounter = "unit ns per frame";

struct Budget
{
    double limit = 0;
    bool isAudio = false;
    juce::String unit = "ms";
    std::optional<double> measured; ///< In place of the time taken.
    std::string relativeTo;         ///< An audio row whose cost per frame, times the limit, is this row's budget.
};

std::map<std::string, Budget> budgets;

std::vector<void (*)()>& rowAdders()
{
    static std::vector<void (*)()> adders;
    return adders;
}

auto* addRow (const juce::String& name, Budget budget, std::function<void (benchmark::State&)> run)
{
    budgets[name.toStdString()] = budget;
    return benchmark::RegisterBenchmark (name.toRawUTF8(), std::move (run));
}

/** Gives a process the same block of stereo noise, again and again. */
class NoiseBlocks
{
public:
    explicit NoiseBlocks (std::function<void (juce::AudioBuffer<float>&)> processToTime) : process (std::move (processToTime))
    {
        constexpr auto numWarmUpBlocks = 100;
        juce::Random random (1);

        for (int channel = 0; channel < 2; ++channel)
            std::generate_n (noise.getWritePointer (channel), blockLength, [&] { return (random.nextFloat() - 0.5f) / 2; });

        for (int i = 0; i < numWarmUpBlocks; ++i)
            runBlock();
    }

    void runBlock()
    {
        block.makeCopyOf (noise, true);
        process (block);
    }

private:
    const std::function<void (juce::AudioBuffer<float>&)> process;
    juce::AudioBuffer<float> noise { 2, blockLength }, block;
};

void timeBlocks (benchmark::State& state, std::function<void (juce::AudioBuffer<float>&)> process)
{
    NoiseBlocks blocks (std::move (process));

    for (auto _ : state)
        blocks.runBlock();
}

/** The same, cutting each block into shorter ones as a host may. */
void timeShortBlocks (benchmark::State& state, int length, std::function<void (juce::AudioBuffer<float>&)> process)
{
    timeBlocks (state,
                [&] (juce::AudioBuffer<float>& block)
                {
                    for (int start = 0; start < block.getNumSamples(); start += length)
                    {
                        juce::AudioBuffer<float> piece (block.getArrayOfWritePointers(), block.getNumChannels(), start,
                                                        std::min (length, block.getNumSamples() - start));
                        process (piece);
                    }
                });
}

/** The unit: a bare stereo reverb. */
struct UnitReverb
{
    UnitReverb() { reverb.prepare ({ sampleRate, blockLength, 2 }); }

    void operator() (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        reverb.process (juce::dsp::ProcessContextReplacing (block));
    }

    juce::dsp::Reverb reverb;
};

void timeReverb (benchmark::State& state)
{
    UnitReverb reverb;
    timeBlocks (state, std::ref (reverb));
}

/** The unit again, right after a row, so that a machine whose load changes over the run still gives fair multiples. */
double measureUnitNsPerFrame()
{
    constexpr auto numBlocks = 2000;
    UnitReverb reverb;
    NoiseBlocks blocks (std::ref (reverb));
    const auto start = threadSeconds();

    for (int i = 0; i < numBlocks; ++i)
        blocks.runBlock();

    return 1e9 * (threadSeconds() - start) / (numBlocks * blockLength);
}

/** Prints each row as it comes, and keeps them all as tab-separated text. */
class Table final : public benchmark::BenchmarkReporter
{
public:
    juce::String text;

    bool ReportContext (const Context&) override
    {
        addLine ({ "name", "ns per frame", "multiple of R", "budget in R" }, false);
        return true;
    }

    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
        {
            if (const auto unit = run.counters.find (unitCounter); unit != run.counters.end())
                unitNs = unit->second;

            addRun (run.run_name.function_name, run.cpu_accumulated_time / (double) run.iterations);
        }
    }

private:
    void addRun (const std::string& name, double seconds)
    {
        const auto budget = budgets[name];
        const auto nsPerFrame = 1e9 * seconds / blockLength, figure = budget.measured.value_or (1e3 * seconds);

        if (name == unitRow)
            unitNs = nsPerFrame;

        if (budget.isAudio)
            audioRowsR[name] = nsPerFrame / unitNs;

        if (budget.isAudio && ! budget.relativeTo.empty())
        {
            const auto limitR = budget.limit * audioRowsR[budget.relativeTo];
            addLine ({ name, juce::String (nsPerFrame, 1), juce::String (nsPerFrame / unitNs, 2),
                       juce::String (limitR, 2) + " (" + juce::String (budget.limit) + " x " + budget.relativeTo + ")" },
                     nsPerFrame / unitNs > limitR);
        }
        else if (budget.isAudio)
            addLine ({ name, juce::String (nsPerFrame, 1), juce::String (nsPerFrame / unitNs, 2), juce::String (budget.limit) },
                     nsPerFrame / unitNs > budget.limit);
        else
            addLine ({ name, juce::String (figure, 2) + " " + budget.unit, "-", juce::String (budget.limit) + " " + budget.unit },
                     figure > budget.limit);
    }

    void addLine (const juce::StringArray& cells, bool isOverBudget)
    {
        text << cells.joinIntoString ("\t") << "\n";
        std::printf ("%-48s %14s %14s %14s%s\n", cells[0].toRawUTF8(), cells[1].toRawUTF8(), cells[2].toRawUTF8(), cells[3].toRawUTF8(),
                     isOverBudget ? "  over" : "");
        std::fflush (stdout);
    }

    double unitNs = 0;
    std::map<std::string, double> audioRowsR;
};

double cpuSeconds (clockid_t clock)
{
    timespec now {};
    clock_gettime (clock, &now);
    return (double) now.tv_sec + 1e-9 * (double) now.tv_nsec;
}
} // namespace

double threadSeconds()
{
    return cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
}

double processSeconds()
{
    return cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
}

Rows::Rows (void (*add)())
{
    rowAdders().push_back (add);
}

namespace
{
std::function<void (benchmark::State&)> timeProcessor (std::function<std::unique_ptr<InternalPlugin>()> make, int length)
{
    return [make, length] (benchmark::State& state)
    {
        const auto processor = make();
        processor->enabledParam.setParamValue (1);
        Player player (*processor, sampleRate, blockLength);
        settleMessages();
        timeShortBlocks (state, length, [&] (auto& block) { player.process (block); });
        state.counters[unitCounter] = measureUnitNsPerFrame();
    };
}
} // namespace

namespace
{
/** The monotonic clock, which is read without a call into the kernel: some 40 ns here, where the thread's processor clock takes
    400 ns or more, as much as a short block's work, and varies with the kernel's bookkeeping.
*/
double clockSeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

/** One pass of timeEachCall(), from a fresh processor. */
std::vector<double> timeCallsOnce (const std::function<std::unique_ptr<InternalPlugin>()>& make, int length, double rate, int numCalls,
                                   int preparedLength)
{
    constexpr auto warmUpSeconds = 1.0;
    constexpr auto numNoiseBlocks = 64;

    const auto processor = make();
    processor->enabledParam.setParamValue (1);
    Player player (*processor, rate, preparedLength);
    settleMessages();

    juce::AudioBuffer<float> noise (2, numNoiseBlocks * length), block (2, length);
    juce::Random random (1);

    for (int channel = 0; channel < 2; ++channel)
        std::generate_n (noise.getWritePointer (channel), noise.getNumSamples(), [&] { return (random.nextFloat() - 0.5f) / 2; });

    // Reading the clock takes time too: take off what a call that does nothing costs. This comes first, so that the calls
    // timed follow one another as a host's do.
    std::vector<double> seconds ((size_t) numCalls);
    std::ranges::generate (seconds,
                           []
                           {
                               const auto before = clockSeconds();
                               return clockSeconds() - before;
                           });
    std::ranges::nth_element (seconds, seconds.begin() + numCalls / 2);
    const auto clockCost = seconds[size_t (numCalls / 2)];

    auto call = [&, index = 0]() mutable
    {
        const auto start = length * (index++ % numNoiseBlocks);

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, noise, channel, start, length);

        const auto before = clockSeconds();
        player.process (block);
        return clockSeconds() - before;
    };

    for (int i = 0; i < std::max (1000, int (warmUpSeconds * rate / length)); ++i)
        call();

    std::ranges::generate (seconds, [&] { return std::max (0.0, call() - clockCost); });
    return seconds;
}
} // namespace

std::vector<double> timeEachCall (std::function<std::unique_ptr<InternalPlugin>()> make, int length, double rate, int numCalls,
                                  int preparedLength, int numPasses)
{
    auto least = timeCallsOnce (make, length, rate, numCalls, preparedLength);

    for (int pass = 1; pass < numPasses; ++pass)
        std::ranges::transform (least, timeCallsOnce (make, length, rate, numCalls, preparedLength), least.begin(),
                                [] (double a, double b) { return std::min (a, b); });

    return least;
}

double slowestCallMultiple (const std::vector<double>& seconds)
{
    return std::ranges::max (seconds) * (double) seconds.size() / std::reduce (seconds.begin(), seconds.end());
}

void addSlowestCallRow (const juce::String& name, double budgetMultiple, std::function<std::unique_ptr<InternalPlugin>()> make, int length)
{
    addMeasuredRow (name, budgetMultiple, "x average", [=] { return slowestCallMultiple (timeEachCall (make, length, sampleRate)); });
}

void addAudioRow (const juce::String& name, double budgetR, std::function<std::unique_ptr<InternalPlugin>()> make, int length)
{
    addRow (name, { budgetR, true }, timeProcessor (std::move (make), length));
}

void addRelativeAudioRow (const juce::String& name, const juce::String& otherRow, double budgetMultiple,
                          std::function<std::unique_ptr<InternalPlugin>()> make, int length)
{
    addRow (name, { budgetMultiple, true, "R", {}, otherRow.toStdString() }, timeProcessor (std::move (make), length));
}

void addTimedRow (const juce::String& name, double budgetMs, std::function<void (benchmark::State&)> run)
{
    addRow (name, { budgetMs, false }, std::move (run));
}

void addBackgroundRow (const juce::String& name, double budgetMs, std::function<void (benchmark::State&)> run)
{
    addRow (name, { budgetMs, false }, std::move (run))->MeasureProcessCPUTime();
}

void addMeasuredRow (const juce::String& name, double budget, const juce::String& unit, std::function<double()> measure)
{
    const auto run = [=] (benchmark::State& state)
    {
        for (auto _ : state)
            budgets[name.toStdString()].measured = measure();
    };

    addRow (name, { budget, false, unit }, run)->Iterations (1);
}
} // namespace tessarel::bench

/** Takes Google Benchmark's options, and a file to write the table to. */
int main (int argc, char** argv)
{
    using namespace tessarel::bench;

    const tessarel::TemporaryHome home;
    tessarel::setMachineDataFolder (juce::File ("~/machine"));
    tessarel::tolerateMissingWindowManager();
    const juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize (&argc, argv);

    // The look-and-feel talks on standard output.
    std::cout.setstate (std::ios::failbit);

    addRow (unitRow, { 1, true }, timeReverb);

    for (const auto add : rowAdders())
        add();

    Table table;
    benchmark::RunSpecifiedBenchmarks (&table);
    return argc < 2 || juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).replaceWithText (table.text, false, false, "\n") ? 0
                                                                                                                                        : 1;
}
