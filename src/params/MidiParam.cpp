#include "params/MidiParam.h"

namespace tessarel
{
MidiParam::MidiParam (const juce::String& paramName, ParameterValueObject::Ptr firstHolder)
    : juce::RangedAudioParameter ({ paramName, 1 }, paramName), MidiLearner (paramName), holder (firstHolder), hostId (getIdentifier())
{
    masterReference.getSharedPointer (this); // Made on first use otherwise, which two threads could race for.
    join (*firstHolder);
    juce::AudioProcessorParameter::addListener (&hostGestures);
}

MidiParam::MidiParam (const juce::String& paramName, const juce::NormalisableRange<float>& range)
    : MidiParam (paramName, ParameterValueObject::Ptr (new ParameterValueObject (range)))
{}

MidiParam::MidiParam (const juce::String& paramName, MidiParam& other)
    : MidiParam (paramName.isNotEmpty() ? paramName : other.getIdentifier(), other.getParam())
{
    linkSource = other.handle;
    saveKind = other.saveKind.load();
    setName (other.getDisplayName());
}

MidiParam::MidiParam (const ParamSpec& spec) : MidiParam (spec.name, spec.range)
{
    if (spec.displayName.isNotEmpty())
        setName (spec.displayName);

    saveKind = spec.saveKind;
    meta = spec.meta;
    buttonMode = spec.button;

    applyScale (spec);
    applyLook (spec);

    if (spec.initialPosition)
        updateValue ((float) *spec.initialPosition);
    else
        setParamValue ((float) spec.initial.value_or (0.0));

    if (spec.reset || spec.resetPosition)
        setDefaultValue ((float) (spec.reset ? *spec.reset : *spec.resetPosition), ! spec.reset);
}

void MidiParam::applyScale (const ParamSpec& spec)
{
    setMaxRange (spec.range.start, spec.range.end);
    setUnits (spec.units);
    shared()->setInteger (spec.whole || spec.button == ButtonMode::toggle);
    shared()->boolean = spec.button != ButtonMode::normal;

    if (spec.skew)
        setSkewFactor (*spec.skew);

    if (spec.midPoint)
        setSkewFactorFromMidPoint (*spec.midPoint);

    if (spec.beatRange)
        setQProps (QuantizeType::beat, *spec.beatRange);

    if (spec.pitchRange)
        setQProps (QuantizeType::pitch, *spec.pitchRange, 0, spec.pitchHasKey);

    if (spec.beat != BeatQuantizations::none)
        setBeatQuant (spec.beat);

    if (spec.pitch != MusicalScales::none)
        setPitchQuant (spec.pitch);
}

void MidiParam::applyLook (const ParamSpec& spec)
{
    setCustomPrefix (spec.prefix);
    setValueNames (spec.valueNames, spec.valueNamesAreNumbers);
    shared()->setIconPath (spec.icon);
    shared()->setOnIconPath (spec.onIcon);

    if (spec.colour)
        shared()->setColor (*spec.colour);
}

MidiParam::~MidiParam()
{
    juce::AudioProcessorParameter::removeListener (&hostGestures);
    masterReference.clear();
    handle->close();

    for (auto& listener : ownListeners)
        listener = nullptr;

    leave (*getParam());
}

void MidiParam::retire()
{
    handle->close();

    if (auto* source = linkSource != nullptr ? linkSource->get() : nullptr)
        source->retire();
}

//==============================================================================
float MidiParam::getUnmodulatedValue() const noexcept
{
    return shared()->setting.load().real;
}

float MidiParam::getValue() const
{
    return mirrored (shared()->setting.load().position);
}

void MidiParam::setParamValue (float real)
{
    shared()->setReal (real, Audience::host);
}

void MidiParam::updateValue (float normalised, bool notify, double)
{
    moveTo (normalised, notify ? Audience::host : Audience::controls);
}

void MidiParam::setValue (float normalised)
{
    if (! isGesturing())
        moveTo (normalised, Audience::listeners);
}

void MidiParam::moveTo (float normalised, Audience audience)
{
    // Hosts echo what they were told, and the echo must not round the real value.
    if (! juce::exactlyEqual (normalised, getValue()))
        shared()->setPosition (mirrored (normalised), audience);
}

/** Goes round again if the holder, or its value, changed meanwhile: see ParameterValueObject::refreshOutput(). */
void MidiParam::refreshRealValue() noexcept
{
    const auto previous = realValue.load();

    for (auto real = shared()->output.load();;)
    {
        realValue = real;

        if (const auto latest = shared()->output.load(); ! juce::exactlyEqual (latest, real))
            real = latest;
        else
            break;
    }

    if (auto* counter = changeCounter.load (std::memory_order_relaxed);
        counter != nullptr && std::bit_cast<std::uint32_t> (previous) != std::bit_cast<std::uint32_t> (realValue.load()))
        counter->fetch_add (1, std::memory_order_release);

    refreshPosition();
}

/** Goes round again if the real value or the scale moved meanwhile; whatever moves them refreshes the position after them. */
void MidiParam::refreshPosition() noexcept
{
    const auto bitsOf = [] (float real) { return std::bit_cast<std::uint32_t> (real); };

    for (;;)
    {
        const auto value = shared();
        const auto scaleVersion = value->scaleVersion.load();
        const auto real = realValue.load();
        realPosition = value->scale.read()->toPosition (real);

        if (scaleVersion == value->scaleVersion.load() && bitsOf (real) == bitsOf (realValue.load()))
            return;
    }
}

/** A host that lets go of the value has stopped moving it; and at the end of a gesture of ours it has been taken over already. */
void MidiParam::HostGestures::parameterGestureChanged (int, bool isStarting)
{
    if (! isStarting)
        param.shared()->endAutomation();
}

void MidiParam::startGesture()
{
    if (isGesturing())
        return;

    startedGesture = true;
    shared()->setGesturing (true);
}

void MidiParam::endGesture()
{
    shared()->setGesturing (false);
}

bool MidiParam::isGesturing() const noexcept
{
    return shared()->isGesturing();
}

void MidiParam::setEnabled (bool shouldBeEnabled)
{
    if (const auto value = shared(); value->enabled.exchange (shouldBeEnabled) != shouldBeEnabled)
        value->announce (Audience::controls);
}

bool MidiParam::isEnabled() const noexcept
{
    return shared()->enabled || isGesturing();
}

//==============================================================================
void MidiParam::setRange (float start, float end)
{
    const juce::Range range (start, end);

    if (! ValueScale::isUsableRange (start, end) || (range == getCurrentRange() && shared()->scale.read()->active().isConfigured))
        return;

    shared()->editScale ([range] (ValueScale& s)
                         { s.active().isConfigured ? s.active().setCurrentRange (range) : s.active().setMaxRange (range); });
}

void MidiParam::setMaxRange (float start, float end)
{
    if (ValueScale::isUsableRange (start, end))
        shared()->editScale ([=] (ValueScale& s) { s.active().setMaxRange ({ start, end }); });
}

juce::Range<float> MidiParam::getCurrentRange() const noexcept
{
    return shared()->scale.read()->active().currentRange;
}

juce::Range<float> MidiParam::getMaxRange() const noexcept
{
    return shared()->scale.read()->active().maxRange.getRange();
}

const juce::NormalisableRange<float>& MidiParam::getNormalisableRange() const
{
    return rangeCopy = shared()->scale.read()->active().maxRange;
}

float MidiParam::convertTo0to1 (float real) const noexcept
{
    return shared()->scale.read()->toPosition (real);
}

float MidiParam::convertFrom0to1 (float position) const noexcept
{
    return shared()->scale.read()->toReal (position);
}

void MidiParam::setSkewFactor (double skew)
{
    shared()->setSkew ((float) skew);
}

void MidiParam::setSkewFactorFromMidPoint (double realAtMidTravel)
{
    const auto range = getMaxRange();
    setSkewFactor (std::log (0.5) / std::log ((realAtMidTravel - range.getStart()) / range.getLength()));
}

void MidiParam::setDefaultValue (float value, bool isNormalised)
{
    shared()->updateScale ([=] (ValueScale& s) { s.defaultValue = { value, isNormalised, s.activeType }; });
}

float MidiParam::getDefaultValue() const
{
    return mirrored (shared()->scale.read()->getDefaultPosition());
}

float MidiParam::getUnskewedValue() const noexcept
{
    return shared()->scale.read()->getDefaultReal();
}

void MidiParam::setUnits (const juce::String& units)
{
    // Effects take "meas" to mean that the value follows the tempo, so the unquantised block never bears it.
    if (units != "meas" && ! hasUnits (units))
        shared()->editScale ([&] (ValueScale& s) { s.block (QuantizeType::unquantised).units = units; });
}

juce::String MidiParam::getUnits() const
{
    return shared()->scale.read()->active().units;
}

std::uint64_t MidiParam::packUnits (juce::StringRef units) noexcept
{
    const auto numBytes = units.text.sizeInBytes() - 1;
    std::uint64_t packed = 0;

    if (numBytes > sizeof (packed))
        return unpackableUnits;

    std::memcpy (&packed, units.text.getAddress(), numBytes);
    return packed;
}

bool MidiParam::hasUnits (juce::StringRef units) const noexcept
{
    if (const auto packed = packedUnits.load(); packed != unpackableUnits)
        return packed == packUnits (units);

    return shared()->scale.read()->active().units == units;
}

void MidiParam::setAsSwitch (ButtonMode mode)
{
    buttonMode = mode;
    setMaxRange (0.0f, 1.0f);
    shared()->boolean = true;
    shared()->setInteger (mode == ButtonMode::toggle);
}

//==============================================================================
void MidiParam::setQProps (QuantizeType type, const juce::NormalisableRange<float>& range, int key, bool usesKey)
{
    shared()->editScale (
        [&] (ValueScale& s)
        {
            s.block (type).setRanges (range);

            if (type == QuantizeType::pitch)
            {
                s.key = juce::negativeAwareModulo (key, 12);
                s.usesKey = usesKey;
            }
        });
}

void MidiParam::setBeatQuant (int division)
{
    shared()->editScale ([=] (ValueScale& s) { s.selectBeat (BeatQuantizations::fromNumber (division)); });
}

void MidiParam::setPitchQuant (int scaleMask)
{
    shared()->editScale ([=] (ValueScale& s) { s.selectPitch (MusicalScales::fromMask (scaleMask)); });
}

void MidiParam::setQKey (int key)
{
    shared()->editScale ([=] (ValueScale& s) { s.key = juce::negativeAwareModulo (key, 12); });
}

QuantizeType MidiParam::getQuantizeType() const noexcept
{
    return activeType;
}

void MidiParam::refreshScaleCopy() noexcept
{
    for (;;)
    {
        const auto value = shared();
        const auto scaleVersion = value->scaleVersion.load();

        {
            const auto scale = value->scale.read();
            activeType = scale->activeType;
            packedUnits = packUnits (scale->active().units);
        }

        if (scaleVersion == value->scaleVersion.load())
            break;
    }

    refreshPosition();

    if (auto* counter = changeCounter.load (std::memory_order_relaxed))
        counter->fetch_add (1, std::memory_order_release);
}

//==============================================================================
void MidiParam::setCustomPrefix (const juce::String& prefix)
{
    const auto value = shared();
    const std::scoped_lock lock (value->lookLock);
    value->look.customPrefix = prefix;
}

juce::String MidiParam::getCustomPrefix() const
{
    const auto value = shared();
    const std::scoped_lock lock (value->lookLock);
    return value->look.customPrefix;
}

void MidiParam::setValueNames (const juce::StringArray& names, bool areNumbers)
{
    const auto value = shared();
    const std::scoped_lock lock (value->lookLock);
    value->look.valueNames = names;
    value->look.valueNamesAreNumbers = areNumbers;
}

juce::StringArray MidiParam::getValueNames() const
{
    const auto value = shared();
    const std::scoped_lock lock (value->lookLock);
    return value->look.valueNames;
}

bool MidiParam::valueNamesAreNumbers() const
{
    const auto value = shared();
    const std::scoped_lock lock (value->lookLock);
    return value->look.valueNamesAreNumbers;
}

//==============================================================================
bool MidiParam::isAutomating() const noexcept
{
    return shared()->isAutomated() || ! juce::exactlyEqual (shared()->getModulationOffset(), 0.0f);
}

float MidiParam::getVisualModValue() const noexcept
{
    const auto offset = shared()->getModulationOffset();
    return isInverted() ? -offset : offset;
}

juce::Colour MidiParam::getModulationColour() const noexcept
{
    return shared()->getModulationColour();
}

bool MidiParam::isRecording() const noexcept
{
    return shared()->recording;
}

void MidiParam::setRecording (bool isBeingRecorded) noexcept
{
    shared()->recording = isBeingRecorded;
}

//==============================================================================
ParameterValueObject::Ptr MidiParam::getParam() const
{
    return *holder.read();
}

void MidiParam::setParam (ParameterValueObject::Ptr next, bool notify)
{
    if (next == nullptr)
        next = new ParameterValueObject;

    {
        const std::scoped_lock lock (relinkLock);
        const auto previous = getParam();

        if (next == previous)
            return;

        leave (*previous);
        holder.set (next);
        join (*next);
    }

    announceChange();

    if (notify)
    {
        tellListeners (getValue());
        tellHost();
    }
}

void MidiParam::linkToParam (MidiParam* other, bool takeDisplayName, bool notify)
{
    setParam (other != nullptr ? other->getParam() : nullptr, notify);

    if (other == nullptr)
    {
        setEnabled (false);
        setName ({});
    }
    else if (takeDisplayName)
    {
        setName (other->getDisplayName());
    }
}

void MidiParam::join (ParameterValueObject& value)
{
    value.members.update ([this] (auto& handles) { handles.push_back (handle); });
    refreshScaleCopy();
    value.applyModulation();
}

void MidiParam::leave (ParameterValueObject& value)
{
    // Nobody would be left to end the gesture, and the value would ignore the host for ever.
    if (startedGesture)
        value.setGesturing (false);

    value.members.update ([this] (auto& handles) { std::erase (handles, handle); });
    tellGesture (false);
    value.applyModulation();
}

bool MidiParam::sharesValueWith (const MidiParam& other) const noexcept
{
    return *holder.read() == *other.holder.read();
}

MidiParam* MidiParam::getMasterParameter() const noexcept
{
    MidiParam* master = nullptr;

    if (! isPrimary)
        shared()->forEachParam (
            [&] (MidiParam& param)
            {
                if (master == nullptr && param.isPrimary)
                    master = &param;
            });

    return master;
}

/** A link to a switch behaves as a switch without being told. */
ButtonMode MidiParam::getEffectiveButtonMode() const noexcept
{
    auto mode = buttonMode.load();

    shared()->forEachParam (
        [&] (const MidiParam& param)
        {
            if (mode == ButtonMode::normal)
                mode = param.buttonMode;
        });

    return mode;
}

//==============================================================================
void MidiParam::addListener (Listener* listener)
{
    if (std::ranges::any_of (ownListeners, [=] (const auto& slot) { return slot == listener; }))
        return;

    for (auto& slot : ownListeners)
        if (Listener* vacant = nullptr; slot.compare_exchange_strong (vacant, listener))
            return;

    jassertfalse; // Views should listen for change messages instead.
}

void MidiParam::removeListener (Listener* listener)
{
    for (auto& slot : ownListeners)
        if (slot == listener)
            slot = nullptr;
}

void MidiParam::tellListeners (float position)
{
    for (const auto& slot : ownListeners)
        if (auto* listener = slot.load())
            listener->parameterValueChanged (getParameterIndex(), position);
}

void MidiParam::tellHost()
{
    if (isRegistered)
        sendValueChangedMessageToListeners (getValue());
}

/** Keeps starts and ends in pairs, also for a parameter that is linked or unlinked in the middle of a gesture. */
void MidiParam::tellGesture (bool isStarting)
{
    if (! isStarting)
        startedGesture = false;

    if (gestureWasTold.exchange (isStarting) == isStarting)
        return;

    if (isRegistered)
        isStarting ? beginChangeGesture() : endChangeGesture();

    for (const auto& slot : ownListeners)
        if (auto* listener = slot.load())
            listener->parameterGestureChanged (getParameterIndex(), isStarting);

    announceChange();
}

//==============================================================================
juce::String MidiParam::getName (int) const
{
    return getFirstName();
}

int MidiParam::getNumSteps() const
{
    constexpr float mostSteps = 1 << 24;
    return isDiscrete() ? (int) std::min (getMaxRange().getLength(), mostSteps) + 1 : juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool MidiParam::isDiscrete() const
{
    return shared()->isInteger();
}

bool MidiParam::isBoolean() const
{
    return (isDiscrete() || shared()->boolean) && getMaxRange() == juce::Range (0.0f, 1.0f);
}
} // namespace tessarel
