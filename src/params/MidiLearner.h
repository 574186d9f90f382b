#pragma once

#include "params/MidiMessageParsed.h"
#include "support/RealtimeChangeBroadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** What a learnt message or key does to its parameter. */
enum class ButtonMode
{
    normal = 0,   ///< A message sets the value; a key holds it at the top.
    toggle = 1,   ///< Each press flips between 0 and 1.
    momentary = 2 ///< 1 while held, else 0.
};

/** The names of a parameter, and the MIDI messages and the computer key that drive it.

    processMidi() runs on the audio thread; the rest belongs to the message and load threads. A parameter that follows a master
    parameter learns on the master, whose mappings are the ones saved with the product's settings.
*/
class MidiLearner : public RealtimeChangeBroadcaster
{
public:
    enum MenuId
    {
        firstMessageId = 3,
        addMidiTriggerId = 221,
        clearTriggersId = 222,
        addKeyTriggerId = 223,
        mappedKeyId = 9999
    };

    /** Sets the display name. The first name that is not empty also stays the name for good. */
    void setName (const juce::String&);
    juce::String getDisplayName() const;

    /** The key of the parameter's node in scenes and settings: letters, digits and underscores. */
    juce::String getIdentifier() const;

    void setInverted (bool);
    bool isInverted() const noexcept { return inverted; }

    std::atomic<ButtonMode> buttonMode { ButtonMode::normal };

    //==============================================================================
    /** Audio thread. Completes a pending learn and applies the learnt messages found in `in`. */
    void processMidi (const juce::MidiBuffer& in);

    /** Arms MIDI learn and tells the user so. Armed from a control, the notice stands over the control's window, and a click
        anywhere but on the control ends the wait. Message thread.
    */
    void mapNextMidi (juce::Component* control = nullptr);
    bool isMidiLearnEnabled() const noexcept;

    /** Tells whether any MIDI input is open, for the notice that MIDI learn shows. Without one, MIDI input is taken to come
        from elsewhere, as from a host. Message thread.
    */
    static void setMidiInputCheck (std::function<bool()> isAnyMidiInputOpen);

    void mapMidiCommand (const MidiMessageParsed&);
    void setAsFineMessage (const MidiMessageParsed&, bool isFine);
    bool isMappedToMidi() const;
    juce::Array<MidiMessageParsed> getMappedMessages() const;

    //==============================================================================
    void enableKeyLearn (bool shouldLearn = true);
    bool isKeyLearnEnabled() const noexcept;

    /** The key code is 0 when there is none. */
    juce::KeyPress getMappedKey() const noexcept;

    /** Learns the key, or applies its press or release. Returns whether the key was this parameter's. */
    bool handleKeyPress (const juce::KeyPress&, bool isDown);

    /** Forgets the messages and the key, and stops waiting for either. */
    void clearMap();

    /** Stops waiting for a message or a key, and keeps what was learnt. Escape does this while a learn is armed. */
    void cancelLearn();

    //==============================================================================
    juce::PopupMenu getMidiLearnMenu() const;

    /** Acts on an item of the learn menu of a control, if one is given. Returns false for any other id. */
    bool handleLearnMenuResult (int itemId, juce::Component* control = nullptr);

    /** Returns true when the present click belongs to learning, and the control should ignore it. */
    bool displayMenuIfAppropriate (juce::Component*);

protected:
    explicit MidiLearner (const juce::String& name);

    juce::String getFirstName() const;
    void setIdentifier (const juce::String&);
    void saveMappings (juce::ValueTree& node) const;
    void loadMappings (const juce::ValueTree& node);

    virtual MidiLearner* getMasterLearner() const noexcept = 0;
    virtual ButtonMode getEffectiveButtonMode() const noexcept = 0;
    virtual float getControlPosition() const noexcept = 0;
    virtual void moveControlTo (float position) = 0;
    virtual void announceLearnState() = 0;

private:
    /** Each slot holds a packed message, or 0, so that the audio thread can learn without allocating. */
    using MessageSlots = std::array<std::atomic<juce::uint32>, 16>;

    MidiLearner& leader() noexcept;
    const MidiLearner& leader() const noexcept;
    juce::Array<MidiMessageParsed> getOwnMessages() const;
    juce::KeyPress getOwnKey() const noexcept;
    void setOwnKey (int code, int modifiers) noexcept;
    void addMessage (const MidiMessageParsed&) noexcept;
    void clearOwnMap() noexcept;
    void stopWaiting() noexcept;
    void handleMessage (const MidiMessageParsed&);
    float positionFor (const MidiMessageParsed&, bool hasFineHalf) noexcept;
    void applyButtonMessage (const MidiMessageParsed&);
    void applyButton (bool isPressed);

    mutable std::mutex nameLock;
    juce::String firstName, displayName, identifier;

    MessageSlots messages {};
    std::atomic<int> coarseValue { 0 }, lastButtonValue { 0 };
    std::atomic<int> keyCode { 0 }, keyModifiers { 0 };
    std::atomic<bool> awaitingMidi { false }, awaitingKey { false }, keyIsHeld { false }, inverted { false };
    std::atomic<bool> isTeachingKey { false }; ///< The press that taught the key is still down, and plays nothing.

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiLearner)
};
} // namespace tessarel
