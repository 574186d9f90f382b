#pragma once

#include "params/ParamHandle.h"
#include "params/ValueScale.h"
#include "support/Published.h"

namespace tessarel
{
/** The value that linked parameters share, with its scale, flags and look. Change the value and the scale through a MidiParam.

    The flags and the queries of the scale are for any thread; the look is for any but the audio thread.
*/
class ParameterValueObject final : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ParameterValueObject>;

    explicit ParameterValueObject (const juce::NormalisableRange<float>& range = {});

    std::atomic<bool> enabled { true };
    std::atomic<bool> recording { false };  ///< A step sequence is recording the value's movements.
    std::atomic<bool> automating { false }; ///< The host moved the value last, and nobody has taken it over since: see isAutomated().
    std::atomic<bool> boolean { false };    ///< A two-state switch. Only whole numbers truncate: see MidiParam::setAsSwitch().
    std::atomic<bool> debug { false };

    bool isGesturing() const noexcept { return gesturing; }

    /** How long the host's last move counts as automation, when nothing else ends it. */
    static constexpr juce::uint32 automationHoldMs = 1000;

    /** The host is moving the value: it has moved it last, within automationHoldMs, and has neither ended a gesture since nor been
        taken over.
    */
    bool isAutomated() const noexcept;

    /** Any thread. The host has let go of the value. */
    void endAutomation() noexcept;
    bool hasAnyModLinks() const noexcept;

    //==============================================================================
    /** Whole numbers: every value is truncated towards zero. Over 0..1 this makes a switch. */
    void setInteger (bool shouldBeWhole);
    bool isInteger() const noexcept { return scale.read()->isWhole(); }

    void resetToMaxRange();

    BeatQuantizations::Beat getBeatQuant() const noexcept { return scale.read()->beat; }
    MusicalScales::Scale getPitchQuant() const noexcept { return scale.read()->pitch; }
    int getQKey() const noexcept { return scale.read()->key; }
    bool usesQKey() const noexcept { return scale.read()->usesKey; }
    bool offersQuantisation (QuantizeType type) const noexcept { return scale.read()->block (type).isConfigured; }

    //==============================================================================
    /** Always opaque. */
    juce::Colour getColor() const;

    /** With `full` the off icon is stroked in the colour too; otherwise in a third of its alpha. */
    void setColor (juce::Colour, bool full = false);

    void setIconPath (const juce::Path&);
    void setOnIconPath (const juce::Path&);
    std::unique_ptr<juce::DrawablePath> getIcon() const;
    std::unique_ptr<juce::DrawablePath> getOnIcon() const;

private:
    friend class MidiParam;
    friend class ModulationInput;

    /** The value before modulation. Both forms are kept, so that each reads back exactly as it was set. */
    struct alignas (8) Setting
    {
        float position = 0.0f, real = 0.0f;

        bool operator== (const Setting&) const noexcept;
    };

    /** Who hears of a change. */
    enum class Audience
    {
        controls,  ///< Change messages only.
        listeners, ///< Also MidiParam::Listeners.
        host       ///< Also the host.
    };

    struct Look
    {
        juce::Colour colour = juce::Colours::transparentWhite, iconStroke = juce::Colours::white, onIconStroke = juce::Colours::white;
        juce::Path icon, onIcon;
        juce::String customPrefix;
        juce::StringArray valueNames;
        bool valueNamesAreNumbers = false;
    };

    using Members = std::vector<std::shared_ptr<ParamHandle>>;

    void setPosition (float position, Audience);
    void setReal (float real, Audience);
    void store (Setting, Audience);
    void announce (Audience);

    /** Changes the scale, and keeps the real value as far as the new scale allows. */
    void editScale (const std::function<void (ValueScale&)>&);

    /** Publishes a changed scale, and refreshes what the parameters keep of it for the audio thread. */
    void updateScale (const std::function<void (ValueScale&)>&);
    void setSkew (float skew);

    void setGesturing (bool);
    void applyModulation();
    bool refreshOutput() noexcept;
    float getModulationOffset() const noexcept;
    juce::Colour getModulationColour() const noexcept;

    template <typename Use>
    void forEachParam (Use&& use) const
    {
        const auto handles = members.read();

        for (const auto& handle : *handles)
            handle->visit (use);
    }

    Published<ValueScale> scale;
    Published<Members> members;
    std::atomic<Setting> setting;
    std::atomic<float> output;                  ///< The real value with modulation.
    std::atomic<unsigned> numChanges { 0 };     ///< Shows refreshOutput() that it has been overtaken.
    std::atomic<unsigned> scaleVersion { 0 };   ///< Likewise for the copies that the parameters keep of the scale.
    std::atomic<juce::uint32> hostMoveMs { 0 }; ///< The millisecond counter at the host's last move.
    std::atomic<bool> gesturing { false }, wasModulated { false };

    mutable std::mutex lookLock;
    Look look;

    static_assert (std::atomic<Setting>::is_always_lock_free);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterValueObject)
};
} // namespace tessarel
