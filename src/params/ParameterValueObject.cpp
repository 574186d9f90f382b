#include "params/ParameterValueObject.h"

#include "params/MidiParam.h"
#include "params/SettingChanges.h"

namespace tessarel
{
namespace
{
std::unique_ptr<juce::DrawablePath> makeIcon (const juce::Path& path, juce::Colour stroke)
{
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (path);
    icon->setFill (juce::Colours::transparentBlack);
    icon->setStrokeFill (stroke);
    icon->setStrokeType ({ 1.75f, juce::PathStrokeType::curved, juce::PathStrokeType::butt });
    return icon;
}
} // namespace

bool ParameterValueObject::Setting::operator== (const Setting& other) const noexcept
{
    return juce::exactlyEqual (position, other.position) && juce::exactlyEqual (real, other.real);
}

ParameterValueObject::ParameterValueObject (const juce::NormalisableRange<float>& range)
    : scale (ValueScale (range)), setting (Setting { 0.0f, range.start }), output (range.start)
{}

//==============================================================================
void ParameterValueObject::setPosition (float position, Audience audience)
{
    if (std::isnan (position))
        return;

    const auto s = scale.read();
    const auto wanted = s->toReal (position);
    const auto real = s->constrain (wanted);
    const auto range = s->active().currentRange;

    // The position may rest between two beats or notes, or small steps from a controller would never reach the next.
    const auto keepsPosition = ! s->isWhole() && wanted >= range.getStart() && wanted <= range.getEnd();
    store ({ keepsPosition ? std::clamp (position, 0.0f, 1.0f) : s->toPosition (real), real }, audience);
}

void ParameterValueObject::setReal (float real, Audience audience)
{
    if (std::isnan (real))
        return;

    const auto s = scale.read();
    real = s->constrain (real);
    store ({ s->toPosition (real), real }, audience);
}

void ParameterValueObject::store (Setting next, Audience audience)
{
    const auto hasChanged = setting.exchange (next) != next;
    const auto outputHasChanged = refreshOutput();

    // Only the host speaks to the listeners alone. A move of our own, a learnt message or a control, takes the value over.
    if (hasChanged)
    {
        SettingChanges::count();

        if (audience == Audience::listeners)
            hostMoveMs = juce::Time::getMillisecondCounter();

        automating = audience == Audience::listeners;
    }

    if (hasChanged || outputHasChanged)
        announce (audience);
}

void ParameterValueObject::announce (Audience audience)
{
    forEachParam (
        [audience] (MidiParam& param)
        {
            param.announceChange();

            if (audience != Audience::controls)
                param.tellListeners (param.getValue());

            if (audience == Audience::host)
                param.tellHost();
        });
}

/** Any number of threads may be in here. One that finds it has been overtaken goes round again, so the last word is never stale. */
bool ParameterValueObject::refreshOutput() noexcept
{
    auto hasChanged = false;

    for (auto seen = ++numChanges;;)
    {
        const auto s = scale.read();
        const auto own = setting.load();
        const auto offset = getModulationOffset();
        const auto real = s->constrain (juce::exactlyEqual (offset, 0.0f) ? own.real : s->toReal (own.position + offset));

        hasChanged |= ! juce::exactlyEqual (output.exchange (real), real);

        if (const auto latest = numChanges.load(); latest != seen)
            seen = latest;
        else
            break;
    }

    forEachParam ([] (MidiParam& param) { param.refreshRealValue(); });
    return hasChanged;
}

//==============================================================================
void ParameterValueObject::editScale (const std::function<void (ValueScale&)>& edit)
{
    const auto before = setting.load();
    const auto positionBefore = scale.read()->toPosition (before.real);

    updateScale (edit);

    const auto s = scale.read();
    const auto real = s->constrain (before.real);
    const Setting after { s->toPosition (real), real };

    // A position between two beats or notes stays there if the mapping has not moved under it.
    store (after == Setting { positionBefore, before.real } && ! s->isWhole() ? before : after, Audience::host);
    announce (Audience::controls);
}

void ParameterValueObject::updateScale (const std::function<void (ValueScale&)>& edit)
{
    scale.update (edit);
    ++scaleVersion;
    SettingChanges::count();
    forEachParam ([] (MidiParam& param) { param.refreshScaleCopy(); });
}

void ParameterValueObject::setSkew (float skew)
{
    if (! (skew > 0.0f && std::isfinite (skew)) || juce::exactlyEqual (skew, scale.read()->active().maxRange.skew))
        return;

    const auto realBefore = scale.read()->toReal (setting.load().position);

    updateScale (
        [skew] (ValueScale& s)
        {
            s.active().maxRange.skew = skew;
            s.active().maxRange.symmetricSkew = false;
        });

    if (const auto position = setting.load().position; ! juce::exactlyEqual (realBefore, scale.read()->toReal (position)))
        setPosition (position, Audience::host);

    announce (Audience::controls);
}

void ParameterValueObject::setInteger (bool shouldBeWhole)
{
    if (scale.read()->wholeNumbers != shouldBeWhole)
        editScale ([shouldBeWhole] (ValueScale& s) { s.wholeNumbers = shouldBeWhole; });
}

void ParameterValueObject::resetToMaxRange()
{
    editScale ([] (ValueScale& s) { s.active().currentRange = s.active().maxRange.getRange(); });
}

bool ParameterValueObject::isAutomated() const noexcept
{
    return automating && juce::Time::getMillisecondCounter() - hostMoveMs < automationHoldMs;
}

void ParameterValueObject::endAutomation() noexcept
{
    if (automating.exchange (false))
        announce (Audience::controls);
}

void ParameterValueObject::setGesturing (bool isHeld)
{
    if (isHeld)
        automating = false;

    if (gesturing.exchange (isHeld) != isHeld)
        forEachParam ([isHeld] (MidiParam& param) { param.tellGesture (isHeld); });
}

//==============================================================================
void ParameterValueObject::applyModulation()
{
    // The controls draw the offset, which may move where the output stands at the end of its range.
    ModulationMoves::count();

    const auto isModulated = ! juce::exactlyEqual (getModulationOffset(), 0.0f);
    auto isNews = wasModulated.exchange (isModulated) != isModulated;

    if (refreshOutput())
    {
        forEachParam ([] (MidiParam& param) { param.tellListeners (param.mirrored (param.getParamValueProp())); });

        // Controls draw a value's modulation as it goes. A switch that a modulator turns over changes what its owner makes of
        // it, such as whether a slot is greyed. Only switches: a modulated whole number, such as a percentage moved by a step
        // sequence, would send a message at every step.
        isNews = isNews || boolean.load();
    }

    if (isNews)
        announce (Audience::controls);
}

float ParameterValueObject::getModulationOffset() const noexcept
{
    const auto handles = members.read();
    std::int64_t sum = 0;

    for (const auto& handle : *handles)
        sum += handle->modulation.offset;

    return (float) sum / ParamHandle::Modulation::unit;
}

bool ParameterValueObject::hasAnyModLinks() const noexcept
{
    const auto handles = members.read();
    return std::ranges::any_of (*handles, [] (const auto& handle) { return handle->modulation.depth > 0; });
}

juce::Colour ParameterValueObject::getModulationColour() const noexcept
{
    const auto handles = members.read();
    std::int64_t depth = 0, red = 0, green = 0, blue = 0;

    for (const auto& handle : *handles)
    {
        depth += handle->modulation.depth;
        red += handle->modulation.red;
        green += handle->modulation.green;
        blue += handle->modulation.blue;
    }

    if (depth <= 0)
        return juce::Colours::white;

    const auto mean = [depth] (std::int64_t sum) { return (juce::uint8) std::clamp<std::int64_t> (sum / depth, 0, 255); };
    return { mean (red), mean (green), mean (blue) };
}

//==============================================================================
juce::Colour ParameterValueObject::getColor() const
{
    const std::scoped_lock lock (lookLock);
    return look.colour.withAlpha (1.0f);
}

void ParameterValueObject::setColor (juce::Colour colour, bool full)
{
    {
        const std::scoped_lock lock (lookLock);
        look.colour = look.onIconStroke = colour;
        look.iconStroke = full ? colour : colour.withMultipliedAlpha (1.0f / 3);
    }

    SettingChanges::count(); // A control point keeps its colour.
    announce (Audience::controls);
}

void ParameterValueObject::setIconPath (const juce::Path& path)
{
    const std::scoped_lock lock (lookLock);
    look.icon = path;
}

void ParameterValueObject::setOnIconPath (const juce::Path& path)
{
    const std::scoped_lock lock (lookLock);
    look.onIcon = path;
}

std::unique_ptr<juce::DrawablePath> ParameterValueObject::getIcon() const
{
    const std::scoped_lock lock (lookLock);
    return makeIcon (look.icon, look.iconStroke);
}

std::unique_ptr<juce::DrawablePath> ParameterValueObject::getOnIcon() const
{
    const std::scoped_lock lock (lookLock);
    return makeIcon (look.onIcon, look.onIconStroke);
}
} // namespace tessarel
