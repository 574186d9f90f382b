#pragma once

#include "core/InternalPlugin.h"
#include "dsp/HeldGain.h"
#include "product/ControlPoint.h"

namespace tessarel
{
/** The product: the master processor, whose XY pad plays the effects of its chain.

    Each of eight control points turns the pad's position into the value of a Control parameter. That shares its value with
    a parameter of a chain slot, so moving one moves the other. The points are changed on the message thread, and may be read on any.
*/
class TessarelProcessor : public InternalPlugin
{
public:
    static constexpr int numControlPoints = 8;
    static constexpr int samplesPerDisplayValue = 50;

    enum Param
    {
        mix,
        fadeSpeed,
        makeupGain,
        engage,
        padX,
        padY,
        firstControl,
        recordAutomation = firstControl + numControlPoints
    };

    TessarelProcessor();
    ~TessarelProcessor() override;

    const juce::String getName() const override { return "Tessarel"; }

    /** The signal going into the chain, thinned out, for the pad. */
    const LockFreeQueue::Ptr displayQueue { new LockFreeQueue (2000) };

    //==============================================================================
    ControlPoint getControlPoint (int pointIndex) const;
    void editControlPoint (int pointIndex, const std::function<void (ControlPoint&)>& edit);

    /** The point's Control parameter, whose colour is the point's. */
    MidiParam& getControl (int pointIndex) const noexcept { return param (firstControl + pointIndex); }

    /** Any thread. Where the pad puts the point's Control, as a position inside that parameter's current range. */
    float calculate_CP_Value (int pointIndex) const noexcept;

    /** These name a point by its Control's parameter index. A slot or parameter of -1 changes nothing. A Control whose slot has
        no such parameter keeps the value it shares, so that it finds its parameter again when the slot is refilled.
    */
    void linkControlToPlug (int controlIndex, int slot);
    void linkControlToParam (int controlIndex, int slotParamIndex);

    /** The choice of an editor: where the point's slot has no such parameter, the Control lets go of the one that it moved. */
    void chooseParamForControl (int controlIndex, int slotParamIndex);
    int getPlugLinkForControl (int controlIndex) const { return getControlPoint (controlIndex - firstControl).plugIndex; }
    int getParamLinkForControl (int controlIndex) const { return getControlPoint (controlIndex - firstControl).paramIndex; }

    /** Empties a slot, which stays in the chain. */
    void clearEffect (int slot);

    //==============================================================================
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

    void setPlayHead (juce::AudioPlayHead*) override;
    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    void parameterValueChanged (int index, float normalised) override;
    void parameterGestureChanged (int index, bool isStarting) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void loadOwnParams (const juce::ValueTree&) override;
    void savePresetParams (juce::ValueTree) const override;
    bool sceneDiffersFrom (const juce::ValueTree& storedState) const override;
    void savePoints (juce::ValueTree) const;

    /** A linked Control is stored at its position, as it is without the link. */
    void saveLinkedControlsByPosition (juce::ValueTree) const;

    bool isPointEnabled (int pointIndex) const noexcept { return (*points.read())[(size_t) pointIndex].enabled; }
    void moveControls (bool heldOnes);
    void holdLiveSlots();
    void engageLiveSlots();
    void applyFadeSpeed();
    void applyMakeupGain (juce::AudioBuffer<float>&);
    void feedDisplay (const juce::AudioBuffer<float>&);

    void linkControl (int controlIndex, int slotParamIndex, bool letsGoWithoutOne);
    MidiParam* findSlotParam (const ControlPoint&) const;
    int findStoredParamIndex (int pointIndex) const;
    void relinkControls();
    void shareValue (int pointIndex, MidiParam* slotParam);
    bool isSharedWithAnotherControl (int pointIndex) const;

    Published<std::array<ControlPoint, numControlPoints>> points;
    juce::CriticalSection linkLock; ///< A host may restore a state on its own thread while the message thread relinks.
    std::array<std::atomic<bool>, numControlPoints> isLinked {};
    std::array<std::optional<juce::Colour>, numControlPoints> displacedColours; ///< Of a Control whose value another joined.

    std::atomic<bool> awaitsScene { false }; ///< The parameters are a new state's, and the points still the old one's.
    std::atomic<bool> fadeSpeedChanged { false };

    /** A bit for each slot whose switch a press of the pad holds, so that its release lets go of it also when the slot has left
        Live mode meanwhile: a switch held for good would shut out the host's automation of it and the blocks' own hold.
    */
    std::atomic<std::uint32_t> slotsHeldByEngage { 0 };
    int displayPhase = 0;
    HeldGain makeup; ///< Audio thread.
};
} // namespace tessarel
