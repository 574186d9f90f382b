#include "host/HostedProcessor.h"

#include "core/ProcessingFrame.h"

namespace tessarel
{
namespace
{
constexpr auto stateKey = "state";
constexpr auto narrowedRangesType = "narrowedProxies";
constexpr auto maxTextLength = 10;

void deleteOnMessageThread (HostedProcessor* hosted)
{
    if (std::shared_ptr<HostedProcessor> owner (hosted); ! juce::MessageManager::existsAndIsLockedByCurrentThread())
        juce::MessageManager::callAsync ([owner = std::move (owner)] {});
}

/** A parameter whose ends read as plain rising numbers gets those as its range; any other runs from 0 to 1. */
ParamSpec describeProxyOf (const juce::AudioProcessorParameter& param)
{
    const auto isNumber = [] (const juce::String& text) { return text.isNotEmpty() && text.containsOnly ("0123456789.-"); };
    const auto low = param.getText (0, maxTextLength), high = param.getText (1, maxTextLength);

    ParamSpec spec { .name = param.getName (maxTextLength), .resetPosition = param.getDefaultValue() };

    if (isNumber (low) && isNumber (high) && ValueScale::isUsableRange (low.getFloatValue(), high.getFloatValue()))
    {
        spec.range = { low.getFloatValue(), high.getFloatValue() };
        spec.units = param.getLabel();
    }

    return spec;
}
} // namespace

HostedProcessor::Ptr HostedProcessor::create (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& identifier,
                                              ObjectWithParamArray& proxies, RealtimeChangeBroadcaster& slot)
{
    return { new HostedProcessor (std::move (instance), identifier, proxies, slot), deleteOnMessageThread };
}

HostedProcessor::HostedProcessor (std::unique_ptr<juce::AudioPluginInstance> toHost, const juce::String& identifierString,
                                  ObjectWithParamArray& slotProxies, RealtimeChangeBroadcaster& owningSlot)
    : instance (std::move (toHost)), native (dynamic_cast<InternalPlugin*> (instance.get())),
      nativeFrame (native != nullptr ? &native->getFrame() : nullptr), identifier (identifierString), proxies (slotProxies),
      slot (owningSlot), mirroredPositions (native != nullptr ? 0 : (size_t) instance->getParameters().size())
{
    instance->addListener (this);
    midi.reserve();
    countChannels();
}

HostedProcessor::~HostedProcessor()
{
    disconnect();

    // Modulators and control points may still be moving the values that the effect listens to.
    if (native != nullptr)
        native->retireParams();

    instance->suspendProcessing (true);
    instance->releaseResources();
}

void HostedProcessor::disconnect()
{
    isMirroring = false;
    instance->removeListener (this);
}

void HostedProcessor::prepare (ProcessingFormat format)
{
    // An active VST3 that already shows the new format would take itself for prepared.
    if (native == nullptr)
        instance->releaseResources();

    instance->setRateAndBufferSizeDetails (format.sampleRate, format.blockSize);
    instance->prepareToPlay (format.sampleRate, format.blockSize);
    countChannels();
    audio.reserve (std::max (maxBlockChannels, numChannels), format.blockSize);
}

// A processor's buses change only while it is not playing, and it is prepared again before it plays on.
void HostedProcessor::countChannels() noexcept
{
    numChannels = std::max (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    hasMonoOutput = instance->getTotalNumOutputChannels() == 1;
}

juce::AudioBuffer<float>& HostedProcessor::process (const juce::AudioBuffer<float>& block, const juce::MidiBuffer& events)
{
    auto& output = audio.copyFrom (block, numChannels);
    run (output, events);
    return output;
}

bool HostedProcessor::canProcessInPlace (const juce::AudioBuffer<float>& block) const
{
    return numChannels <= block.getNumChannels();
}

void HostedProcessor::processInPlace (juce::AudioBuffer<float>& block, const juce::MidiBuffer& events)
{
    jassert (canProcessInPlace (block));
    run (block, events);
}

void HostedProcessor::run (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events)
{
    if (native == nullptr && instance->isSuspended())
        return;

    auto& blockEvents = midi.copyFrom (events, 0, buffer.getNumSamples());

    // An effect of our own is handed to its frame directly, which spares a look in its table of virtual functions in every block,
    // and one at the processor's pointer to the frame.
    if (nativeFrame != nullptr)
        nativeFrame->process (buffer, blockEvents);
    else
        instance->processBlock (buffer, blockEvents);

    if (hasMonoOutput && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

//==============================================================================
void HostedProcessor::linkProxies()
{
    const auto numNeeded = native != nullptr ? native->getNumParams() : (int) mirroredPositions.size();

    // Stored MIDI maps know the added proxies by a number counted from 1.
    while (proxies.getNumParams() < numNeeded)
        proxies.addParam ({ .name = "plugEffectParam" + juce::String (proxies.getNumParams() + 1) });

    if (native != nullptr)
        return proxies.linkToOtherParamArray (native);

    isMirroring = false;

    for (int i = 0; i < proxies.getNumParams(); ++i)
    {
        // A fresh value each, so that nothing of the previous processor's scale remains.
        const auto source = i < numNeeded ? std::make_unique<MidiParam> (describeProxyOf (*instance->getParameters()[i])) : nullptr;
        proxies.param (i).linkToParam (source.get(), true, false);
    }

    pullParams();
}

void HostedProcessor::pullParams()
{
    for (size_t i = 0; i < mirroredPositions.size(); ++i)
        pullParam (i, instance->getParameters()[(int) i]->getValue());

    isMirroring = true;
}

void HostedProcessor::pullParam (size_t index, float position)
{
    auto& proxy = proxies.param ((int) index);
    proxy.setParamValue (proxy.convertFrom0to1 (position));
    mirroredPositions[index] = proxy.getParamValueProp();
}

void HostedProcessor::pushParams()
{
    // An internal effect's parameters share their values with the proxies.
    if (native != nullptr)
        return;

    for (size_t i = 0; i < mirroredPositions.size() && isMirroring; ++i)
    {
        const auto position = proxies.param ((int) i).getParamValueProp();

        if (auto* param = instance->getParameters()[(int) i]; mirroredPositions[i].exchange (position) != position && param != nullptr)
            param->setValue (position);
    }
}

void HostedProcessor::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float position)
{
    // Taking an echo of our own value for a change would add the proxy's modulation to it again.
    constexpr auto echoTolerance = 1e-6f;

    if (isMirroring && (size_t) index < mirroredPositions.size() && std::abs (position - mirroredPositions[(size_t) index]) > echoTolerance)
        pullParam ((size_t) index, position);
}

void HostedProcessor::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&)
{
    slot.announceChange();
}

//==============================================================================
void HostedProcessor::saveState (juce::ValueTree node)
{
    if (native != nullptr)
        return native->saveToTree (node);

    pushParams();
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    node.setProperty (stateKey, juce::String::toHexString (state.getData(), (int) state.getSize()), nullptr);

    // The plug-in knows nothing of the range that a control point has been given.
    for (const auto* proxy : proxies.getParams())
        if (proxy->getCurrentRange() != proxy->getMaxRange())
            proxy->saveScene (node.getOrCreateChildWithName (narrowedRangesType, nullptr));
}

void HostedProcessor::loadState (const juce::ValueTree& node)
{
    if (native != nullptr)
    {
        native->loadFromTree (node);
        return linkProxies();
    }

    isMirroring = false;
    juce::MemoryBlock state;
    state.loadFromHexString (node[stateKey].toString());

    if (! state.isEmpty())
        instance->setStateInformation (state.getData(), (int) state.getSize());

    linkProxies();
    proxies.loadParams (node.getChildWithName (narrowedRangesType));
}
} // namespace tessarel
