#pragma once

#include "params/Quantisation.h"

namespace tessarel
{
/** How a control's position (0..1) and a real value correspond: ranges, units, quantisation and the default.

    A plain value. Its const operations neither allocate nor lock.
*/
struct ValueScale
{
    /** The ranges of one QuantizeType. */
    struct Block
    {
        juce::NormalisableRange<float> maxRange;        ///< The control's whole travel, with its skew or custom conversions.
        juce::Range<float> currentRange { 0.0f, 1.0f }; ///< The part of it that the value may take.
        juce::String units;
        bool isConfigured = false; ///< False while the block has the range it was born with.

        void setRanges (const juce::NormalisableRange<float>&);
        void setMaxRange (juce::Range<float>);

        /** Widens the maximum range if it must. */
        void setCurrentRange (juce::Range<float>);
    };

    struct Default
    {
        float value = 0.0f;
        bool isPosition = true;
        QuantizeType block = QuantizeType::unquantised; ///< Whose units a real value is in.
    };

    explicit ValueScale (const juce::NormalisableRange<float>& range = {});

    Block& block (QuantizeType type) noexcept { return blocks[(size_t) type]; }
    const Block& block (QuantizeType type) const noexcept { return blocks[(size_t) type]; }
    Block& active() noexcept { return block (activeType); }
    const Block& active() const noexcept { return block (activeType); }

    /** Both limit their argument, and take NaN as the start. Neither quantises. */
    float toReal (float position) const noexcept;
    float toPosition (float real) const noexcept;

    /** The legal value for `real`: inside the current range, quantised, and whole if it must be. */
    float constrain (float real) const noexcept;

    bool isWhole() const noexcept;
    float getDefaultPosition() const noexcept;
    float getDefaultReal() const noexcept;

    void selectBeat (BeatQuantizations::Beat);
    void selectPitch (MusicalScales::Scale);

    /** Whether start..end can be a range: finite, and not empty. */
    static bool isUsableRange (float start, float end) noexcept;

    std::array<Block, 3> blocks;
    QuantizeType activeType = QuantizeType::unquantised;
    BeatQuantizations::Beat beat = BeatQuantizations::none;
    MusicalScales::Scale pitch = MusicalScales::none;
    int key = 0;
    bool usesKey = false;
    bool wholeNumbers = false;
    Default defaultValue;
};
} // namespace tessarel
