#pragma once

#include "core/Blocks.h"
#include "core/InternalPlugin.h"

namespace tessarel
{
/** What a chain slot's processor is prepared for: the chain's rate in Hz and its longest block in samples. A plain value. */
struct ProcessingFormat
{
    double sampleRate = 0;
    int blockSize = 0;

    bool operator== (const ProcessingFormat&) const = default;
};

/** A processor in a chain slot: an internal effect or another maker's plug-in, behind one face.

    An internal effect's parameters share their values with the slot's proxies. A plug-in's cannot, so they are mirrored:
    the plug-in's changes at once, the proxies' in pushParams().

    Whoever saves or prepares the slot holds a pointer meanwhile; the last one to let go has it deleted on the message thread.
*/
class alignas (64) HostedProcessor final : private juce::AudioProcessorListener
{
    // What every block reads lies in the first cache line: this, the channel counts, the two pointers below and the frame.
    MidiCopy midi;
    int numChannels = 0;        ///< The more of its inputs and outputs, as the processor was last made or prepared with.
    bool hasMonoOutput = false; ///< Its one output goes to both channels.

public:
    using Ptr = std::shared_ptr<HostedProcessor>;

    /** `slot` announces a change whenever the processor does. */
    static Ptr create (std::unique_ptr<juce::AudioPluginInstance>, const juce::String& identifier, ObjectWithParamArray& proxies,
                       RealtimeChangeBroadcaster& slot);
    ~HostedProcessor() override;

    const std::unique_ptr<juce::AudioPluginInstance> instance;
    InternalPlugin* const native; ///< Null for a plug-in.

private:
    ProcessingFrame* const nativeFrame; ///< The native processor's frame, which its blocks go to.

public:
    const juce::String identifier;

    void prepare (ProcessingFormat);

    /** Audio thread. Returns the processor's output for the block, which stays as it is. */
    juce::AudioBuffer<float>& process (const juce::AudioBuffer<float>& block, const juce::MidiBuffer&);

    /** Audio thread. Whether processInPlace() gives the block what process() returns: the copy would have the block's channels. */
    bool canProcessInPlace (const juce::AudioBuffer<float>& block) const;
    void processInPlace (juce::AudioBuffer<float>& block, const juce::MidiBuffer&);

    /** Message thread. Makes the proxies stand for this processor's parameters, and changes none of those. */
    void linkProxies();
    void disconnect();

    /** Any thread. Hands the plug-in the value of each proxy that has moved. */
    void pushParams();

    void saveState (juce::ValueTree node);
    void loadState (const juce::ValueTree& node);

private:
    HostedProcessor (std::unique_ptr<juce::AudioPluginInstance>, const juce::String&, ObjectWithParamArray&, RealtimeChangeBroadcaster&);

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float position) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void pullParam (size_t index, float position);
    void pullParams();
    void run (juce::AudioBuffer<float>&, const juce::MidiBuffer&);
    void countChannels() noexcept;

    ObjectWithParamArray& proxies;
    RealtimeChangeBroadcaster& slot;

    std::vector<std::atomic<float>> mirroredPositions; ///< For a plug-in: where it and each proxy last agreed.
    std::atomic<bool> isMirroring { false };

    BlockCopy audio;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostedProcessor)
};
} // namespace tessarel
