#include "ui/ImageOps.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TESSAREL_IMAGE_OPS_SSE2 1
#endif

// Wider paths are compiled function by function for the processors that have them, and chosen as the program runs, so the build's
// baseline stays where it is.
#if TESSAREL_IMAGE_OPS_SSE2 && defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#include <immintrin.h>
#define TESSAREL_IMAGE_OPS_AVX2 1
#define TESSAREL_AVX2 __attribute__ ((target ("avx2")))
#endif

#include <atomic>

namespace tessarel
{
namespace
{
using juce::uint32;
using juce::uint8;

constexpr auto alphaIndex = juce::PixelARGB::indexA;
constexpr auto bytesPerARGB = 4;

bool processorHasAvx2() noexcept
{
#if TESSAREL_IMAGE_OPS_AVX2
    // Also asks whether the system saves the wide registers' state.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}

std::atomic<bool>& avx2InUse() noexcept
{
    static std::atomic<bool> inUse { processorHasAvx2() };
    return inUse;
}

/** Read once for each row or each drawing, not for each pixel. */
inline bool usesAvx2() noexcept
{
#if TESSAREL_IMAGE_OPS_AVX2
    return avx2InUse().load (std::memory_order_relaxed);
#else
    return false;
#endif
}

/** One channel of a premultiplied pixel laid over another: `clearance` / 256 of what lies below shows through, rounded down, and
    the sum is held at 255, as the renderer's blend does.
*/
inline uint8 over (uint32 top, uint32 below, uint32 clearance) noexcept
{
    return (uint8) std::min<uint32> (255, top + ((below * clearance) >> 8));
}

/** `destination` has `numChannels` of the source's channels, which come first in both layouts. */
template <int numChannels>
inline void blendPixel (uint8* destination, const uint8* source) noexcept
{
    const uint32 clearance = 256 - source[alphaIndex];

    for (int channel = 0; channel < numChannels; ++channel)
        destination[channel] = over (source[channel], destination[channel], clearance);
}

/** With the source's opacity scaled by `level` / 256 first. */
inline void blendPixel (uint8* destination, const uint8* source, uint32 level) noexcept
{
    uint8 scaled[bytesPerARGB];

    for (int channel = 0; channel < bytesPerARGB; ++channel)
        scaled[channel] = (uint8) ((level * source[channel]) >> 8);

    blendPixel<bytesPerARGB> (destination, scaled);
}

#if TESSAREL_IMAGE_OPS_SSE2
/** blendPixel() on four pixels at once, four bytes each. */
inline __m128i blend4 (__m128i source, __m128i below) noexcept
{
    const auto zero = _mm_setzero_si128();
    const auto blendTwo = [] (__m128i top, __m128i under)
    {
        constexpr auto toAlpha = _MM_SHUFFLE (alphaIndex, alphaIndex, alphaIndex, alphaIndex);
        const auto alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (top, toAlpha), toAlpha);
        const auto clearance = _mm_sub_epi16 (_mm_set1_epi16 (256), alpha);
        return _mm_add_epi16 (top, _mm_srli_epi16 (_mm_mullo_epi16 (under, clearance), 8));
    };

    return _mm_packus_epi16 (blendTwo (_mm_unpacklo_epi8 (source, zero), _mm_unpacklo_epi8 (below, zero)),
                             blendTwo (_mm_unpackhi_epi8 (source, zero), _mm_unpackhi_epi8 (below, zero)));
}

/** Pixel `index`'s three bytes of four, in a register of four pixels. */
inline __m128i threeBytesOf (int index) noexcept
{
    const auto lane = [index] (int i) { return i == index ? 0x00ffffff : 0; };
    return _mm_setr_epi32 (lane (0), lane (1), lane (2), lane (3));
}

/** Four packed three-byte pixels, the first twelve of sixteen bytes, spread to four bytes each with a zero fourth. */
inline __m128i spreadThrees (__m128i packed) noexcept
{
    return _mm_or_si128 (
        _mm_or_si128 (_mm_and_si128 (packed, threeBytesOf (0)), _mm_and_si128 (_mm_slli_si128 (packed, 1), threeBytesOf (1))),
        _mm_or_si128 (_mm_and_si128 (_mm_slli_si128 (packed, 2), threeBytesOf (2)),
                      _mm_and_si128 (_mm_slli_si128 (packed, 3), threeBytesOf (3))));
}

/** The first three bytes of each of four pixels packed into the first twelve bytes, with the last four zero. */
inline __m128i packThrees (__m128i spread) noexcept
{
    return _mm_or_si128 (
        _mm_or_si128 (_mm_and_si128 (spread, threeBytesOf (0)), _mm_srli_si128 (_mm_and_si128 (spread, threeBytesOf (1)), 1)),
        _mm_or_si128 (_mm_srli_si128 (_mm_and_si128 (spread, threeBytesOf (2)), 2),
                      _mm_srli_si128 (_mm_and_si128 (spread, threeBytesOf (3)), 3)));
}

/** Sixteen three-byte pixels are three registers' worth, read and written whole: a register that held the end of one group
    and the start of the next would be read back straight after it was written, before the memory could pass it on.
*/
constexpr auto pixelsInThreeRegisters = 16;

/** Three registers of sixteen packed three-byte pixels as four of four pixels each, spread to four bytes a pixel. */
inline std::array<__m128i, 4> spreadSixteen (const uint8* packed) noexcept
{
    const auto* registers = reinterpret_cast<const __m128i*> (packed);
    const auto first = _mm_loadu_si128 (registers), second = _mm_loadu_si128 (registers + 1), third = _mm_loadu_si128 (registers + 2);

    return { spreadThrees (first), spreadThrees (_mm_or_si128 (_mm_srli_si128 (first, 12), _mm_slli_si128 (second, 4))),
             spreadThrees (_mm_or_si128 (_mm_srli_si128 (second, 8), _mm_slli_si128 (third, 8))),
             spreadThrees (_mm_srli_si128 (third, 4)) };
}

/** Sixteen three-byte pixels stored as 48 bytes, from four registers that each hold four of them in their low twelve bytes. */
inline void storePackedSixteen (uint8* packed, __m128i first, __m128i second, __m128i third, __m128i fourth) noexcept
{
    auto* registers = reinterpret_cast<__m128i*> (packed);
    _mm_storeu_si128 (registers, _mm_or_si128 (first, _mm_slli_si128 (second, 12)));
    _mm_storeu_si128 (registers + 1, _mm_or_si128 (_mm_srli_si128 (second, 4), _mm_slli_si128 (third, 8)));
    _mm_storeu_si128 (registers + 2, _mm_or_si128 (_mm_srli_si128 (third, 8), _mm_slli_si128 (fourth, 4)));
}

/** The reverse of spreadSixteen(). */
inline void packSixteen (uint8* packed, const std::array<__m128i, 4>& spread) noexcept
{
    storePackedSixteen (packed, packThrees (spread[0]), packThrees (spread[1]), packThrees (spread[2]), packThrees (spread[3]));
}

/** Returns how many pixels it has done from `x` on, four at a time. */
template <int destinationStride>
int blendRowInFours (uint8* destination, const uint8* source, int width, int x = 0) noexcept
{
    constexpr auto numPixels = 4;

    if constexpr (destinationStride == 3)
    {
        for (; x + pixelsInThreeRegisters <= width; x += pixelsInThreeRegisters)
        {
            auto* below = destination + x * destinationStride;
            auto blended = spreadSixteen (below);

            for (int i = 0; i < 4; ++i)
                blended[(size_t) i] = blend4 (
                    _mm_loadu_si128 (reinterpret_cast<const __m128i*> (source + (x + i * numPixels) * bytesPerARGB)), blended[(size_t) i]);

            packSixteen (below, blended);
        }
    }

    for (; x + numPixels <= width; x += numPixels)
    {
        const auto top = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (source + x * bytesPerARGB));
        auto* below = destination + x * destinationStride;

        if constexpr (destinationStride == bytesPerARGB)
        {
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (below), blend4 (top, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (below))));
        }
        else
        {
            alignas (16) uint8 spread[numPixels * bytesPerARGB] {};

            for (int i = 0; i < numPixels; ++i)
                std::memcpy (spread + i * bytesPerARGB, below + i * destinationStride, destinationStride);

            _mm_store_si128 (reinterpret_cast<__m128i*> (spread), blend4 (top, _mm_load_si128 (reinterpret_cast<const __m128i*> (spread))));

            for (int i = 0; i < numPixels; ++i)
                std::memcpy (below + i * destinationStride, spread + i * bytesPerARGB, destinationStride);
        }
    }

    return x;
}
#endif

#if TESSAREL_IMAGE_OPS_AVX2
/** blend4() on eight pixels at once. */
TESSAREL_AVX2 inline __m256i blend8 (__m256i source, __m256i below) noexcept
{
    const auto zero = _mm256_setzero_si256();
    const auto full = _mm256_set1_epi16 (256);
    constexpr auto toAlpha = _MM_SHUFFLE (alphaIndex, alphaIndex, alphaIndex, alphaIndex);

    // Unpacked and packed again within each half, which leaves the pixels in their order.
    const auto topLow = _mm256_unpacklo_epi8 (source, zero), topHigh = _mm256_unpackhi_epi8 (source, zero);
    const auto clearanceLow = _mm256_sub_epi16 (full, _mm256_shufflehi_epi16 (_mm256_shufflelo_epi16 (topLow, toAlpha), toAlpha));
    const auto clearanceHigh = _mm256_sub_epi16 (full, _mm256_shufflehi_epi16 (_mm256_shufflelo_epi16 (topHigh, toAlpha), toAlpha));
    const auto low =
        _mm256_add_epi16 (topLow, _mm256_srli_epi16 (_mm256_mullo_epi16 (_mm256_unpacklo_epi8 (below, zero), clearanceLow), 8));
    const auto high =
        _mm256_add_epi16 (topHigh, _mm256_srli_epi16 (_mm256_mullo_epi16 (_mm256_unpackhi_epi8 (below, zero), clearanceHigh), 8));
    return _mm256_packus_epi16 (low, high);
}

/** spreadThrees() in one byte shuffle. */
TESSAREL_AVX2 inline __m128i spreadThreesByShuffle (__m128i packed) noexcept
{
    return _mm_shuffle_epi8 (packed, _mm_setr_epi8 (0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1));
}

/** packThrees() in one byte shuffle. */
TESSAREL_AVX2 inline __m128i packThreesByShuffle (__m128i spread) noexcept
{
    return _mm_shuffle_epi8 (spread, _mm_setr_epi8 (0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
}

/** spreadSixteen() by byte shuffles. */
TESSAREL_AVX2 inline std::array<__m128i, 4> spreadSixteenByShuffles (const uint8* packed) noexcept
{
    const auto* registers = reinterpret_cast<const __m128i*> (packed);
    const auto first = _mm_loadu_si128 (registers), second = _mm_loadu_si128 (registers + 1), third = _mm_loadu_si128 (registers + 2);

    return { spreadThreesByShuffle (first), spreadThreesByShuffle (_mm_alignr_epi8 (second, first, 12)),
             spreadThreesByShuffle (_mm_alignr_epi8 (third, second, 8)), spreadThreesByShuffle (_mm_srli_si128 (third, 4)) };
}

/** packSixteen() by byte shuffles. */
TESSAREL_AVX2 inline void packSixteenByShuffles (uint8* packed, const std::array<__m128i, 4>& spread) noexcept
{
    storePackedSixteen (packed, packThreesByShuffle (spread[0]), packThreesByShuffle (spread[1]), packThreesByShuffle (spread[2]),
                        packThreesByShuffle (spread[3]));
}

/** blendRowInFours() with eight four-byte pixels, or sixteen three-byte ones, at a time before the fours. */
template <int destinationStride>
TESSAREL_AVX2 int blendRowWide (uint8* destination, const uint8* source, int width) noexcept
{
    constexpr auto numPixels = 8;
    int x = 0;

    if constexpr (destinationStride == bytesPerARGB)
    {
        for (; x + numPixels <= width; x += numPixels)
        {
            const auto top = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (source + x * bytesPerARGB));

            // A clear pixel leaves what is below it as it is, and most of a trail or a curve's layer is clear.
            if (_mm256_testz_si256 (top, top) != 0)
                continue;

            auto* below = reinterpret_cast<__m256i*> (destination + x * bytesPerARGB);
            _mm256_storeu_si256 (below, blend8 (top, _mm256_loadu_si256 (below)));
        }
    }
    else
    {
        for (; x + pixelsInThreeRegisters <= width; x += pixelsInThreeRegisters)
        {
            const auto* laid = reinterpret_cast<const __m256i*> (source + x * bytesPerARGB);
            const auto first = _mm256_loadu_si256 (laid), second = _mm256_loadu_si256 (laid + 1);
            const auto either = _mm256_or_si256 (first, second);

            if (_mm256_testz_si256 (either, either) != 0)
                continue;

            auto* below = destination + x * destinationStride;
            auto blended = spreadSixteenByShuffles (below);
            const std::array tops { _mm256_castsi256_si128 (first), _mm256_extracti128_si256 (first, 1), _mm256_castsi256_si128 (second),
                                    _mm256_extracti128_si256 (second, 1) };

            for (size_t i = 0; i < 4; ++i)
                blended[i] = blend4 (tops[i], blended[i]);

            packSixteenByShuffles (below, blended);
        }
    }

    return blendRowInFours<destinationStride> (destination, source, width, x);
}
#endif

template <int destinationStride>
void blendRow (uint8* __restrict destination, const uint8* __restrict source, int width) noexcept
{
    constexpr auto numChannels = std::min (destinationStride, bytesPerARGB);
    int x = 0;

#if TESSAREL_IMAGE_OPS_AVX2
    if (usesAvx2())
        x = blendRowWide<destinationStride> (destination, source, width);
    else
#endif
#if TESSAREL_IMAGE_OPS_SSE2
        x = blendRowInFours<destinationStride> (destination, source, width);
#endif

    for (; x < width; ++x)
    {
        const uint32 clearance = 256 - source[x * bytesPerARGB + alphaIndex];

        for (int channel = 0; channel < numChannels; ++channel)
            destination[x * destinationStride + channel] =
                over (source[x * bytesPerARGB + channel], destination[x * destinationStride + channel], clearance);
    }
}

#if TESSAREL_IMAGE_OPS_AVX2
/** fadeBytes() 32 bytes at a time; returns how many it has done. */
TESSAREL_AVX2 int fadeBytesWide (uint8* bytes, int numBytes, uint32 scale) noexcept
{
    const auto zero = _mm256_setzero_si256();
    const auto factor = _mm256_set1_epi16 ((short) scale);
    int i = 0;

    for (; i + 32 <= numBytes; i += 32)
    {
        auto* at = reinterpret_cast<__m256i*> (bytes + i);
        const auto bytesThere = _mm256_loadu_si256 (at);
        const auto low = _mm256_srli_epi16 (_mm256_mullo_epi16 (_mm256_unpacklo_epi8 (bytesThere, zero), factor), 8);
        const auto high = _mm256_srli_epi16 (_mm256_mullo_epi16 (_mm256_unpackhi_epi8 (bytesThere, zero), factor), 8);
        _mm256_storeu_si256 (at, _mm256_packus_epi16 (low, high));
    }

    return i;
}
#endif

/** Each byte scaled by `scale` / 256, rounded down: a premultiplied pixel's opacity and colour faded together. */
void fadeBytes (uint8* bytes, int numBytes, uint32 scale) noexcept
{
    int i = 0;

#if TESSAREL_IMAGE_OPS_AVX2
    if (usesAvx2())
        i = fadeBytesWide (bytes, numBytes, scale);
#endif

#if TESSAREL_IMAGE_OPS_SSE2
    const auto zero = _mm_setzero_si128();
    const auto factor = _mm_set1_epi16 ((short) scale);
    const auto fadeEight = [&] (__m128i eight) { return _mm_srli_epi16 (_mm_mullo_epi16 (eight, factor), 8); };

    for (; i + 16 <= numBytes; i += 16)
    {
        auto* at = reinterpret_cast<__m128i*> (bytes + i);
        const auto sixteen = _mm_loadu_si128 (at);
        _mm_storeu_si128 (at,
                          _mm_packus_epi16 (fadeEight (_mm_unpacklo_epi8 (sixteen, zero)), fadeEight (_mm_unpackhi_epi8 (sixteen, zero))));
    }
#endif

    for (; i < numBytes; ++i)
        bytes[i] = (uint8) ((scale * bytes[i]) >> 8);
}

//==============================================================================
using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;
using RectangleClip = juce::RenderingHelpers::ClipRegions::RectangleListRegion<SoftwareState>;

/** The software renderer keeps its state, with the image that it draws into, to itself. A pointer to that member, taken through a
    subclass, reaches it on any renderer.
*/
struct RendererState final : juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareState* find (juce::Graphics& g)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
        return renderer != nullptr ? &*(renderer->*(&RendererState::stack)) : nullptr;
    }
};

bool isOnlyTranslation (const juce::AffineTransform& t) noexcept
{
    // Within this the renderer draws the image straight, unsmoothed.
    constexpr auto tolerance = 0.002f;
    return std::abs (t.mat01) < tolerance && std::abs (t.mat10) < tolerance && std::abs (t.mat00 - 1.0f) < tolerance
           && std::abs (t.mat11 - 1.0f) < tolerance;
}

//==============================================================================
/** Steps from one position to another in a given number of equal whole steps, spreading the remainder evenly. */
class EvenSteps
{
public:
    EvenSteps (int from, int to, int numSteps, int offset) noexcept
        : steps (numSteps), step ((to - from) / numSteps), remainder ((to - from) % numSteps), error (remainder), position (from + offset)
    {
        if (error <= 0)
        {
            error += steps;
            remainder += steps;
            --step;
        }

        error -= steps;
    }

    int next() noexcept
    {
        // Without a branch: whether the remainder carries is as good as random.
        const auto current = position;
        error += remainder;
        const auto carries = (int) (error > 0);
        error -= carries * steps;
        position += step + carries;
        return current;
    }

#if TESSAREL_IMAGE_OPS_SSE2
    /** The same steps taken four at a time, for as long as it lives: its lanes hold the positions of four pixels in a row and
        the errors at them, and it hands the first lane's back to the steps when it ends. From an error within (-steps, 0]
        four remainders carry as many times as the sum exceeds 0, steps, 2 * steps and 3 * steps, which leaves it within
        (-steps, 0] again, as four calls of next() would.
    */
    class InFours
    {
    public:
        explicit InFours (EvenSteps& stepsToTake) noexcept : steps (stepsToTake)
        {
            alignas (16) int positions[4], errors[4];

            for (int k = 0; k < 4; ++k)
            {
                errors[k] = steps.error;
                positions[k] = steps.next();
            }

            position = _mm_load_si128 (reinterpret_cast<const __m128i*> (positions));
            error = _mm_load_si128 (reinterpret_cast<const __m128i*> (errors));
        }

        ~InFours()
        {
            steps.position = _mm_cvtsi128_si32 (position);
            steps.error = _mm_cvtsi128_si32 (error);
        }

        __m128i positions() const noexcept { return position; }

        void advance() noexcept
        {
            error = _mm_add_epi32 (error, fourRemainders);
            auto threshold = _mm_setzero_si128(), lessCarries = _mm_setzero_si128(), carried = _mm_setzero_si128();

            for (int k = 0; k < 4; ++k, threshold = _mm_add_epi32 (threshold, numSteps))
            {
                const auto carries = _mm_cmpgt_epi32 (error, threshold); // -1 where it does.
                lessCarries = _mm_add_epi32 (lessCarries, carries);
                carried = _mm_add_epi32 (carried, _mm_and_si128 (carries, numSteps));
            }

            error = _mm_sub_epi32 (error, carried);
            position = _mm_sub_epi32 (_mm_add_epi32 (position, fourSteps), lessCarries);
        }

    private:
        EvenSteps& steps;
        const __m128i numSteps = _mm_set1_epi32 (steps.steps), fourRemainders = _mm_set1_epi32 (4 * steps.remainder),
                      fourSteps = _mm_set1_epi32 (4 * steps.step);
        __m128i position, error;
    };
#endif

#if TESSAREL_IMAGE_OPS_AVX2
    /** The same steps taken eight at a time, as InFours takes four, but with how often the remainders carry found in one
        division: from an error e within (-steps, 0], the error e + 8 * remainder, E, lies within (-steps, 8 * steps], and the
        remainder carries ceil (E / steps) times. The errors are kept as floats, in which whole numbers below 2^24 are exact: with
        fewer than 2^21 steps the quotient of E, when it is not whole, lies more than 2^-21 from one, which is more than its
        rounding, so its ceiling is exact too.
    */
    class InEights
    {
    public:
        static constexpr auto maxSteps = 1 << 21;

        TESSAREL_AVX2 explicit InEights (EvenSteps& stepsToTake) noexcept : steps (stepsToTake)
        {
            jassert (steps.steps < maxSteps);
            alignas (32) int positions[8];
            alignas (32) float errors[8];

            for (int k = 0; k < 8; ++k)
            {
                errors[k] = (float) steps.error;
                positions[k] = steps.next();
            }

            position = _mm256_load_si256 (reinterpret_cast<const __m256i*> (positions));
            error = _mm256_load_ps (errors);
            numSteps = _mm256_set1_ps ((float) steps.steps);
            eightRemainders = _mm256_set1_ps ((float) (8 * steps.remainder));
            eightSteps = _mm256_set1_epi32 (8 * steps.step);
        }

        TESSAREL_AVX2 ~InEights()
        {
            steps.position = _mm256_cvtsi256_si32 (position);
            steps.error = (int) _mm256_cvtss_f32 (error);
        }

        TESSAREL_AVX2 __m256i positions() const noexcept { return position; }

        TESSAREL_AVX2 void advance() noexcept
        {
            const auto sum = _mm256_add_ps (error, eightRemainders);
            const auto carries = _mm256_round_ps (_mm256_div_ps (sum, numSteps), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
            error = _mm256_sub_ps (sum, _mm256_mul_ps (carries, numSteps));
            position = _mm256_add_epi32 (_mm256_add_epi32 (position, eightSteps), _mm256_cvtps_epi32 (carries));
        }

    private:
        EvenSteps& steps;
        __m256 error, numSteps, eightRemainders;
        __m256i position, eightSteps;
    };
#endif

private:
    int steps, step, remainder, error, position;
};

/** The source of a transformed fill, held by value: a byte written through any pointer could otherwise be the image's own
    dimensions, to be read back from memory at every pixel.
*/
struct Source
{
    const uint8* pixels;
    int lineStride, maxX, maxY;

    const uint8* at (int x, int y) const noexcept { return pixels + y * lineStride + x * bytesPerARGB; }

    /** Position in 1/256ths of a source pixel. Beyond the edges the outermost pixels stretch on. */
    void sampleAt (uint8* sample, int x, int y) const noexcept
    {
        const auto column = x >> 8, line = y >> 8;
        const auto fractionX = (uint32) (x & 255), fractionY = (uint32) (y & 255);
        const auto isInsideX = juce::isPositiveAndBelow (column, maxX), isInsideY = juce::isPositiveAndBelow (line, maxY);

        if (isInsideX && isInsideY)
            return average4 (sample, at (column, line), fractionX, fractionY);

        if (isInsideX)
            return average2 (sample, at (column, line < 0 ? 0 : maxY), bytesPerARGB, fractionX);

        if (isInsideY)
            return average2 (sample, at (column < 0 ? 0 : maxX, line), lineStride, fractionY);

        std::copy_n (at (std::clamp (column, 0, maxX), std::clamp (line, 0, maxY)), bytesPerARGB, sample);
    }

    void average4 (uint8* sample, const uint8* topLeft, uint32 fractionX, uint32 fractionY) const noexcept
    {
        const auto* topRight = topLeft + bytesPerARGB;
        const auto* bottomLeft = topLeft + lineStride;
        const auto* bottomRight = bottomLeft + bytesPerARGB;
        const auto left = 256 - fractionX, top = 256 - fractionY;
        const auto topLeftWeight = left * top, topRightWeight = fractionX * top, bottomRightWeight = fractionX * fractionY,
                   bottomLeftWeight = left * fractionY;

        for (int channel = 0; channel < bytesPerARGB; ++channel)
            sample[channel] = (uint8) ((256 * 128 + topLeftWeight * topLeft[channel] + topRightWeight * topRight[channel]
                                        + bottomRightWeight * bottomRight[channel] + bottomLeftWeight * bottomLeft[channel])
                                       >> 16);
    }

    static void average2 (uint8* sample, const uint8* first, int toSecond, uint32 fraction) noexcept
    {
        for (int channel = 0; channel < bytesPerARGB; ++channel)
            sample[channel] = (uint8) ((128 + (256 - fraction) * first[channel] + fraction * first[toSecond + channel]) >> 8);
    }

#if TESSAREL_IMAGE_OPS_SSE2
    /** Four samples at once, as sampleAt() gives them. */
    void sampleFour (uint8* samples, __m128i x, __m128i y) const noexcept
    {
        if (sampleFourInside (samples, x, y))
            return;

        alignas (16) int xs[4], ys[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (xs), x);
        _mm_store_si128 (reinterpret_cast<__m128i*> (ys), y);

        for (int i = 0; i < 4; ++i)
            sampleAt (samples + i * bytesPerARGB, xs[i], ys[i]);
    }

    /** average4() of four samples where all four lie inside the source, with the same integer sums; false, having sampled
        nothing, where any does not.
    */
    bool sampleFourInside (uint8* samples, __m128i x, __m128i y) const noexcept
    {
        const auto columns = _mm_srai_epi32 (x, 8), lines = _mm_srai_epi32 (y, 8);
        const auto isBelow = [] (__m128i values, int limit)
        { return _mm_and_si128 (_mm_cmpgt_epi32 (values, _mm_set1_epi32 (-1)), _mm_cmplt_epi32 (values, _mm_set1_epi32 (limit))); };

        if (_mm_movemask_epi8 (_mm_and_si128 (isBelow (columns, maxX), isBelow (lines, maxY))) != 0xffff)
            return false;

        // The top-left neighbours' offsets: SSE2 multiplies 32-bit lanes only two at a time, into 64 bits.
        const auto stride = _mm_set1_epi32 (lineStride);
        constexpr auto lowHalves = _MM_SHUFFLE (0, 0, 2, 0);
        const auto evenLines = _mm_shuffle_epi32 (_mm_mul_epu32 (lines, stride), lowHalves);
        const auto oddLines = _mm_shuffle_epi32 (_mm_mul_epu32 (_mm_srli_epi64 (lines, 32), stride), lowHalves);
        alignas (16) int offsets[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (offsets),
                         _mm_add_epi32 (_mm_unpacklo_epi32 (evenLines, oddLines), _mm_slli_epi32 (columns, 2)));

        // Each sample's fraction in all four of its channels: the first two samples' eight, then the last two's.
        const auto spread = [] (__m128i positions)
        {
            const auto fractions = _mm_and_si128 (positions, _mm_set1_epi32 (255));
            const auto narrowed = _mm_packs_epi32 (fractions, fractions);
            const auto doubled = _mm_unpacklo_epi16 (narrowed, narrowed);
            return std::pair (_mm_unpacklo_epi32 (doubled, doubled), _mm_unpackhi_epi32 (doubled, doubled));
        };
        const auto [rightFirst, rightLast] = spread (x);
        const auto [downFirst, downLast] = spread (y);

        const auto firstTwo = averageTwo (pixels + offsets[0], pixels + offsets[1], rightFirst, downFirst);
        const auto lastTwo = averageTwo (pixels + offsets[2], pixels + offsets[3], rightLast, downLast);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (samples), _mm_packus_epi16 (firstTwo, lastTwo));
        return true;
    }

    /** average4() of two samples, eight channels side by side in 16 bits each, given the top-left neighbours and each channel's
        fractions. Across a row, (256 - fx) * left + fx * right stays within 256 * 255, in 16 bits. Down the column the sum of
        (256 - fy) * upper + fy * lower, which needs 24, is taken as its high bytes' sum * 256 plus its low bytes' sum, each of
        which fits 16 bits again; carried out of the low bytes, the half for rounding and the shift by 16 come out exact.
    */
    __m128i averageTwo (const uint8* first, const uint8* second, __m128i right, __m128i down) const noexcept
    {
        const auto zero = _mm_setzero_si128();
        const auto full = _mm_set1_epi16 (256);

        // A pixel and its right-hand neighbour are eight bytes in a row. Unpacked: the two left pixels, then the two right ones.
        const auto pairs = [] (const uint8* a, const uint8* b)
        {
            return _mm_unpacklo_epi32 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (a)),
                                       _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (b)));
        };
        const auto left = _mm_sub_epi16 (full, right);
        const auto across = [&] (__m128i both) {
            return _mm_add_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (both, zero), left),
                                  _mm_mullo_epi16 (_mm_unpackhi_epi8 (both, zero), right));
        };
        const auto upper = across (pairs (first, second)), lower = across (pairs (first + lineStride, second + lineStride));

        const auto up = _mm_sub_epi16 (full, down);
        const auto lowByte = _mm_set1_epi16 (255);
        const auto highSum =
            _mm_add_epi16 (_mm_mullo_epi16 (_mm_srli_epi16 (upper, 8), up), _mm_mullo_epi16 (_mm_srli_epi16 (lower, 8), down));
        const auto lowSum =
            _mm_add_epi16 (_mm_mullo_epi16 (_mm_and_si128 (upper, lowByte), up), _mm_mullo_epi16 (_mm_and_si128 (lower, lowByte), down));

        return _mm_srli_epi16 (_mm_add_epi16 (_mm_add_epi16 (highSum, _mm_srli_epi16 (lowSum, 8)), _mm_set1_epi16 (128)), 8);
    }

    /** Samples a span four pixels at a time for as long as four remain, and returns how many it has sampled. */
    int sampleInFours (uint8* samples, EvenSteps& stepsX, EvenSteps& stepsY, int width) const noexcept
    {
        EvenSteps::InFours fourX (stepsX), fourY (stepsY);
        int i = 0;

        for (; i + 4 <= width; i += 4, samples += 4 * bytesPerARGB, fourX.advance(), fourY.advance())
            sampleFour (samples, fourX.positions(), fourY.positions());

        return i;
    }
#endif

#if TESSAREL_IMAGE_OPS_AVX2
    /** sampleInFours() eight pixels at a time for as long as eight remain, then four. */
    TESSAREL_AVX2 int sampleInEightsWide (uint8* samples, EvenSteps& stepsX, EvenSteps& stepsY, int width) const noexcept
    {
        int i = 0;

        if (width >= 8 && width < EvenSteps::InEights::maxSteps)
        {
            EvenSteps::InEights eightX (stepsX), eightY (stepsY);

            for (; i + 8 <= width; i += 8, eightX.advance(), eightY.advance())
            {
                const auto x = eightX.positions(), y = eightY.positions();
                auto* sample = samples + i * bytesPerARGB;

                if (! sampleFourInsideWide (sample, _mm256_castsi256_si128 (x), _mm256_castsi256_si128 (y)))
                    sampleFourAnywhere (sample, _mm256_castsi256_si128 (x), _mm256_castsi256_si128 (y));

                if (! sampleFourInsideWide (sample + 4 * bytesPerARGB, _mm256_extracti128_si256 (x, 1), _mm256_extracti128_si256 (y, 1)))
                    sampleFourAnywhere (sample + 4 * bytesPerARGB, _mm256_extracti128_si256 (x, 1), _mm256_extracti128_si256 (y, 1));
            }
        }

        if (i + 4 <= width)
            i += sampleInFoursWide (samples + i * bytesPerARGB, stepsX, stepsY, width - i);

        return i;
    }

    /** Four samples one at a time, as sampleAt() gives them. */
    TESSAREL_AVX2 void sampleFourAnywhere (uint8* samples, __m128i x, __m128i y) const noexcept
    {
        alignas (16) int xs[4], ys[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (xs), x);
        _mm_store_si128 (reinterpret_cast<__m128i*> (ys), y);

        for (int k = 0; k < 4; ++k)
            sampleAt (samples + k * bytesPerARGB, xs[k], ys[k]);
    }

    /** sampleInFours() with all four samples' sums side by side in one register. */
    TESSAREL_AVX2 int sampleInFoursWide (uint8* samples, EvenSteps& stepsX, EvenSteps& stepsY, int width) const noexcept
    {
        EvenSteps::InFours fourX (stepsX), fourY (stepsY);
        int i = 0;

        for (; i + 4 <= width; i += 4, samples += 4 * bytesPerARGB, fourX.advance(), fourY.advance())
        {
            const auto x = fourX.positions(), y = fourY.positions();

            if (! sampleFourInsideWide (samples, x, y))
                sampleFourAnywhere (samples, x, y);
        }

        return i;
    }

    /** sampleFourInside() with the same sums, four samples' sixteen channels at a time. */
    TESSAREL_AVX2 bool sampleFourInsideWide (uint8* samples, __m128i x, __m128i y) const noexcept
    {
        const auto columns = _mm_srai_epi32 (x, 8), lines = _mm_srai_epi32 (y, 8);
        const auto both = _mm256_inserti128_si256 (_mm256_castsi128_si256 (columns), lines, 1);
        const auto limits = _mm256_inserti128_si256 (_mm256_castsi128_si256 (_mm_set1_epi32 (maxX)), _mm_set1_epi32 (maxY), 1);
        const auto isInside = _mm256_and_si256 (_mm256_cmpgt_epi32 (both, _mm256_set1_epi32 (-1)), _mm256_cmpgt_epi32 (limits, both));

        if (_mm256_movemask_epi8 (isInside) != -1)
            return false;

        const auto offsets = _mm_add_epi32 (_mm_mullo_epi32 (lines, _mm_set1_epi32 (lineStride)), _mm_slli_epi32 (columns, 2));
        const auto* first = pixels + _mm_cvtsi128_si32 (offsets);
        const auto* second = pixels + _mm_extract_epi32 (offsets, 1);
        const auto* third = pixels + _mm_extract_epi32 (offsets, 2);
        const auto* fourth = pixels + _mm_extract_epi32 (offsets, 3);

        // Each sample's pixel and its right-hand neighbour, eight bytes: the first two samples', then the last two's.
        const auto upper = acrossFour (first, second, third, fourth, x);
        const auto lower = acrossFour (first + lineStride, second + lineStride, third + lineStride, fourth + lineStride, x);

        // Down the column, in two 16-bit sums as averageTwo() takes it.
        const auto full = _mm256_set1_epi16 (256), lowByte = _mm256_set1_epi16 (255);
        const auto down = spreadFractions (y), up = _mm256_sub_epi16 (full, down);
        const auto highSum = _mm256_add_epi16 (_mm256_mullo_epi16 (_mm256_srli_epi16 (upper, 8), up),
                                               _mm256_mullo_epi16 (_mm256_srli_epi16 (lower, 8), down));
        const auto lowSum = _mm256_add_epi16 (_mm256_mullo_epi16 (_mm256_and_si256 (upper, lowByte), up),
                                              _mm256_mullo_epi16 (_mm256_and_si256 (lower, lowByte), down));
        const auto sums =
            _mm256_srli_epi16 (_mm256_add_epi16 (_mm256_add_epi16 (highSum, _mm256_srli_epi16 (lowSum, 8)), _mm256_set1_epi16 (128)), 8);

        _mm_storeu_si128 (reinterpret_cast<__m128i*> (samples),
                          _mm_packus_epi16 (_mm256_castsi256_si128 (sums), _mm256_extracti128_si256 (sums, 1)));
        return true;
    }

    /** Each sample's fraction, the low byte of its position, in all four of its channels' 16 bits. */
    TESSAREL_AVX2 static __m256i spreadFractions (__m128i positions) noexcept
    {
        const auto toLanes = _mm256_setr_epi8 (0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, //
                                               8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
        return _mm256_shuffle_epi8 (_mm256_broadcastsi128_si256 (positions), toLanes);
    }

    /** (256 - fx) * left + fx * right in each channel of four samples, whose left pixels are given, in 16 bits each: the first two
        samples in the low half, the last two in the high.
    */
    TESSAREL_AVX2 static __m256i acrossFour (const uint8* first, const uint8* second, const uint8* third, const uint8* fourth,
                                             __m128i x) noexcept
    {
        const auto pairOf = [] (const uint8* pixel) TESSAREL_AVX2 { return _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pixel)); };
        const auto pairs = _mm256_inserti128_si256 (_mm256_castsi128_si256 (_mm_unpacklo_epi64 (pairOf (first), pairOf (second))),
                                                    _mm_unpacklo_epi64 (pairOf (third), pairOf (fourth)), 1);
        const auto lefts = _mm256_shuffle_epi8 (pairs, _mm256_setr_epi8 (0, -1, 1, -1, 2, -1, 3, -1, 8, -1, 9, -1, 10, -1, 11, -1, //
                                                                         0, -1, 1, -1, 2, -1, 3, -1, 8, -1, 9, -1, 10, -1, 11, -1));
        const auto rights = _mm256_shuffle_epi8 (pairs, _mm256_setr_epi8 (4, -1, 5, -1, 6, -1, 7, -1, 12, -1, 13, -1, 14, -1, 15, -1, //
                                                                          4, -1, 5, -1, 6, -1, 7, -1, 12, -1, 13, -1, 14, -1, 15, -1));
        const auto right = spreadFractions (x), left = _mm256_sub_epi16 (_mm256_set1_epi16 (256), right);
        return _mm256_add_epi16 (_mm256_mullo_epi16 (lefts, left), _mm256_mullo_epi16 (rights, right));
    }
#endif
};

/** Fills the spans of an edge table with a transformed, bilinearly smoothed ARGB image, the way the renderer does: each span steps
    evenly, in 1/256ths of a pixel, between the source positions of its two ends.
*/
class TransformedImageFill
{
public:
    /** `alpha` is the opacity of the whole image, 0..255, as the renderer keeps it. */
    TransformedImageFill (const juce::Image::BitmapData& destinationData, const juce::Image::BitmapData& sourceData,
                          const juce::AffineTransform& transform, uint8 alpha)
        : destination (destinationData), source { sourceData.data, sourceData.lineStride, sourceData.width - 1, sourceData.height - 1 },
          toSource (transform.inverted()), extraAlpha ((uint32) alpha + 1)
    {
        jassert (sourceData.pixelStride == bytesPerARGB && destinationData.pixelStride == bytesPerARGB);
    }

    void setEdgeTableYPos (int y) noexcept
    {
        currentY = y;
        row = destination.getLinePointer (y);
    }

    // The image's own opacity scales each level first, rounded down as the renderer does.
    void handleEdgeTablePixel (int x, int level) noexcept { fill (x, 1, ((uint32) level * extraAlpha) >> 8); }
    void handleEdgeTablePixelFull (int x) noexcept { fill (x, 1, extraAlpha); }

    void handleEdgeTableLine (int x, int width, int level) noexcept
    {
        const auto scaled = ((uint32) level * extraAlpha) >> 8;
        fill (x, width, scaled < (uint32) nearlyFull ? scaled : full);
    }

    void handleEdgeTableLineFull (int x, int width) noexcept { handleEdgeTableLine (x, width, 255); }

private:
    static constexpr uint32 full = 256;
    static constexpr int nearlyFull = 0xfe; ///< A run this opaque is drawn as opaque; a lone pixel is not.

    void fill (int x, int width, uint32 level) noexcept
    {
        // Sampled at pixel centres; the positions come back half a pixel early, so that a pixel's weight peaks at its centre.
        constexpr auto centre = 0.5f, subPixels = 256.0f;
        constexpr auto backToCorner = -128;

        auto startX = (float) x + centre, startY = (float) currentY + centre;
        auto endX = startX + (float) width, endY = startY;
        toSource.transformPoints (startX, startY, endX, endY);

        EvenSteps stepsX ((int) (startX * subPixels), (int) (endX * subPixels), width, backToCorner);
        EvenSteps stepsY ((int) (startY * subPixels), (int) (endY * subPixels), width, backToCorner);
        const auto from = source;

        // The whole span is sampled before any of it is laid down, so that the laying runs four pixels at a time.
        auto* sample = samples.data();
        int i = 0;

#if TESSAREL_IMAGE_OPS_SSE2
        if (width >= 4)
        {
#if TESSAREL_IMAGE_OPS_AVX2
            if (isWide)
                i = from.sampleInEightsWide (sample, stepsX, stepsY, width);
            else
#endif
                i = from.sampleInFours (sample, stepsX, stepsY, width);

            sample += i * bytesPerARGB;
        }
#endif

        for (; i < width; ++i, sample += bytesPerARGB)
        {
            const auto sourceX = stepsX.next(), sourceY = stepsY.next();
            from.sampleAt (sample, sourceX, sourceY);
        }

        auto* pixel = row + x * bytesPerARGB;

        if (level == full)
            return blendRow<bytesPerARGB> (pixel, samples.data(), width);

        for (int i = 0; i < width; ++i)
            blendPixel (pixel + i * bytesPerARGB, samples.data() + i * bytesPerARGB, level);
    }

    const juce::Image::BitmapData& destination;
    const Source source;
    const juce::AffineTransform toSource;
    const uint32 extraAlpha; ///< 1..256, where 256 is opaque.
    const bool isWide = usesAvx2();
    std::vector<uint8> samples = std::vector<uint8> ((size_t) (destination.width * bytesPerARGB));
    int currentY = 0;
    uint8* row = nullptr;
};

/** TransformedImageFill for a transform that only scales and moves, in fewer steps. Under it every span of a row starts on the
    same source line, and a column of the destination samples the same source columns at every row whose spans split alike. So a
    line of the source is sampled across once for all the rows that read it, and each pixel only blends two of those samples down:
    the same sum as average4() in another order, whole numbers below 2^24, where floats are exact. Beyond the edges the outermost
    pixels stretch on, as there.
*/
class ScaledImageFill
{
public:
    ScaledImageFill (const juce::Image::BitmapData& destinationData, const juce::Image::BitmapData& sourceData,
                     const juce::AffineTransform& transform)
        : destination (destinationData), source { sourceData.data, sourceData.lineStride, sourceData.width - 1, sourceData.height - 1 },
          toSource (transform.inverted())
    {
        jassert (sourceData.pixelStride == bytesPerARGB && destinationData.pixelStride == bytesPerARGB);
        jassert (juce::exactlyEqual (transform.mat01, 0.0f) && juce::exactlyEqual (transform.mat10, 0.0f));
        spansOfRow.reserve ((size_t) destination.width);
        spansOfRowBefore.reserve ((size_t) destination.width);

        for (auto& line : acrossLines)
            line.values.resize ((size_t) (destination.width * bytesPerARGB));
    }

    void setEdgeTableYPos (int y) noexcept
    {
        currentY = y;
        row = destination.getLinePointer (y);
        std::swap (spansOfRow, spansOfRowBefore);
        spansOfRow.clear();
    }

    void handleEdgeTablePixel (int x, int level) noexcept { fill (x, 1, (uint32) level); }
    void handleEdgeTablePixelFull (int x) noexcept { fill (x, 1, full); }
    void handleEdgeTableLine (int x, int width, int level) noexcept { fill (x, width, level < nearlyFull ? (uint32) level : full); }
    void handleEdgeTableLineFull (int x, int width) noexcept { fill (x, width, full); }

private:
    static constexpr uint32 full = 256;
    static constexpr int nearlyFull = 0xfe;
    static constexpr auto centre = 0.5f, subPixels = 256.0f;
    static constexpr auto backToCorner = -128;

    struct AcrossLine
    {
        int line = -1;
        std::vector<float> values; ///< Of each column, four channels: the two pixels beside its position, weighted.
    };

    void fill (int x, int width, uint32 level) noexcept
    {
        // The positions of TransformedImageFill's even steps. The source line is the same along the span.
        auto startX = (float) x + centre, startY = (float) currentY + centre;
        auto endX = startX + (float) width, endY = startY;
        toSource.transformPoints (startX, startY, endX, endY);
        placeColumns (x, width, (int) (startX * subPixels), (int) (endX * subPixels));

        const auto sourceY = (int) (startY * subPixels) + backToCorner;
        const auto line = sourceY >> 8;
        const auto fractionY = (float) (sourceY & 255);
        const auto isInside = juce::isPositiveAndBelow (line, source.maxY);
        const auto topLine = isInside ? line : std::clamp (line, 0, source.maxY), bottomLine = isInside ? line + 1 : topLine;
        const auto* top = across (topLine, bottomLine);
        const auto* bottom = across (bottomLine, topLine);
        blendDown (samples.data() + x * bytesPerARGB, top + x * bytesPerARGB, bottom + x * bytesPerARGB, width, fractionY, isWide);

        auto* pixel = row + x * bytesPerARGB;
        const auto* laid = samples.data() + x * bytesPerARGB;

        if (level == full)
            return blendRow<bytesPerARGB> (pixel, laid, width);

        for (int i = 0; i < width; ++i)
            blendPixel (pixel + i * bytesPerARGB, laid + i * bytesPerARGB, level);
    }

    /** The source positions of a span's columns. Rows split alike step alike, so a span is stepped through only where it differs
        from the one in its place in the row before.
    */
    void placeColumns (int x, int width, int from, int to) noexcept
    {
        const Span span { x, width, from, to };
        const auto index = spansOfRow.size();
        spansOfRow.push_back (span);

        if (index < spansOfRowBefore.size() && spansOfRowBefore[index] == span)
            return;

        EvenSteps steps (from, to, width, backToCorner);

        for (int i = x; i < x + width; ++i)
            columns[(size_t) i] = steps.next();

        // What was sampled across the lines may have been at other positions.
        for (auto& line : acrossLines)
            line.line = -1;
    }

    /** `width` samples between two lines' samples across, `fractionY` / 256 of the way down. */
    static void blendDown (uint8* sample, const float* top, const float* bottom, int width, float fractionY, bool isWide) noexcept
    {
        const auto topWeight = subPixels - fractionY;
        auto i = 0;

#if TESSAREL_IMAGE_OPS_AVX2
        if (isWide)
            i = blendDownWide (sample, top, bottom, width, fractionY);
#else
        juce::ignoreUnused (isWide);
#endif

#if TESSAREL_IMAGE_OPS_SSE2
        const auto half = _mm_set1_ps (256 * 128), weightTop = _mm_set1_ps (topWeight), weightBottom = _mm_set1_ps (fractionY);
        const auto pixelAt = [&] (int offset)
        {
            const auto sum = _mm_add_ps (_mm_add_ps (half, _mm_mul_ps (_mm_loadu_ps (top + offset), weightTop)),
                                         _mm_mul_ps (_mm_loadu_ps (bottom + offset), weightBottom));
            return _mm_srli_epi32 (_mm_cvttps_epi32 (sum), 16);
        };

        for (; i + 4 <= width; i += 4)
        {
            const auto offset = i * bytesPerARGB;
            const auto firstTwo = _mm_packs_epi32 (pixelAt (offset), pixelAt (offset + 4));
            const auto lastTwo = _mm_packs_epi32 (pixelAt (offset + 8), pixelAt (offset + 12));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (sample + offset), _mm_packus_epi16 (firstTwo, lastTwo));
        }
#endif

        for (; i < width; ++i)
            for (int channel = 0; channel < bytesPerARGB; ++channel)
            {
                const auto at = i * bytesPerARGB + channel;
                sample[at] = (uint8) ((uint32) (256 * 128 + top[at] * topWeight + bottom[at] * fractionY) >> 16);
            }
    }

    /** The samples across one line of the source at every column's position, made once, and kept beside `alsoNeeded`. */
    const float* across (int line, int alsoNeeded) noexcept
    {
        for (auto& made : acrossLines)
            if (made.line == line)
                return made.values.data();

        auto& made = acrossLines[acrossLines[0].line == alsoNeeded ? 1 : 0];
        made.line = line;
        auto* values = made.values.data();

#if TESSAREL_IMAGE_OPS_AVX2
        if (isWide)
        {
            acrossWide (values, line);
            return values;
        }
#endif

        for (size_t i = 0; i < columns.size(); ++i)
            acrossAt (values, i, line);

        return values;
    }

    /** One column's sample across a line. */
    void acrossAt (float* values, size_t i, int line) const noexcept
    {
        const auto column = columns[i] >> 8;
        const auto fractionX = (uint32) (columns[i] & 255);
        const auto isInside = juce::isPositiveAndBelow (column, source.maxX);
        const auto* left = source.at (isInside ? column : std::clamp (column, 0, source.maxX), line);
        auto* value = values + i * bytesPerARGB;

        for (int channel = 0; channel < bytesPerARGB; ++channel)
            value[channel] = isInside ? (float) ((256 - fractionX) * left[channel] + fractionX * left[bytesPerARGB + channel])
                                      : (float) (256 * left[channel]);
    }

#if TESSAREL_IMAGE_OPS_AVX2
    /** blendDown() eight samples at a time, with the same sums; returns how many it has done. */
    TESSAREL_AVX2 static int blendDownWide (uint8* sample, const float* top, const float* bottom, int width, float fractionY) noexcept
    {
        const auto half = _mm256_set1_ps (256 * 128), weightTop = _mm256_set1_ps (subPixels - fractionY),
                   weightBottom = _mm256_set1_ps (fractionY);
        // Packing within each half leaves the even samples in the low half, the odd ones in the high: back in order.
        const auto inOrder = _mm256_setr_epi32 (0, 4, 1, 5, 2, 6, 3, 7);
        int i = 0;

        for (; i + 8 <= width; i += 8)
        {
            const auto offset = i * bytesPerARGB;
            __m256i pairs[4];

            for (int k = 0; k < 4; ++k)
            {
                const auto at = offset + 8 * k;
                const auto sum = _mm256_add_ps (_mm256_add_ps (half, _mm256_mul_ps (_mm256_loadu_ps (top + at), weightTop)),
                                                _mm256_mul_ps (_mm256_loadu_ps (bottom + at), weightBottom));
                pairs[k] = _mm256_srli_epi32 (_mm256_cvttps_epi32 (sum), 16);
            }

            const auto packed = _mm256_packus_epi16 (_mm256_packs_epi32 (pairs[0], pairs[1]), _mm256_packs_epi32 (pairs[2], pairs[3]));
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (sample + offset), _mm256_permutevar8x32_epi32 (packed, inOrder));
        }

        return i;
    }

    /** The samples across a line, four columns at a time where all four and their neighbours lie inside the source. */
    TESSAREL_AVX2 void acrossWide (float* values, int line) const noexcept
    {
        const auto numColumns = (int) columns.size();
        const auto* lineStart = source.at (0, line);
        const auto limit = _mm_set1_epi32 (source.maxX), none = _mm_set1_epi32 (-1);
        int i = 0;

        for (; i + 4 <= numColumns; i += 4)
        {
            const auto positions = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (columns.data() + i));
            const auto column = _mm_srai_epi32 (positions, 8);

            if (_mm_movemask_epi8 (_mm_and_si128 (_mm_cmpgt_epi32 (column, none), _mm_cmplt_epi32 (column, limit))) != 0xffff)
            {
                for (int k = 0; k < 4; ++k)
                    acrossAt (values, (size_t) (i + k), line);

                continue;
            }

            // Each channel's sum is at most 256 * 255: exact in 16 bits unsigned, and then as a float.
            const auto offsets = _mm_slli_epi32 (column, 2);
            const auto sums =
                Source::acrossFour (lineStart + _mm_cvtsi128_si32 (offsets), lineStart + _mm_extract_epi32 (offsets, 1),
                                    lineStart + _mm_extract_epi32 (offsets, 2), lineStart + _mm_extract_epi32 (offsets, 3), positions);
            const auto toFloats = [] (__m128i eight) TESSAREL_AVX2 { return _mm256_cvtepi32_ps (_mm256_cvtepu16_epi32 (eight)); };
            _mm256_storeu_ps (values + i * bytesPerARGB, toFloats (_mm256_castsi256_si128 (sums)));
            _mm256_storeu_ps (values + i * bytesPerARGB + 8, toFloats (_mm256_extracti128_si256 (sums, 1)));
        }

        for (; i < numColumns; ++i)
            acrossAt (values, (size_t) i, line);
    }
#endif

    struct Span
    {
        int x = 0, width = 0, from = 0, to = 0;
        bool operator== (const Span&) const = default;
    };

    const juce::Image::BitmapData& destination;
    const Source source;
    const juce::AffineTransform toSource;
    std::vector<int> columns = std::vector<int> ((size_t) destination.width);
    std::vector<Span> spansOfRow, spansOfRowBefore;
    std::array<AcrossLine, 2> acrossLines;
    std::vector<uint8> samples = std::vector<uint8> ((size_t) (destination.width * bytesPerARGB));
    int currentY = 0;
    uint8* row = nullptr;
    const bool isWide = usesAvx2();
};

/** Fills the area that the renderer fills for an image drawn with `transform`: the source's outline, antialiased, within the
    destination. Its edge table is made here a band of lines at a time, each line as it would be in one table for the whole: across
    a nearly level edge a line holds hundreds of points, and a table that must grow for them is copied whole into fresh memory.
*/
template <typename Fill>
void fillOutline (const juce::Image::BitmapData& destination, juce::Rectangle<int> sourceBounds, const juce::AffineTransform& transform,
                  Fill& fill)
{
    constexpr auto linesPerBand = 32;
    juce::Path outline;
    outline.addRectangle (sourceBounds);

    for (int top = 0; top < destination.height; top += linesPerBand)
    {
        const juce::Rectangle band (0, top, destination.width, std::min (linesPerBand, destination.height - top));
        juce::EdgeTable area (juce::RectangleList<int> { band });
        area.clipToEdgeTable (juce::EdgeTable (band, outline, transform));
        area.iterate (fill);
    }
}
/** Where the context is the software renderer, moved only by whole pixels, clipped to rectangles and drawing at full opacity, runs
    `layRow (onto, pixelStride, laid, width)` along each row of the pixels that an ARGB source covers there, and returns true;
    otherwise leaves the drawing to the context, and returns false.
*/
template <typename LayRow>
bool layOntoPixels (juce::Graphics& g, const juce::Image& source, juce::Point<int> position, LayRow&& layRow)
{
    const auto* state = RendererState::find (g);
    const auto* clip = state != nullptr ? dynamic_cast<const RectangleClip*> (state->clip.get()) : nullptr;

    if (clip == nullptr || ! state->transform.isOnlyTranslated || state->fillType.colour.getAlpha() != 255
        || state->image.getFormat() == juce::Image::SingleChannel || source.getFormat() != juce::Image::ARGB)
        return false;

    const auto origin = position + state->transform.offset;
    const auto area = source.getBounds().withPosition (origin).getIntersection (state->image.getBounds());
    const juce::Image::BitmapData to (state->image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);

    for (const auto& rectangle : clip->clip)
    {
        const auto span = rectangle.getIntersection (area);

        for (int y = span.getY(); y < span.getBottom(); ++y)
            layRow (to.getPixelPointer (span.getX(), y), to.pixelStride, from.getPixelPointer (span.getX() - origin.x, y - origin.y),
                    span.getWidth());
    }

    return true;
}
} // namespace

//==============================================================================
void clearTo (juce::Image& image, juce::Colour colour)
{
    jassert (image.getFormat() == juce::Image::ARGB);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto pixel = colour.getPixelARGB();
    const auto width = data.width;

    for (int y = 0; y < data.height; ++y)
        std::fill_n (reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y)), width, pixel);
}

bool isTransparent (const juce::Image& image)
{
    jassert (image.getFormat() == juce::Image::ARGB);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const auto numBytes = (size_t) (data.width * bytesPerARGB);

    for (int y = 0; y < data.height; ++y)
    {
        // Premultiplied, so a transparent pixel is all zeros.
        const auto* line = data.getLinePointer (y);

        if (std::any_of (line, line + numBytes, [] (auto byte) { return byte != 0; }))
            return false;
    }

    return true;
}

void copyPixels (juce::Image& destination, const juce::Image& source)
{
    jassert (destination.getFormat() == source.getFormat() && destination.getBounds() == source.getBounds());
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly), to (destination, juce::Image::BitmapData::writeOnly);
    const auto numBytes = (size_t) (from.width * from.pixelStride);

    for (int y = 0; y < from.height; ++y)
        std::memcpy (to.getLinePointer (y), from.getLinePointer (y), numBytes);
}

bool hasSamePixels (const juce::Image& first, const juce::Image& second)
{
    if (first.getFormat() != second.getFormat() || first.getBounds() != second.getBounds())
        return false;

    const juce::Image::BitmapData a (first, juce::Image::BitmapData::readOnly), b (second, juce::Image::BitmapData::readOnly);
    const auto numBytes = (size_t) (a.width * a.pixelStride);

    for (int y = 0; y < a.height; ++y)
        if (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), numBytes) != 0)
            return false;

    return true;
}

void multiplyAlphas (juce::Image& image, float multiplier)
{
    jassert (image.getFormat() == juce::Image::ARGB);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto scale = (uint32) (int) (multiplier * 255.0f) + 1;
    const auto numBytes = data.width * bytesPerARGB;

    for (int y = 0; y < data.height; ++y)
        fadeBytes (data.getLinePointer (y), numBytes, scale);
}

void drawImageOver (juce::Image& destination, const juce::Image& source)
{
    jassert (source.getFormat() == juce::Image::ARGB && destination.getBounds() == source.getBounds());
    const juce::Image::BitmapData to (destination, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);

    const auto width = to.width, height = to.height;
    const auto isPacked = to.pixelStride == 3;

    for (int y = 0; y < height; ++y)
    {
        if (isPacked)
            blendRow<3> (to.getLinePointer (y), from.getLinePointer (y), width);
        else
            blendRow<4> (to.getLinePointer (y), from.getLinePointer (y), width);
    }
}

void drawImageAt (juce::Graphics& g, const juce::Image& source, juce::Point<int> position)
{
    const auto blend = [] (uint8* onto, int pixelStride, const uint8* laid, int width)
    {
        if (pixelStride == 3)
            blendRow<3> (onto, laid, width);
        else
            blendRow<4> (onto, laid, width);
    };

    if (! layOntoPixels (g, source, position, blend))
        g.drawImageAt (source, position.x, position.y);
}

void drawImageOverGroundAt (juce::Graphics& g, const juce::Image& source, juce::Colour ground, juce::Point<int> position)
{
    jassert (ground.isOpaque());
    const auto pixel = ground.getPixelARGB();

    // Each row is filled and blended while it is still in the cache.
    const auto layOverGround = [pixel] (uint8* onto, int pixelStride, const uint8* laid, int width)
    {
        if (pixelStride == 3)
        {
            std::for_each_n (reinterpret_cast<juce::PixelRGB*> (onto), width, [&] (auto& rgb) { rgb.set (pixel); });
            blendRow<3> (onto, laid, width);
        }
        else
        {
            std::fill_n (reinterpret_cast<juce::PixelARGB*> (onto), width, pixel);
            blendRow<4> (onto, laid, width);
        }
    };

    if (layOntoPixels (g, source, position, layOverGround))
        return;

    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (ground);
    g.fillRect (source.getBounds() + position);
    g.drawImageAt (source, position.x, position.y);
}

bool canRun (PixelInstructions instructions)
{
    return instructions == PixelInstructions::baseline || processorHasAvx2();
}

bool runOn (PixelInstructions instructions)
{
    if (! canRun (instructions))
        return false;

    avx2InUse().store (instructions == PixelInstructions::avx2, std::memory_order_relaxed);
    return true;
}

void drawImageTransformedOver (juce::Image& destination, const juce::Image& source, const juce::AffineTransform& transform, float opacity)
{
    jassert (destination.getFormat() == juce::Image::ARGB && source.getFormat() == juce::Image::ARGB);

    // The renderer keeps the opacity as a colour's alpha, and draws nothing at all at 0.
    const auto alpha = juce::Colours::black.withAlpha (opacity).getAlpha();

    if (! destination.isValid() || ! source.isValid() || transform.isSingularity() || alpha == 0)
        return;

    if (isOnlyTranslation (transform))
    {
        juce::Graphics g (destination);
        g.setOpacity (opacity);
        return g.drawImageTransformed (source, transform);
    }

    const juce::Image::BitmapData to (destination, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);

    // At full opacity a transform that only scales and moves is sampled a source line at a time.
    if (alpha == 255 && juce::exactlyEqual (transform.mat01, 0.0f) && juce::exactlyEqual (transform.mat10, 0.0f))
    {
        ScaledImageFill fill (to, from, transform);
        return fillOutline (to, source.getBounds(), transform, fill);
    }

    TransformedImageFill fill (to, from, transform, alpha);
    fillOutline (to, source.getBounds(), transform, fill);
}
} // namespace tessarel
