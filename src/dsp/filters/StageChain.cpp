#include "dsp/filters/StageChain.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace tessarel
{

namespace
{
/** Four lanes of floats, with the few operations that the chain needs. Each is one instruction where SSE2 is at hand. */
#if defined(__SSE2__) || defined(_M_X64)
struct Quad
{
    static Quad filledWith (float value) noexcept { return { _mm_set1_ps (value) }; }
    static Quad loadedFrom (const float* values) noexcept { return { _mm_loadu_ps (values) }; }

    /** Four quads as the rows of a matrix, which becomes its columns. */
    static void transpose (std::array<Quad, 4>& rows) noexcept
    {
        _MM_TRANSPOSE4_PS (rows[0].lanes, rows[1].lanes, rows[2].lanes, rows[3].lanes);
    }

    friend Quad operator+ (Quad a, Quad b) noexcept { return { _mm_add_ps (a.lanes, b.lanes) }; }
    friend Quad operator- (Quad a, Quad b) noexcept { return { _mm_sub_ps (a.lanes, b.lanes) }; }
    friend Quad operator* (Quad a, Quad b) noexcept { return { _mm_mul_ps (a.lanes, b.lanes) }; }

    /** Each lane moves up by one, the last falls out, and the first takes the value. */
    Quad shiftedIn (float value) const noexcept
    {
        return { _mm_move_ss (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (lanes), 4)), _mm_set_ss (value)) };
    }

    template <int lane>
    float get() const noexcept
    {
        return _mm_cvtss_f32 (_mm_shuffle_ps (lanes, lanes, _MM_SHUFFLE (lane, lane, lane, lane)));
    }

    /** This, with one lane taken from the other. */
    Quad withLaneOf (Quad other, size_t lane) const noexcept
    {
        alignas (16) static constexpr std::array<std::array<std::int32_t, 4>, 4> masks {
            { { -1, 0, 0, 0 }, { 0, -1, 0, 0 }, { 0, 0, -1, 0 }, { 0, 0, 0, -1 } }
        };
        const auto mask = _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (masks[lane].data())));
        return { _mm_or_ps (_mm_and_ps (mask, other.lanes), _mm_andnot_ps (mask, lanes)) };
    }

    std::array<float, 4> toArray() const noexcept
    {
        std::array<float, 4> result;
        _mm_storeu_ps (result.data(), lanes);
        return result;
    }

    __m128 lanes;
};
#else
struct Quad
{
    static Quad filledWith (float value) noexcept { return { { value, value, value, value } }; }

    static Quad loadedFrom (const float* values) noexcept
    {
        Quad result;
        std::copy_n (values, 4, result.lanes.begin());
        return result;
    }

    static void transpose (std::array<Quad, 4>& rows) noexcept
    {
        for (size_t row = 0; row < 4; ++row)
            for (size_t column = row + 1; column < 4; ++column)
                std::swap (rows[row].lanes[column], rows[column].lanes[row]);
    }

    template <typename Operation>
    static Quad eachOf (Quad a, Quad b, Operation operation) noexcept
    {
        Quad result;
        std::ranges::transform (a.lanes, b.lanes, result.lanes.begin(), operation);
        return result;
    }

    friend Quad operator+ (Quad a, Quad b) noexcept { return eachOf (a, b, std::plus()); }
    friend Quad operator- (Quad a, Quad b) noexcept { return eachOf (a, b, std::minus()); }
    friend Quad operator* (Quad a, Quad b) noexcept { return eachOf (a, b, std::multiplies()); }

    Quad shiftedIn (float value) const noexcept { return { { value, lanes[0], lanes[1], lanes[2] } }; }

    template <int lane>
    float get() const noexcept
    {
        return lanes[lane];
    }

    Quad withLaneOf (Quad other, size_t lane) const noexcept
    {
        auto result = *this;
        result.lanes[lane] = other.lanes[lane];
        return result;
    }

    std::array<float, 4> toArray() const noexcept { return lanes; }

    std::array<float, 4> lanes;
};
#endif

static_assert (StageChain::numLanes == 4);

// A stage is read as ten floats in a row: g, k and the loop gain, four weights, the wet share, and the two integrators.
using Stage = CleanSVF::Stage;
static_assert (std::is_standard_layout_v<Stage> && sizeof (Stage) == 10 * sizeof (float));
static_assert (offsetof (Stage, weights) == 3 * sizeof (float) && offsetof (Stage, wet) == 7 * sizeof (float)
               && offsetof (Stage, state) == 8 * sizeof (float));

/** What a lane beyond the queued stages reads: it runs, on nothing that reaches the block. */
const Stage idleStage {};

/** The same field of four stages, one in each lane: the first of each run of four fields that starts `offset` floats in. */
std::array<Quad, 4> fieldsOf (const std::array<const Stage*, 4>& stages, size_t offset) noexcept
{
    std::array<Quad, 4> fields;

    for (size_t lane = 0; lane < 4; ++lane)
        fields[lane] = Quad::loadedFrom (reinterpret_cast<const float*> (stages[lane]) + offset);

    Quad::transpose (fields);
    return fields;
}

// Each stage runs this many samples behind the one before it. With one, every sample would wait for the whole of the stage before;
// with two, what is left to wait for is each stage's own integrators, which no order of the same sums can shorten.
constexpr size_t skewSamples = 2;
} // namespace

void StageChain::start (juce::AudioBuffer<float>& newBlock) noexcept
{
    block = &newBlock;
    numQueued = 0;
}

bool StageChain::add (CleanSVF* left, CleanSVF* right) noexcept
{
    if (block == nullptr || block->getNumChannels() < 2 || left == nullptr || right == nullptr || left == right
        || left->getNumStages() != right->getNumStages())
        return false;

    for (size_t i = 0; i < left->getNumStages(); ++i)
    {
        queue[numQueued++] = { left, right, i };

        if (numQueued == numLanes)
            flush();
    }

    return true;
}

void StageChain::flush() noexcept
{
    if (numQueued == 0)
        return;

    const std::array channels { block->getWritePointer (0), block->getWritePointer (1) };

    [&]<size_t... counts> (std::index_sequence<counts...>)
    {
        ((numQueued == counts + 1 ? run<counts + 1> (channels, size_t (block->getNumSamples())) : void()), ...);
    }
    (std::make_index_sequence<numLanes>());

    numQueued = 0;
}

template <size_t numStages>
void StageChain::run (const std::array<float*, 2>& channels, size_t numSamples) noexcept
{
    constexpr auto lag = skewSamples * (numStages - 1); // how far the last stage runs behind the first
    constexpr std::array sides { &QueuedStage::left, &QueuedStage::right };

    struct Lanes
    {
        Quad g, gPlusK, loopGain, wet, input, lowPass, bandPass, highPass, s1, s2;
        std::array<Quad, skewSamples> outputs; // of the last steps, the oldest first
        float* samples;
    };

    const auto lanesOf = [this] (float* samples, CleanSVF* QueuedStage::*side)
    {
        std::array<const Stage*, numLanes> stages;
        stages.fill (&idleStage);

        for (size_t lane = 0; lane < numStages; ++lane)
            stages[lane] = &(queue[lane].*side)->getStage (queue[lane].index);

        // Ten fields in three runs of four, the last overlapping the second.
        const auto [g, k, loopGain, input] = fieldsOf (stages, 0);
        const auto [lowPass, bandPass, highPass, wet] = fieldsOf (stages, 4);
        const auto [unusedHighPass, unusedWet, s1, s2] = fieldsOf (stages, 6);

        return Lanes { g, g + k, loopGain, wet, input, lowPass, bandPass, highPass, s1, s2, {}, samples };
    };

    std::array lanes { lanesOf (channels[0], sides[0]), lanesOf (channels[1], sides[1]) };
    const auto two = Quad::filledWith (2), leak = Quad::filledWith (static_cast<float> (integratorLeak));
    const auto end = numSamples + lag;

    // At the edges of the block some lanes have no sample yet, or none left. They run all the same, on whatever reaches them, and
    // nothing of what they do is kept: a lane is given back its state just before its first sample, and its state is taken just
    // after its last. So a step at the edges differs from the others only in what it looks for.
    const std::array startingStates { std::pair { lanes[0].s1, lanes[0].s2 }, std::pair { lanes[1].s1, lanes[1].s2 } };
    auto finalStates = startingStates;

    const auto step = [&]<bool isEdge> (Lanes& channel, size_t time)
    {
        auto signal = channel.outputs[0].shiftedIn (! isEdge || time < numSamples ? channel.samples[time] : 0.0f);

        // As SvfStage::process(), StageWeights::apply() and CleanSVF::processSample(), term for term.
        const auto highPass = (signal - channel.s2 - channel.gPlusK * channel.s1) * channel.loopGain;
        const auto bandPass = channel.g * highPass + channel.s1;
        const auto lowPass = channel.g * bandPass + channel.s2;
        channel.s1 = two * bandPass - channel.s1;
        channel.s2 = (two * lowPass - channel.s2) * leak;

        const auto output = channel.input * signal + channel.lowPass * lowPass + channel.bandPass * bandPass + channel.highPass * highPass;
        signal = signal + channel.wet * (output - signal);

        std::shift_left (channel.outputs.begin(), channel.outputs.end(), 1);
        channel.outputs.back() = signal;

        if (! isEdge || time >= lag)
            channel.samples[time - lag] = signal.template get<int (numStages) - 1>();
    };

    for (size_t time = 0; time < end; ++time)
    {
        // Steps that read a sample and write one, after which no lane starts and none ends.
        for (; time >= lag && time + 1 < numSamples; ++time)
            for (auto& channel : lanes)
                step.template operator()<false> (channel, time);

        for (auto& channel : lanes)
            step.template operator()<true> (channel, time);

        // The stage of the next lane starts with the next step.
        if (time < lag && time % skewSamples == skewSamples - 1)
            for (size_t side = 0; side < lanes.size(); ++side)
            {
                const auto lane = (time + 1) / skewSamples;
                lanes[side].s1 = lanes[side].s1.withLaneOf (startingStates[side].first, lane);
                lanes[side].s2 = lanes[side].s2.withLaneOf (startingStates[side].second, lane);
            }

        // A stage other than the last has just filtered the block's last sample.
        if (const auto sinceLast = time + 1 - numSamples; time + 1 >= numSamples && sinceLast < lag && sinceLast % skewSamples == 0)
            for (size_t side = 0; side < lanes.size(); ++side)
            {
                const auto lane = sinceLast / skewSamples;
                finalStates[side].first = finalStates[side].first.withLaneOf (lanes[side].s1, lane);
                finalStates[side].second = finalStates[side].second.withLaneOf (lanes[side].s2, lane);
            }
    }

    for (size_t side = 0; side < sides.size(); ++side)
    {
        // The last stage has just filtered the block's last sample.
        constexpr auto last = numStages - 1;
        const auto s1 = finalStates[side].first.withLaneOf (lanes[side].s1, last).toArray();
        const auto s2 = finalStates[side].second.withLaneOf (lanes[side].s2, last).toArray();

        for (size_t lane = 0; lane < numStages; ++lane)
            (queue[lane].*sides[side])->getStage (queue[lane].index).state = { s1[lane], s2[lane] };
    }
}

} // namespace tessarel
