#include "ui/FW_MidiKeyboardComponent.h"

#include "style/Drawing.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace tessarel
{
namespace
{
using KeyColour = juce::MidiKeyboardComponent::ColourIds;
using ButtonColour = juce::KeyboardComponentBase::ColourIds;

constexpr int notesPerOctave = 12, whiteKeysPerOctave = 7;

/** In white keys from the octave's C. */
constexpr std::array<float, notesPerOctave> notePos { 0, 0.58f, 1, 1.72f, 2, 3, 3.51f, 4, 4.65f, 5, 5.79f, 6 };

/** Of a white key, in width and in length. */
constexpr float blackKeyShare = 0.7f;

constexpr int scrollButtonSize = 12, shadeDepth = 10;
constexpr std::string_view defaultKeys = "awsedftgyhujkolp;";

/** A note-on of velocity 0 would be a note-off. */
constexpr float softestVelocity = 1.0f / 127;

bool isBlack (int note)
{
    return juce::MidiMessage::isMidiNoteBlack (note);
}

juce::Range<int> span (int start, int length)
{
    return juce::Range<int>::withStartAndLength (start, length);
}
} // namespace

FW_MidiKeyboardUpDownButton::FW_MidiKeyboardUpDownButton (FW_MidiKeyboardComponent& keyboard, bool scrollsUp)
    : Button ({}), owner (keyboard), movesUp (scrollsUp)
{
    setOpaque (true);
}

void FW_MidiKeyboardUpDownButton::clicked()
{
    const auto note = owner.getLowestVisibleKey();
    owner.setLowestVisibleKey (notesPerOctave * (movesUp ? note / notesPerOctave + 1 : (note - 1) / notesPerOctave));
}

void FW_MidiKeyboardUpDownButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    owner.drawUpDownButton (g, getLocalBounds().toFloat(), isOver, isDown, movesUp);
}

//==============================================================================
FW_MidiKeyboardComponent::FW_MidiKeyboardComponent (juce::MidiKeyboardState& keyboardState, Orientation initialOrientation)
    : state (keyboardState), orientation (initialOrientation)
{
    addChildComponent (downButton);
    addChildComponent (upButton);

    for (int offset = 0; const auto character : defaultKeys)
        setKeyPressForNote (juce::KeyPress (character), offset++);

    setOpaque (true);
    setWantsKeyboardFocus (true);
    state.addListener (this);
    startTimer (50);
}

FW_MidiKeyboardComponent::~FW_MidiKeyboardComponent()
{
    state.removeListener (this);
    resetAnyKeysInUse();
}

void FW_MidiKeyboardComponent::setKeyWidth (float width)
{
    keyWidth = width;
    resized();
}

void FW_MidiKeyboardComponent::setOrientation (Orientation next)
{
    if (next != std::exchange (orientation, next))
        resized();
}

void FW_MidiKeyboardComponent::setAvailableRange (int lowest, int highest)
{
    if (lowest == rangeStart && highest == rangeEnd)
        return;

    rangeStart = std::clamp (lowest, 0, numNotes - 1);
    rangeEnd = std::clamp (highest, rangeStart, numNotes - 1);
    firstVisibleKey = std::clamp (firstVisibleKey, float (rangeStart), float (rangeEnd));
    resized();
}

void FW_MidiKeyboardComponent::setScrollButtonsVisible (bool allowed)
{
    if (allowed != std::exchange (scrollButtonsAllowed, allowed))
        resized();
}

void FW_MidiKeyboardComponent::setOctaveForMiddleC (int octave)
{
    octaveForMiddleC = octave;
    repaint();
}

void FW_MidiKeyboardComponent::setLowestVisibleKeyFloat (float note)
{
    const auto before = getLowestVisibleKey();
    firstVisibleKey = std::clamp (note, float (rangeStart), float (rangeEnd));

    if (getLowestVisibleKey() != before)
    {
        sendChangeMessage();
        resized();
    }
}

void FW_MidiKeyboardComponent::setMidiChannel (int channel)
{
    if (channel != midiChannel)
        resetAnyKeysInUse();

    midiChannel = std::clamp (channel, 1, 16);
}

void FW_MidiKeyboardComponent::setMidiChannelsToDisplay (int mask)
{
    displayedChannels = mask;
    stateChanged = true;
}

void FW_MidiKeyboardComponent::setVelocity (float newVelocity, bool fromPosition)
{
    velocity = std::clamp (newVelocity, 0.0f, 1.0f);
    velocityFromPosition = fromPosition;
}

void FW_MidiKeyboardComponent::setKeyPressForNote (const juce::KeyPress& key, int offset)
{
    keyMappings.insert_or_assign (offset, key);
}

void FW_MidiKeyboardComponent::clearKeyMappings()
{
    resetAnyKeysInUse();
    keyMappings.clear();
}

void FW_MidiKeyboardComponent::setKeyPressBaseOctave (int octave)
{
    // A key that is held would come up on another note, and leave its own sounding.
    if (octave != std::exchange (baseOctave, octave))
        resetAnyKeysInUse();
}

//==============================================================================
int FW_MidiKeyboardComponent::getBlackKeyLength() const noexcept
{
    return juce::roundToInt (blackKeyShare * float (getDepth()));
}

juce::Range<int> FW_MidiKeyboardComponent::getKeyPosition (int note, float whiteKeyWidth) const
{
    const auto start = float (note / notesPerOctave * whiteKeysPerOctave) + notePos[size_t (note % notesPerOctave)];
    return span (juce::roundToInt (start * whiteKeyWidth), juce::roundToInt ((isBlack (note) ? blackKeyShare : 1) * whiteKeyWidth));
}

juce::Range<int> FW_MidiKeyboardComponent::getKeyPos (int note) const
{
    return getKeyPosition (note, keyWidth) - getKeyPosition (rangeStart, keyWidth).getStart() - viewOffset;
}

juce::Rectangle<int> FW_MidiKeyboardComponent::toBounds (juce::Range<int> along, juce::Range<int> depth) const
{
    switch (orientation)
    {
        case keysPointingLeft: return { getWidth() - depth.getEnd(), along.getStart(), depth.getLength(), along.getLength() };
        case keysPointingRight: return { depth.getStart(), getHeight() - along.getEnd(), depth.getLength(), along.getLength() };
        case horizontal: break;
    }

    return { along.getStart(), depth.getStart(), along.getLength(), depth.getLength() };
}

FW_MidiKeyboardComponent::Hit FW_MidiKeyboardComponent::xyToNote (juce::Point<int> point) const
{
    if (! getLocalBounds().contains (point))
        return {};

    return orientation == keysPointingLeft    ? findKey (point.y, getWidth() - point.x)
           : orientation == keysPointingRight ? findKey (getHeight() - point.y, point.x)
                                              : findKey (point.x, point.y);
}

FW_MidiKeyboardComponent::Hit FW_MidiKeyboardComponent::findKey (int along, int depth) const
{
    for (const auto black : { true, false })
    {
        const auto keyLength = black ? getBlackKeyLength() : getDepth();

        if (black && depth >= keyLength)
            continue;

        for (auto note = rangeStart; note <= rangeEnd; ++note)
            if (isBlack (note) == black && getKeyPos (note).contains (along))
                return { note, float (depth) / float (keyLength) };
    }

    return {};
}

void FW_MidiKeyboardComponent::jumpToKey (int note)
{
    const auto before = getLowestVisibleKey();
    firstVisibleKey = float (std::clamp (note, rangeStart, rangeEnd));

    if (getLowestVisibleKey() != before)
        sendChangeMessage();
}

void FW_MidiKeyboardComponent::resized()
{
    if (getLocalBounds().isEmpty())
        return;

    viewOffset = 0;
    const auto scrolls = scrollButtonsAllowed && getKeyPos (rangeEnd).getEnd() > getLength();

    downButton.setVisible (scrolls);
    upButton.setVisible (scrolls);

    if (scrolls)
        layOutWithScrollButtons();
    else
        jumpToKey (rangeStart);

    repaint();
}

void FW_MidiKeyboardComponent::layOutWithScrollButtons()
{
    const auto size = std::min (scrollButtonSize, getLength() / 2);
    downButton.setBounds (toBounds ({ 0, size }, { 0, getDepth() }));
    upButton.setBounds (toBounds ({ getLength() - size, getLength() }, { 0, getDepth() }));

    // No further than it takes to show the last key.
    const auto lastStartKey = findKey (getKeyPos (rangeEnd).getEnd() - getLength() + 2 * size, 0).note + 1;

    if (lastStartKey < getLowestVisibleKey())
        jumpToKey (lastStartKey);

    viewOffset = getKeyStartPosition (getLowestVisibleKey()) - size;
}

//==============================================================================
void FW_MidiKeyboardComponent::mouseDown (const juce::MouseEvent& e)
{
    if (const auto note = xyToNote (e.getPosition()).note; note != noNote && mouseDownOnKey (note, e))
        updateNoteUnderMouse (e, true);
}

void FW_MidiKeyboardComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (const auto note = xyToNote (e.getPosition()).note; note != noNote)
        mouseDraggedToKey (note, e);

    updateNoteUnderMouse (e, true);
}

void FW_MidiKeyboardComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto amount = orientation == horizontal && wheel.deltaX != 0 ? wheel.deltaX
                        : orientation == keysPointingLeft              ? wheel.deltaY
                                                                       : -wheel.deltaY;
    setLowestVisibleKeyFloat (firstVisibleKey - amount * keyWidth);
}

void FW_MidiKeyboardComponent::updateNoteUnderMouse (const juce::MouseEvent& e, bool isDown)
{
    if (! juce::isPositiveAndBelow (e.source.getIndex(), pointers.size()))
        return;

    auto& pointer = pointers[size_t (e.source.getIndex())];
    const auto hit = xyToNote (e.getPosition());

    if (hit.note != pointer.noteUnder)
    {
        repaintNote (std::exchange (pointer.noteUnder, hit.note));
        repaintNote (hit.note);
    }

    const auto wanted = isDown ? hit.note : noNote;

    if (wanted == pointer.noteHeld)
        return;

    release (pointer);
    pointer.noteHeld = wanted;

    if (wanted != noNote)
        state.noteOn (midiChannel, wanted, std::max (softestVelocity, (velocityFromPosition ? hit.velocity : 1) * velocity));
}

void FW_MidiKeyboardComponent::release (Pointer& pointer)
{
    if (const auto note = std::exchange (pointer.noteHeld, noNote);
        note != noNote && std::ranges::count (pointers, note, &Pointer::noteHeld) == 0)
        state.noteOff (midiChannel, note, 0);
}

bool FW_MidiKeyboardComponent::keyStateChanged (bool)
{
    const auto before = keysPressed;

    for (const auto& [offset, key] : keyMappings)
    {
        const auto note = offset + notesPerOctave * baseOctave;

        if (! juce::isPositiveAndBelow (note, numNotes) || isKeyHeld (key) == keysPressed[size_t (note)])
            continue;

        if (keysPressed.flip (size_t (note))[size_t (note)])
            state.noteOn (midiChannel, note, std::max (softestVelocity, velocity));
        else
            state.noteOff (midiChannel, note, 0);
    }

    return keysPressed != before;
}

void FW_MidiKeyboardComponent::resetAnyKeysInUse()
{
    for (auto note = numNotes; --note >= 0;)
        if (keysPressed[size_t (note)])
            state.noteOff (midiChannel, note, 0);

    keysPressed.reset();

    for (auto& pointer : pointers)
    {
        release (pointer);
        pointer.noteUnder = noNote;
    }

    repaint();
}

//==============================================================================
void FW_MidiKeyboardComponent::timerCallback()
{
    if (! stateChanged.exchange (false))
        return;

    for (auto note = rangeStart; note <= rangeEnd; ++note)
        if (state.isNoteOnForChannels (displayedChannels, note) != keysDrawnDown[size_t (note)])
        {
            keysDrawnDown.flip (size_t (note));
            repaintNote (note);
        }
}

void FW_MidiKeyboardComponent::repaintNote (int note)
{
    if (note >= rangeStart && note <= rangeEnd)
        repaint (getWhiteNotePos (note));
}

void FW_MidiKeyboardComponent::lookAndFeelChanged()
{
    ColorShiftingComponent::lookAndFeelChanged();
    setColour (KeyColour::whiteNoteColourId, juce::LookAndFeel::getDefaultLookAndFeel().findColour (KeyColour::whiteNoteColourId));
}

juce::ColourGradient FW_MidiKeyboardComponent::makeShade (juce::Colour colour) const
{
    const auto atDepth = [this] (int depth) { return toBounds ({}, { depth, depth }).getPosition().toFloat(); };
    return { colour, atDepth (0), colour.withAlpha (0.0f), atDepth (shadeDepth), false };
}

void FW_MidiKeyboardComponent::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (KeyColour::whiteNoteColourId));
    paintKeys (g, false);

    const juce::Range allKeys (0, getKeyPos (rangeEnd).getEnd());
    const auto black = findColour (KeyColour::blackNoteColourId);

    g.setGradientFill (makeShade (black.withAlpha (1.0f)));
    g.fillRect (toBounds (allKeys, { 0, shadeDepth }));

    g.setColour (findColour (KeyColour::keySeparatorLineColourId));
    g.fillRect (toBounds (allKeys, span (getDepth() - 1, 1)));

    paintKeys (g, true);
    g.setGradientFill (makeShade (black));
    g.fillAll();
}

void FW_MidiKeyboardComponent::paintKeys (juce::Graphics& g, bool black)
{
    for (auto note = rangeStart; note <= rangeEnd; ++note)
        if (isBlack (note) == black)
        {
            const auto isDown = state.isNoteOnForChannels (displayedChannels, note);
            const auto isOver = std::ranges::count (pointers, note, &Pointer::noteUnder) > 0;
            black ? drawBlackNote (note, g, isDown, isOver) : drawWhiteNote (note, g, isDown, isOver);
        }
}

void FW_MidiKeyboardComponent::drawWhiteNote (int note, juce::Graphics& g, bool isDown, bool isOver)
{
    const auto area = getWhiteNotePos (note);
    auto colour = findColour (isDown ? KeyColour::keyDownOverlayColourId : KeyColour::whiteNoteColourId);

    if (isOver)
        colour = colour.overlaidWith (findColour (KeyColour::mouseOverKeyOverlayColourId));

    g.setColour (hueByPosition (colour, float (area.getX())));
    g.fillRect (area);

    if (const auto text = getWhiteNoteText (note); text.isNotEmpty() && area.getHeight() > 10)
    {
        using enum juce::Justification::Flags;

        g.setColour (findColour (KeyColour::textLabelColourId));
        g.setFont (uiFont (std::min (12.0f, 0.9f * keyWidth)).withHorizontalScale (0.8f));
        g.drawFittedText (text, area.reduced (2), std::array { centredBottom, centredLeft, centredRight }[orientation], 1);
    }

    g.setColour (findColour (KeyColour::keySeparatorLineColourId));
    g.fillRect (toBounds (span (getKeyStartPosition (note), 1), { 0, getDepth() }));

    if (note == rangeEnd)
        g.fillRect (toBounds (span (getKeyPos (note).getEnd(), 1), { 0, getDepth() }));
}

void FW_MidiKeyboardComponent::drawBlackNote (int note, juce::Graphics& g, bool isDown, bool isOver)
{
    const auto along = getKeyPos (note);
    const auto area = toBounds (along, { 0, getBlackKeyLength() });
    const auto plain = findColour (KeyColour::blackNoteColourId);
    auto colour = isDown ? plain.overlaidWith (findColour (KeyColour::keyDownOverlayColourId)) : plain;

    if (isOver)
        colour = colour.overlaidWith (findColour (KeyColour::mouseOverKeyOverlayColourId));

    g.setColour (colour);
    g.fillRect (area);

    if (area.getHeight() < 10)
        return;

    if (isDown)
    {
        g.setColour (plain);
        g.drawRect (area);
        return;
    }

    const auto indent = std::max (1, std::min (area.getWidth(), area.getHeight()) / 8);
    g.setColour (colour.withMultipliedBrightness (1.6f));
    g.fillRect (toBounds (along.expanded (-indent), { 0, 7 * getBlackKeyLength() / 8 }));
}

juce::String FW_MidiKeyboardComponent::getWhiteNoteText (int note) const
{
    return note % notesPerOctave == 0 && keyWidth > 14 ? juce::MidiMessage::getMidiNoteName (note, true, true, octaveForMiddleC)
                                                       : juce::String();
}

void FW_MidiKeyboardComponent::drawUpDownButton (juce::Graphics& g, juce::Rectangle<float> area, bool isOver, bool isDown, bool movesUp)
{
    const auto turns = std::array { 0.0f, 0.25f, 0.75f }[orientation] + (movesUp ? 0 : 0.5f);

    juce::Path arrow;
    arrow.addTriangle (0, 0, 0, 1, 1, 0.5f);
    arrow.applyTransform (juce::AffineTransform::rotation (turns * juce::MathConstants<float>::twoPi, 0.5f, 0.5f));

    g.fillAll (findColour (ButtonColour::upDownButtonBackgroundColourId));
    g.setColour (findColour (ButtonColour::upDownButtonArrowColourId).withAlpha (isDown ? 1.0f : isOver ? 0.6f : 0.4f));
    g.fillPath (arrow, arrow.getTransformToScaleToFit (area.reduced (1), true));
}
} // namespace tessarel
