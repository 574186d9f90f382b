#include "params/MidiLearner.h"

#include "style/MessageWindow.h"
#include "support/SafePaths.h"

namespace tessarel
{
namespace
{
using Type = MidiMessageParsed::Type;

constexpr juce::uint32 fineBit = 1u << 24;

juce::uint32 pack (const MidiMessageParsed& message) noexcept
{
    return (juce::uint32) ((int) message.type << 16 | message.channel << 8 | message.number) | (message.isFine ? fineBit : 0);
}

MidiMessageParsed unpack (juce::uint32 bits) noexcept
{
    MidiMessageParsed message;
    message.type = (Type) (bits >> 16 & 0xff);
    message.channel = (int) (bits >> 8 & 0xff);
    message.number = (int) (bits & 0xff);
    message.isFine = (bits & fineBit) != 0;
    return message;
}

juce::String identifierFor (const juce::String& name)
{
    const auto key = toKeyName (name);
    return key.isEmpty() ? "invalid" : key;
}

std::function<bool()> midiInputCheck;

/** Ends a learn armed from a control at the next press of the mouse anywhere but on that control, which arms it again itself.
    It lives from the first such learn to the shutdown. Message thread.
*/
class LearnWatch final : private juce::MouseListener,
                         private juce::DeletedAtShutdown
{
public:
    static void watch (MidiLearner& learner, juce::Component& control)
    {
        if (instance == nullptr)
            instance = new LearnWatch();

        instance->start (learner, control);
    }

private:
    LearnWatch() { juce::Desktop::getInstance().addGlobalMouseListener (this); }

    ~LearnWatch() override
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
        instance = nullptr;
    }

    void start (MidiLearner& next, juce::Component& nextControl)
    {
        // One learn at a time: a single message would otherwise be learnt by both.
        if (auto* previous = learner.get(); previous != nullptr && previous != &next)
            previous->cancelLearn();

        learner = &next;
        control = &nextControl;
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        if (control != nullptr && (event.eventComponent == control || control->isParentOf (event.eventComponent)))
            return;

        if (auto* armed = std::exchange (learner, nullptr).get())
            armed->cancelLearn();
    }

    static inline LearnWatch* instance = nullptr;
    juce::WeakReference<MidiLearner> learner;
    juce::Component::SafePointer<juce::Component> control;
};
} // namespace

MidiLearner::MidiLearner (const juce::String& name) : firstName (name), displayName (name), identifier (identifierFor (name)) {}

void MidiLearner::setName (const juce::String& name)
{
    {
        const std::scoped_lock lock (nameLock);
        displayName = name;

        if (firstName.isEmpty())
            firstName = name;

        if (identifier == "none")
            identifier = identifierFor (name);
    }

    sendChangeMessage();
}

juce::String MidiLearner::getFirstName() const
{
    const std::scoped_lock lock (nameLock);
    return firstName;
}

juce::String MidiLearner::getDisplayName() const
{
    const std::scoped_lock lock (nameLock);
    return displayName;
}

juce::String MidiLearner::getIdentifier() const
{
    const std::scoped_lock lock (nameLock);
    return identifier;
}

void MidiLearner::setIdentifier (const juce::String& newIdentifier)
{
    const std::scoped_lock lock (nameLock);
    identifier = newIdentifier;
}

void MidiLearner::setInverted (bool shouldBeInverted)
{
    if (inverted.exchange (shouldBeInverted) != shouldBeInverted)
        sendChangeMessage();
}

MidiLearner& MidiLearner::leader() noexcept
{
    auto* master = getMasterLearner();
    return master != nullptr ? *master : *this;
}

const MidiLearner& MidiLearner::leader() const noexcept
{
    const auto* master = getMasterLearner();
    return master != nullptr ? *master : *this;
}

//==============================================================================
void MidiLearner::processMidi (const juce::MidiBuffer& in)
{
    if (! awaitingMidi && messages.front() == 0)
        return;

    for (const auto event : in)
    {
        const MidiMessageParsed message (event.data, event.numBytes);

        if (! message.isValid())
            continue;

        const auto isNoteOff = message.type == Type::note && message.value == 0;

        if (! isNoteOff && awaitingMidi.exchange (false))
        {
            addMessage (message);
            announceLearnState();
        }

        handleMessage (message);
    }
}

void MidiLearner::handleMessage (const MidiMessageParsed& incoming)
{
    std::optional<MidiMessageParsed> match;
    auto hasFineHalf = false;

    for (const auto& slot : messages)
    {
        const auto learnt = unpack (slot);
        hasFineHalf |= learnt.isFine;

        if (learnt.matches (incoming))
            match = learnt;
    }

    if (! match)
        return;

    match->value = incoming.value;

    if (getEffectiveButtonMode() == ButtonMode::normal)
        moveControlTo (positionFor (*match, hasFineHalf));
    else if (! match->isFine)
        applyButtonMessage (*match);
}

float MidiLearner::positionFor (const MidiMessageParsed& message, bool hasFineHalf) noexcept
{
    constexpr float max7Bit = 127, max14Bit = 16383, wheelCentre = 8192;
    const auto value = (float) message.value;

    if (message.type == Type::pitchWheel) // At rest it must give mid-travel exactly.
        return 0.5f + 0.5f * (value - wheelCentre) / (value > wheelCentre ? max14Bit - wheelCentre : wheelCentre);

    if (message.type != Type::controller || ! hasFineHalf)
        return value / max7Bit;

    if (message.isFine)
        return ((float) coarseValue * 128 + value) / max14Bit;

    coarseValue = message.value;
    return value * 128 / max14Bit;
}

void MidiLearner::applyButtonMessage (const MidiMessageParsed& message)
{
    if (message.type == Type::note)
        return applyButton (message.value > 0);

    // A controller is down in the upper half of its travel; the wheel, which rests in the middle, in the top quarter.
    const auto isWheel = message.type == Type::pitchWheel;
    const auto threshold = isWheel ? 12288 : 64;
    const auto previous = lastButtonValue.exchange (message.value);
    const auto isDown = message.value >= threshold;

    // Some buttons send 127 at every press, and nothing at a release.
    const auto isRepeatedPress = ! isWheel && message.value == 127 && previous == 127;

    if (! isDown || previous < threshold || isRepeatedPress)
        applyButton (isDown);
}

void MidiLearner::applyButton (bool isPressed)
{
    if (getEffectiveButtonMode() != ButtonMode::toggle)
        moveControlTo (isPressed ? 1.0f : 0.0f);
    else if (isPressed)
        moveControlTo (getControlPosition() >= 0.5f ? 0.0f : 1.0f);
}

//==============================================================================
void MidiLearner::mapNextMidi (juce::Component* control)
{
    leader().awaitingMidi = true;

    const auto hasNoInput = midiInputCheck != nullptr && ! midiInputCheck();
    displayMessageWindow (hasNoInput ? "No MIDI Input Open: see Audio & Midi" : " Waiting for Midi ", control);

    if (control != nullptr)
        LearnWatch::watch (*this, *control);

    announceLearnState();
}

void MidiLearner::setMidiInputCheck (std::function<bool()> isAnyMidiInputOpen)
{
    midiInputCheck = std::move (isAnyMidiInputOpen);
}

bool MidiLearner::isMidiLearnEnabled() const noexcept
{
    return awaitingMidi || leader().awaitingMidi;
}

void MidiLearner::mapMidiCommand (const MidiMessageParsed& message)
{
    leader().addMessage (message);
    announceLearnState();
}

void MidiLearner::addMessage (const MidiMessageParsed& message) noexcept
{
    if (! message.isValid())
        return;

    for (auto& slot : messages)
        if (juce::uint32 held = 0; slot.compare_exchange_strong (held, pack (message)) || unpack (held).matches (message))
            return;
}

void MidiLearner::setAsFineMessage (const MidiMessageParsed& message, bool isFine)
{
    for (auto* learner : { this, &leader() })
        for (auto& slot : learner->messages)
            if (auto learnt = unpack (slot); learnt.type == Type::controller && learnt.matches (message))
            {
                learnt.isFine = isFine;
                slot = pack (learnt);
            }

    announceLearnState();
}

bool MidiLearner::isMappedToMidi() const
{
    return ! getMappedMessages().isEmpty();
}

juce::Array<MidiMessageParsed> MidiLearner::getMappedMessages() const
{
    auto result = getOwnMessages();

    if (const auto* master = getMasterLearner())
        result.addArray (master->getOwnMessages());

    return result;
}

juce::Array<MidiMessageParsed> MidiLearner::getOwnMessages() const
{
    juce::Array<MidiMessageParsed> result;

    for (const auto& slot : messages)
        if (const auto learnt = unpack (slot); learnt.isValid())
            result.add (learnt);

    return result;
}

//==============================================================================
void MidiLearner::enableKeyLearn (bool shouldLearn)
{
    leader().awaitingKey = shouldLearn;
    announceLearnState();
}

bool MidiLearner::isKeyLearnEnabled() const noexcept
{
    return awaitingKey || leader().awaitingKey;
}

juce::KeyPress MidiLearner::getOwnKey() const noexcept
{
    return { keyCode, juce::ModifierKeys (keyModifiers), 0 };
}

juce::KeyPress MidiLearner::getMappedKey() const noexcept
{
    return keyCode != 0 ? getOwnKey() : leader().getOwnKey();
}

void MidiLearner::setOwnKey (int code, int modifiers) noexcept
{
    keyCode = code;
    keyModifiers = modifiers & juce::ModifierKeys::allKeyboardModifiers;
    keyIsHeld = isTeachingKey = false;
}

bool MidiLearner::handleKeyPress (const juce::KeyPress& key, bool isDown)
{
    // Escape is never learnt: it is how a user changes their mind.
    if (isDown && key == juce::KeyPress::escapeKey && (isMidiLearnEnabled() || isKeyLearnEnabled()))
    {
        cancelLearn();
        return true;
    }

    if (auto* master = getMasterLearner(); master != nullptr && master->handleKeyPress (key, isDown))
        return true;

    if (isDown && key.isValid() && awaitingKey.exchange (false))
    {
        setOwnKey (key.getKeyCode(), key.getModifiers().getRawFlags());
        isTeachingKey = true;
        announceLearnState();
        return true;
    }

    if (keyCode == 0 || key != getOwnKey())
        return false;

    // Others that share the value may be offered the same press, which must not move it.
    if (isTeachingKey)
    {
        isTeachingKey = isDown;
        return true;
    }

    // A held key repeats, and the editor offers a release for every key that is not down.
    const auto wasHeld = keyIsHeld.exchange (isDown);

    if (wasHeld != isDown)
        applyButton (isDown);

    return isDown || wasHeld;
}

void MidiLearner::clearMap()
{
    for (auto* learner : { this, &leader() })
    {
        learner->clearOwnMap();
        learner->stopWaiting();
    }

    announceLearnState();
}

void MidiLearner::cancelLearn()
{
    if (! isMidiLearnEnabled() && ! isKeyLearnEnabled())
        return;

    for (auto* learner : { this, &leader() })
        learner->stopWaiting();

    announceLearnState();
}

void MidiLearner::stopWaiting() noexcept
{
    awaitingMidi = awaitingKey = false;
}

void MidiLearner::clearOwnMap() noexcept
{
    for (auto& slot : messages)
        slot = 0;

    setOwnKey (0, 0);
}

//==============================================================================
juce::PopupMenu MidiLearner::getMidiLearnMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (addMidiTriggerId, "Add Midi Trigger");
    menu.addItem (addKeyTriggerId, "Add Keyboard Trigger");
    menu.addItem (clearTriggersId, "Clear Triggers");

    if (const auto key = getMappedKey(); key.isValid())
    {
        menu.addSectionHeader ("Keyboard Shortcut:");
        menu.addColouredItem (mappedKeyId, "Key: " + key.getTextDescription(), juce::Colours::cyan, false);
    }

    if (const auto learnt = getMappedMessages(); ! learnt.isEmpty())
    {
        menu.addSectionHeader ("Mapped MIDI:");

        for (int i = learnt.size(); --i >= 0;)
            menu.addColouredItem (firstMessageId + i, learnt[i].getDescription(), juce::Colours::green, false);
    }

    return menu;
}

bool MidiLearner::handleLearnMenuResult (int itemId, juce::Component* control)
{
    switch (itemId)
    {
        case addMidiTriggerId: mapNextMidi (control); return true;
        case clearTriggersId: clearMap(); return true;

        case addKeyTriggerId:
            enableKeyLearn (true);
            displayMessageWindow ("Press any key to map it to this parameter", control);

            if (control != nullptr)
                LearnWatch::watch (*this, *control);

            return true;

        default: return false;
    }
}

bool MidiLearner::displayMenuIfAppropriate (juce::Component* control)
{
    if (isMidiLearnEnabled())
    {
        mapNextMidi (control);
        return true;
    }

    if (const auto modifiers = juce::ModifierKeys::getCurrentModifiers(); ! modifiers.isRightButtonDown() && ! modifiers.isCtrlDown())
        return false;

    getMidiLearnMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (control),
                                      [learner = juce::WeakReference (this), target = juce::Component::SafePointer (control)] (int itemId)
                                      {
                                          if (learner != nullptr)
                                              learner->handleLearnMenuResult (itemId, target.getComponent());
                                      });
    return true;
}

//==============================================================================
void MidiLearner::saveMappings (juce::ValueTree& node) const
{
    node.setProperty ("inverted", isInverted(), nullptr);
    node.setProperty ("keyCode", keyCode.load(), nullptr);
    node.setProperty ("keyModifiers", keyModifiers.load(), nullptr);
    node.removeAllChildren (nullptr);

    for (const auto& learnt : getOwnMessages())
    {
        const juce::ValueTree entry (
            "midi",
            { { "type", (int) learnt.type }, { "channel", learnt.channel }, { "number", learnt.number }, { "fine", learnt.isFine } });

        node.appendChild (entry, nullptr);
    }
}

void MidiLearner::loadMappings (const juce::ValueTree& node)
{
    clearOwnMap();
    inverted = (bool) node["inverted"];
    setOwnKey (node["keyCode"], node["keyModifiers"]);

    for (const auto& entry : node)
    {
        MidiMessageParsed learnt;
        learnt.type = (Type) (int) entry["type"];
        learnt.channel = entry["channel"];
        learnt.number = entry["number"];
        learnt.isFine = entry["fine"];
        addMessage (learnt);
    }

    announceLearnState();
}
} // namespace tessarel
