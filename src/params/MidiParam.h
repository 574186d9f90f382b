#pragma once

#include "params/ParamSpec.h"
#include "params/ParameterValueObject.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessarel
{
/** Every knob, host parameter and modulation target.

    The value lives in a ParameterValueObject, which linked parameters share: whatever is set through one is seen by all. A parameter
    always has one. A "position" is a place on the control's travel, 0..1; a "real" value is in the parameter's units.

    Reading and setting the value, gestures, and the queries marked noexcept are safe on the audio thread and from inside a listener.
    Changing the scale, the look or a link allocates, and belongs to the other threads; it may happen while audio runs.
*/
class MidiParam : public juce::RangedAudioParameter,
                  public MidiLearner
{
public:
    explicit MidiParam (const juce::String& name, const juce::NormalisableRange<float>& range = {});
    explicit MidiParam (const ParamSpec&);

    /** A link to `other`, with its display name and save kind. An empty name stands for the other's identifier. */
    MidiParam (const juce::String& name, MidiParam& other);

    ~MidiParam() override;

    std::atomic<SaveKind> saveKind { SaveKind::state };
    std::atomic<bool> meta { false };              ///< Tells the host that this parameter moves others.
    std::atomic<bool> hasAlternativeOff { false }; ///< A switch whose off state is a setting of its own.

    //==============================================================================
    /** The real value, quantised and with modulation. */
    float getParamValue() const noexcept { return realValue; }

    /** The position of getParamValue(), never inverted. */
    float getParamValueProp() const noexcept { return realPosition; }

    /** Has every change of the real value, and every new scale, counted in `counter`, after the value or the scale's copies have
        changed: an audio-thread reader that finds the count as it was knows them without reading them. The counter must outlive the
        parameter, or be taken back with null. A parameter keeps one count: a second reader would silently take it from the first.
    */
    void countChangesIn (std::atomic<std::uint32_t>* counter) noexcept
    {
        jassert (counter == nullptr || changeCounter == nullptr || changeCounter == counter);
        changeCounter = counter;
    }

    /** The real value without modulation. */
    float getUnmodulatedValue() const noexcept;

    /** The position as the host sees it: without modulation, and mirrored when inverted. */
    float getValue() const override;

    /** Sets a real value, and tells listeners and the host. */
    void setParamValue (float real);

    /** Sets a position, as getValue() gives it. Without `notify` only change messages follow. */
    void updateValue (float normalised, bool notify = true, double time = 0.0);

    /** The host's way in: tells listeners but not the host, and yields to a gesture. */
    void setValue (float normalised) override;

    void startGesture();
    void endGesture();
    bool isGesturing() const noexcept;

    void setEnabled (bool);

    /** A parameter that is being held counts as enabled. */
    bool isEnabled() const noexcept;

    //==============================================================================
    // These act on the active quantisation block. Ranges keep the real value, as far as they can; skews keep the position.

    /** Sets the current range. It replaces a maximum range that is still the initial 0..1, and widens any other if it must. */
    void setRange (float start, float end);

    /** Sets both ranges. */
    void setMaxRange (float start, float end);

    juce::Range<float> getCurrentRange() const noexcept;
    juce::Range<float> getMaxRange() const noexcept;

    /** Message thread. The maximum range with its skew; the reference is good until the next call. */
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    float convertTo0to1 (float real) const noexcept;
    float convertFrom0to1 (float position) const noexcept;

    void setSkewFactor (double);
    void setSkewFactorFromMidPoint (double realAtMidTravel);

    void setDefaultValue (float value, bool isNormalised);
    float getDefaultValue() const override;

    /** The real value that a reset returns to. */
    float getUnskewedValue() const noexcept;

    /** Sets the units of the unquantised block. The others are always in "meas" and "semis". */
    void setUnits (const juce::String&);
    juce::String getUnits() const;
    bool hasUnits (juce::StringRef) const noexcept;

    /** The same for a literal, which costs two loads: an audio thread asks in every block. */
    template <size_t numChars>
    bool hasUnits (const char (&units)[numChars]) const noexcept
    {
        static_assert (numChars - 1 <= sizeof (std::uint64_t), "longer units are compared as text");
        std::uint64_t packed = 0;
        std::memcpy (&packed, units, numChars - 1);

        const auto held = packedUnits.load();
        return held != unpackableUnits ? held == packed : hasUnits (juce::StringRef (units));
    }

    /** Makes a two-state switch over 0..1, which hosts and menus show as "Off" and "On". A toggle stores whole numbers only;
        any other kind keeps the fraction that automation or a modulator gives it, as "Engage" passes it on to the Live slots.
    */
    void setAsSwitch (ButtonMode = ButtonMode::toggle);

    //==============================================================================
    /** Sets a block's ranges and offers it on the menu, without making it active. `key` and `usesKey` are for the pitch block. */
    void setQProps (QuantizeType, const juce::NormalisableRange<float>& range, int key = 0, bool usesKey = false);

    void setBeatQuant (int division);
    void setPitchQuant (int scaleMask);
    void setQKey (int key);

    /** Says whether the value is in the parameter's own units, in measures or in semitones. */
    QuantizeType getQuantizeType() const noexcept;

    //==============================================================================
    /** "1/", "1:" and ":1" change how values are shown and typed. Links share it, as they do the value names. */
    void setCustomPrefix (const juce::String&);
    juce::String getCustomPrefix() const;

    void setValueNames (const juce::StringArray& names, bool areNumbers = false);
    juce::StringArray getValueNames() const;
    bool valueNamesAreNumbers() const;

    //==============================================================================
    bool isAutomating() const noexcept;

    /** How far modulation has moved the position. */
    float getVisualModValue() const noexcept;

    /** The colours of the modulators at work, mixed by depth; white when there are none. */
    juce::Colour getModulationColour() const noexcept;

    //==============================================================================
    /** Not for the audio thread, which could be left holding the last reference. */
    ParameterValueObject::Ptr getParam() const;

    /** Shares `holder` from now on, or a fresh one when it is null. */
    void setParam (ParameterValueObject::Ptr holder, bool notify = true);

    /** Shares the other's value from now on; other links stay as they are. With null: a fresh value, disabled, and no display name. */
    void linkToParam (MidiParam* other, bool takeDisplayName = true, bool notify = true);

    bool sharesValueWith (const MidiParam& other) const noexcept;
    bool isRecording() const noexcept;
    void setRecording (bool) noexcept;

    /** The primary processor's parameter that shares this value. Null when there is none, or when this is such a parameter itself. */
    MidiParam* getMasterParameter() const noexcept;

    //==============================================================================
    /** Listeners added through a MidiParam hear of changes through every link, from the host and by modulation, on the thread that made
        them and with no lock held. (These hide JUCE's pair, whose listeners are the host's and hear only what the host is told.)

        A call may still be under way when removeListener() returns: see retire().
    */
    void addListener (Listener*);
    void removeListener (Listener*);

    /** Cuts the parameter, and the one it was constructed as a link to, off from other threads, and waits for calls under way. Do this
        before destroying a listener of a parameter that modulators or links may be moving. Never call it from that listener.
    */
    void retire();

    //==============================================================================
    /** The value, units, ranges and quantisation, in a child of `node` named by the identifier. */
    void saveScene (juce::ValueTree node) const;
    void loadScene (const juce::ValueTree& node);

    /** The learnt messages, key and inversion, likewise; and the scene too if the save kind is `settings`, unless the value is left
        to a stored state (`withValue` false), as a chain's effect leaves it.
    */
    void saveSettings (juce::ValueTree node, bool withValue = true) const;
    void loadSettings (const juce::ValueTree& node, bool withValue = true);

    //==============================================================================
    /** The first name, uncut. */
    juce::String getName (int maximumLength = 0) const override;
    juce::String getParameterID() const override { return hostId; }
    juce::String getLabel() const override { return getUnits(); }
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String&) const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    bool isMetaParameter() const override { return meta; }
    bool isOrientationInverted() const override { return isInverted(); }

private:
    friend class ModulationInput;
    friend class ObjectWithParamArray;
    friend class ParameterValueObject;

    using Audience = ParameterValueObject::Audience;

    /** Keeps the holder alive without touching its reference count. */
    struct HolderReader : Published<ParameterValueObject::Ptr>::Reader
    {
        using Reader::Reader;
        ParameterValueObject* operator->() const noexcept { return Reader::operator*().get(); }
    };

    HolderReader shared() const noexcept { return HolderReader (holder); }

    /** Among the host's listeners, which hear the gestures that come from the host's side as well as those we tell it of. */
    struct HostGestures final : juce::AudioProcessorParameter::Listener
    {
        explicit HostGestures (MidiParam& p) : param (p) {}

        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool isStarting) override;

        MidiParam& param;
    };

    MidiParam (const juce::String& name, ParameterValueObject::Ptr);

    MidiLearner* getMasterLearner() const noexcept override { return getMasterParameter(); }
    ButtonMode getEffectiveButtonMode() const noexcept override;
    float getControlPosition() const noexcept override { return getValue(); }
    void moveControlTo (float position) override { updateValue (position); }
    void announceLearnState() override { shared()->announce (Audience::controls); }

    float mirrored (float position) const noexcept { return isInverted() ? 1.0f - position : position; }
    void applyScale (const ParamSpec&);
    void applyLook (const ParamSpec&);
    void moveTo (float normalised, Audience);
    void join (ParameterValueObject&);
    void leave (ParameterValueObject&);
    void refreshRealValue() noexcept;
    void refreshScaleCopy() noexcept;
    void refreshPosition() noexcept;
    void tellListeners (float position);
    void tellHost();
    void tellGesture (bool isStarting);

    const std::shared_ptr<ParamHandle> handle { std::make_shared<ParamHandle> (*this) };
    HostGestures hostGestures { *this };
    std::shared_ptr<ParamHandle> linkSource;
    Published<ParameterValueObject::Ptr> holder;
    std::mutex relinkLock;
    std::atomic<float> realValue { 0.0f }, realPosition { 0.0f };
    std::atomic<std::atomic<std::uint32_t>*> changeCounter { nullptr };

    // Copies of the holder's scale, which every scale change and every new holder refresh.
    std::atomic<QuantizeType> activeType { QuantizeType::unquantised };
    /** Units of up to eight bytes, as one number: an audio thread asks for them in every block. No UTF-8 text holds a byte of 0xff.
     */
    static constexpr auto unpackableUnits = ~std::uint64_t {};
    static std::uint64_t packUnits (juce::StringRef) noexcept;
    std::atomic<std::uint64_t> packedUnits { 0 };
    std::array<std::atomic<Listener*>, 4> ownListeners {};
    std::atomic<bool> isPrimary { false }, isRegistered { false }, startedGesture { false }, gestureWasTold { false };
    juce::String hostId;
    mutable juce::NormalisableRange<float> rangeCopy;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiParam)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiParam)
};
} // namespace tessarel
