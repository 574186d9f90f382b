#include "product/TessarelProcessor.h"

#include "core/SavedSettings.h"
#include "host/EffectsHost.h"
#include "params/SettingChanges.h"
#include "style/StyleSheet.h"
#include "support/SafePaths.h"

namespace tessarel
{
namespace
{
constexpr INTERNAL_PLUGIN_TYPE productType = 51;

ParamSpec percentage (const juce::String& name, SaveKind saveKind = SaveKind::state)
{
    return { .name = name, .range = { 0, 100 }, .units = "%", .resetPosition = 0.5, .saveKind = saveKind };
}

juce::Path iconPath (juce::DrawablePath IconSet::*icon)
{
    const auto* style = dynamic_cast<const StyleSheet*> (&juce::LookAndFeel::getDefaultLookAndFeel());
    return style != nullptr ? (style->*icon).getPath() : juce::Path();
}

juce::Identifier pointNodeType (int pointIndex)
{
    return "ControlPoint" + juce::String (pointIndex);
}

/** A Control as it is without a link, at the position that it has now. */
std::unique_ptr<MidiParam> unlinkedCopyOf (const MidiParam& control)
{
    auto spec = percentage (control.getName());
    spec.initialPosition = control.convertTo0to1 (control.getUnmodulatedValue());
    return std::make_unique<MidiParam> (spec);
}

bool isLive (const PluginEffect& slot)
{
    return slot.liveParam.getParamValue() != 0;
}
} // namespace

TessarelProcessor::TessarelProcessor() : InternalPlugin (productType)
{
    addLink (mixParam);
    addParam (percentage ("Fade Speeed")); // Hosts' projects know it by this spelling.
    addParam ({ .name = "Makeup Gain", .displayName = "Makeup", .range = { -24, 24 }, .units = "dB", .initial = 0, .reset = 0 });
    addParam (
        { .name = "Engage", .colour = juce::Colours::yellowgreen, .icon = iconPath (&IconSet::powerIcon), .saveKind = SaveKind::session });
    addParam (percentage ("X", SaveKind::session));
    addParam (percentage ("Y", SaveKind::session));

    for (int i = 0; i < numControlPoints; ++i)
    {
        auto control = percentage ("Control " + juce::String (i + 1));
        control.colour = juce::Colours::blue.withRotatedHue ((float) i / numControlPoints).withSaturation (0.7f);
        control.meta = true;
        addParam (control);
        editControlPoint (i, [i] (auto& point) { point = ControlPoint::initial (i); });
    }

    addParam ({ .name = "Rec Auto",
                .button = ButtonMode::toggle,
                .colour = juce::Colours::maroon,
                .icon = iconPath (&IconSet::recordIcon),
                .onIcon = iconPath (&IconSet::recordOnIcon),
                .saveKind = SaveKind::session });

    for (const auto recorded : { engage, padX, padY })
        getOrCreateModFor (AutoMod::seqMod, param (recorded))->builtIn = true;

    initParams();
    setAsMasterProcessor (true);
}

TessarelProcessor::~TessarelProcessor()
{
    retireParams();
}

void TessarelProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    getEffectsHost()->setPlayHead (newPlayHead != nullptr ? newPlayHead : &sharedData->playHead);
}

void TessarelProcessor::clearEffect (int slot)
{
    getEffectsHost()->removeEffect (getEffectsHost()->getEffect (slot));
}

//==============================================================================
void TessarelProcessor::prepareToPlay_internal (double, int) {}

void TessarelProcessor::processBlock_internal (juce::AudioBuffer<float>& block, juce::MidiBuffer&)
{
    // Here the tempo is known, and after a load so are all the slots.
    if (fadeSpeedChanged && ! isLoading() && fadeSpeedChanged.exchange (false))
        applyFadeSpeed();

    if (value (engage) != 0)
    {
        holdLiveSlots();
        moveControls (false);
    }

    applyMakeupGain (block);
    feedDisplay (block);

    for (int channel = 2; channel < block.getNumChannels(); ++channel)
        block.clear (channel, 0, block.getNumSamples());
}

void TessarelProcessor::applyFadeSpeed()
{
    // Half a measure at 0 %, a twentieth at 100 %.
    const auto samples = (int) ((1 - 0.9 * param (fadeSpeed).getValue()) * sharedData->getMeasureLengthSamples() * 0.5);
    getEffectsHost()->forEachEffect ([=] (auto& slot) { slot.setFadeSpeed (samples); });
}

void TessarelProcessor::applyMakeupGain (juce::AudioBuffer<float>& block)
{
    const auto& effects = *getEffectsHost();
    const auto isUp = [] (const MidiParam& p) { return p.isEnabled() && p.getParamValue() > 0; };

    // While the chain is on, the gain comes and goes with the first slot.
    const auto weight = isUp (effects.enableParam) && isUp (effects.mixParam) ? effects.getFirstWetLevel() : std::nullopt;
    const auto gain = 1 + weight.value_or (1) * (makeup.fromDb (value (makeupGain)) - 1);
    block.applyGain (gain);
}

void TessarelProcessor::feedDisplay (const juce::AudioBuffer<float>& block)
{
    const auto* left = block.getReadPointer (0);
    const auto* right = block.getReadPointer (std::min (1, block.getNumChannels() - 1));

    for (auto i = displayPhase; i + samplesPerDisplayValue <= block.getNumSamples(); i += samplesPerDisplayValue)
        displayQueue->write ((left[i] + right[i]) / 2);

    displayPhase = (displayPhase + block.getNumSamples()) % samplesPerDisplayValue;
}

//==============================================================================
float TessarelProcessor::calculate_CP_Value (int pointIndex) const noexcept
{
    const juce::Point pad (param (padX).getParamValueProp(), 1 - param (padY).getParamValueProp());
    const auto& control = getControl (pointIndex);
    const auto range = control.getCurrentRange();

    return juce::jmap ((*points.read())[(size_t) pointIndex].valueAt (pad), control.convertTo0to1 (range.getStart()),
                       control.convertTo0to1 (range.getEnd()));
}

/** The pad moves the Controls that it holds as it is dragged; each block moves the others, and all while the pad is being recorded. */
void TessarelProcessor::moveControls (bool heldOnes)
{
    const auto movesAll = ! heldOnes && param (padX).isRecording();

    for (int i = 0; i < numControlPoints; ++i)
        if (isPointEnabled (i) && (movesAll || getControl (i).isGesturing() == heldOnes))
            getControl (i).updateValue (calculate_CP_Value (i));
}

void TessarelProcessor::holdLiveSlots()
{
    getEffectsHost()->forEachEffect (
        [this] (auto& slot)
        {
            if (isLive (slot) && ! slot.enabledParam.isGesturing())
                slot.enabledParam.setParamValue (value (engage));
        });
}

void TessarelProcessor::engageLiveSlots()
{
    const auto amount = value (engage);
    const auto wereHeld = amount == 0 ? slotsHeldByEngage.exchange (0) : slotsHeldByEngage.load();

    int index = 0;

    getEffectsHost()->forEachEffect (
        [&] (auto& slot)
        {
            const auto slotBit = std::uint32_t { 1 } << index++;

            if (! isLive (slot))
            {
                if (amount == 0 && (wereHeld & slotBit) != 0)
                    slot.enabledParam.endGesture();

                return;
            }

            if (amount == 1)
            {
                slot.enabledParam.startGesture();
                slotsHeldByEngage |= slotBit;
            }

            slot.enabledParam.setParamValue (amount);

            for (int i = 0; i < numControlPoints; ++i)
                if (isPointEnabled (i))
                    amount == 1 ? getControl (i).startGesture() : getControl (i).endGesture();

            if (amount == 0)
                slot.enabledParam.endGesture();
        });
}

void TessarelProcessor::parameterValueChanged (int index, float normalised)
{
    InternalPlugin::parameterValueChanged (index, normalised);

    if (index == fadeSpeed)
        fadeSpeedChanged = true;
    else if (index == recordAutomation)
        setRecordMods (isOn (recordAutomation));
    else if (index == engage && ! isLoadingOrSaving())
        engageLiveSlots();
    else if ((index == padX || index == padY) && ! isRecordingMods() && ! isLoadingOrSaving())
        moveControls (true);
}

void TessarelProcessor::parameterGestureChanged (int index, bool isStarting)
{
    InternalPlugin::parameterGestureChanged (index, isStarting);

    // A gesture always ends, or a load in the middle of one would leave the Controls held for good.
    if ((index == padX || index == padY) && ! (isStarting && (isRecordingMods() || isLoadingOrSaving())))
        for (int i = 0; i < numControlPoints; ++i)
            isStarting ? getControl (i).startGesture() : getControl (i).endGesture();
}

//==============================================================================
ControlPoint TessarelProcessor::getControlPoint (int pointIndex) const
{
    return points.read()->at ((size_t) pointIndex);
}

void TessarelProcessor::editControlPoint (int pointIndex, const std::function<void (ControlPoint&)>& edit)
{
    points.update ([&] (auto& all) { edit (all.at ((size_t) pointIndex)); });
    SettingChanges::count();
}

void TessarelProcessor::linkControlToPlug (int controlIndex, int slot)
{
    if (slot != -1)
        editControlPoint (controlIndex - firstControl, [=] (auto& point) { point.plugIndex = slot; });
}

void TessarelProcessor::linkControlToParam (int controlIndex, int slotParamIndex)
{
    linkControl (controlIndex, slotParamIndex, false);
}

void TessarelProcessor::chooseParamForControl (int controlIndex, int slotParamIndex)
{
    linkControl (controlIndex, slotParamIndex, true);
}

void TessarelProcessor::linkControl (int controlIndex, int slotParamIndex, bool letsGoWithoutOne)
{
    if (slotParamIndex == -1)
        return;

    const juce::ScopedLock lock (linkLock);
    const auto pointIndex = controlIndex - firstControl;
    auto point = getControlPoint (pointIndex);
    point.paramIndex = slotParamIndex;
    auto* slotParam = findSlotParam (point);

    if (slotParam != nullptr)
        point.paramName = slotParam->getDisplayName();

    editControlPoint (pointIndex, [&] (auto& stored) { stored = point; });

    if (slotParam != nullptr || letsGoWithoutOne)
        shareValue (pointIndex, slotParam);
}

MidiParam* TessarelProcessor::findSlotParam (const ControlPoint& point) const
{
    auto* slot = getEffectsHost()->getEffect (point.plugIndex);
    auto* slotParam = slot != nullptr && slot->isLoaded() && point.paramIndex >= 0 ? slot->getMidiParam (point.paramIndex) : nullptr;
    return slotParam != nullptr && slotParam->getDisplayName().isNotEmpty() ? slotParam : nullptr;
}

/** Links the point's Control to a slot's parameter, or for null gives it a value of its own again. Its colour goes with it. */
void TessarelProcessor::shareValue (int pointIndex, MidiParam* slotParam)
{
    auto& control = getControl (pointIndex);
    const auto wasLinked = isLinked[(size_t) pointIndex].exchange (slotParam != nullptr);

    if (slotParam != nullptr ? control.sharesValueWith (*slotParam) : ! wasLinked)
        return;

    // The colour goes with the Control, and is taken away from what it leaves, unless another Control still moves that:
    // the other gets back the colour that this one took from it.
    const auto colour = control.getParam()->getColor();
    const auto& displaced = displacedColours[(size_t) pointIndex];
    control.endGesture();
    control.getParam()->setColor (isSharedWithAnotherControl (pointIndex) ? displaced.value_or (colour) : juce::Colours::transparentWhite);
    control.linkToParam (slotParam != nullptr ? slotParam : unlinkedCopyOf (control).get());

    displacedColours[(size_t) pointIndex] =
        isSharedWithAnotherControl (pointIndex) ? std::optional (control.getParam()->getColor()) : std::nullopt;
    control.getParam()->setColor (colour);

    updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
    sendChangeMessage(); // The point editors show what each Control moves.
}

bool TessarelProcessor::isSharedWithAnotherControl (int pointIndex) const
{
    for (int i = 0; i < numControlPoints; ++i)
        if (i != pointIndex && getControl (i).sharesValueWith (getControl (pointIndex)))
            return true;

    return false;
}

/** The stored name follows a parameter that has moved. Names repeat, so the stored index has the first say. */
int TessarelProcessor::findStoredParamIndex (int pointIndex) const
{
    const auto point = getControlPoint (pointIndex);
    const auto* slot = getEffectsHost()->getEffect (point.plugIndex);
    const auto* atIndex = findSlotParam (point);

    if (slot == nullptr || ! slot->isLoaded() || point.paramName.isEmpty()
        || (atIndex != nullptr && (atIndex->getDisplayName() == point.paramName || atIndex->sharesValueWith (getControl (pointIndex)))))
        return point.paramIndex;

    const auto all = slot->getParams();
    const auto named = std::ranges::find (all, point.paramName, [] (const auto* p) { return toKeyName (p->getDisplayName()); });
    return named != all.end() ? (int) (named - all.begin()) : point.paramIndex;
}

void TessarelProcessor::relinkControls()
{
    const juce::ScopedLock lock (linkLock);
    auto& effects = *getEffectsHost();

    for (int i = 0; i < numControlPoints && ! awaitsScene; ++i)
    {
        const auto slot = getControlPoint (i).plugIndex;

        if (effects.getEffect (slot) == nullptr || ! effects.getPluginRef (slot)->hasRequest())
            linkControlToParam (firstControl + i, findStoredParamIndex (i));
    }
}

void TessarelProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    InternalPlugin::changeListenerCallback (source);

    if (source == getEffectsHost())
        relinkControls();
}

//==============================================================================
void TessarelProcessor::saveScene (juce::ValueTree node)
{
    getEffectsHost()->saveEffectsChain (node);
    savePoints (node);
    saveLinkedControlsByPosition (node);
}

void TessarelProcessor::savePoints (juce::ValueTree node) const
{
    for (int i = 0; i < numControlPoints; ++i)
    {
        auto pointNode = node.getOrCreateChildWithName (pointNodeType (i), nullptr);
        getControlPoint (i).save (pointNode);
        pointNode.setProperty ("color", getControl (i).getParam()->getColor().toString(), nullptr);
    }
}

/** The points are ours alone, and are compared whole; the chain by what each slot holds and how its parameters are set. */
bool TessarelProcessor::sceneDiffersFrom (const juce::ValueTree& storedState) const
{
    juce::ValueTree current (storedState.getType());
    savePoints (current);
    return SavedSettings::differ (current, storedState) || getEffectsHost()->differsFromStored (storedState);
}

void TessarelProcessor::saveLinkedControlsByPosition (juce::ValueTree node) const
{
    // The slot keeps the real value. Until it has been rebuilt, the host must see the Control at the same position.
    for (int i = 0; i < numControlPoints; ++i)
        if (isLinked[(size_t) i])
        {
            node.getChildWithName (getControl (i).getIdentifier()).removeAllProperties (nullptr);
            unlinkedCopyOf (getControl (i))->saveScene (node);
        }
}

void TessarelProcessor::savePresetParams (juce::ValueTree node) const
{
    InternalPlugin::savePresetParams (node);
    saveLinkedControlsByPosition (node);
}

void TessarelProcessor::loadOwnParams (const juce::ValueTree& node)
{
    // Through their links the new values would land in the old effects, which are still being heard.
    const juce::ScopedLock lock (linkLock);
    awaitsScene = true;

    for (int i = 0; i < numControlPoints; ++i)
        shareValue (i, nullptr);

    InternalPlugin::loadOwnParams (node);
}

void TessarelProcessor::loadScene (juce::ValueTree node)
{
    getEffectsHost()->loadEffectsChain (node);

    for (int i = 0; i < numControlPoints; ++i)
    {
        const auto pointNode = node.getOrCreateChildWithName (pointNodeType (i), nullptr);
        editControlPoint (i, [&] (auto& point) { point.load (pointNode); });

        if (pointNode.hasProperty ("color"))
            getControl (i).getParam()->setColor (juce::Colour::fromString (pointNode["color"].toString()));
    }

    param (engage).setAsSwitch (param (engage).buttonMode);
    param (mix).setMaxRange (0, 100);
    awaitsScene = false;
}
} // namespace tessarel
