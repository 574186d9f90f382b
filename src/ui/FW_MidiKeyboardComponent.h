#pragma once

#include "style/ColorShiftingComponent.h"

#include <bitset>
#include <juce_audio_basics/juce_audio_basics.h>

namespace tessarel
{
class FW_MidiKeyboardComponent;

/** Scrolls a keyboard to the next C. */
class FW_MidiKeyboardUpDownButton final : public juce::Button
{
public:
    FW_MidiKeyboardUpDownButton (FW_MidiKeyboardComponent&, bool scrollsUp);

private:
    void clicked() override;
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

    FW_MidiKeyboardComponent& owner;
    const bool movesUp;
};

/** A piano keyboard that plays into a keyboard state from the pointer and the computer's keys, and shows the notes that the state holds.

    The nearer to a key's front edge, the louder. It sends a change message when it has scrolled to another key. Message thread,
    though the state may change on any.

    Geometry is worked out for a horizontal keyboard, as a span along the keys and a depth from their back, and turned by toBounds().
*/
class FW_MidiKeyboardComponent : public ColorShiftingComponent,
                                 public juce::ChangeBroadcaster,
                                 private juce::MidiKeyboardState::Listener,
                                 private juce::Timer
{
public:
    enum Orientation
    {
        horizontal = 0,
        keysPointingLeft = 1,
        keysPointingRight = 2
    };

    static constexpr int noNote = -1;

    FW_MidiKeyboardComponent (juce::MidiKeyboardState&, Orientation);
    ~FW_MidiKeyboardComponent() override;

    //==============================================================================
    /** Of a white key, in pixels. */
    void setKeyWidth (float);
    void setOrientation (Orientation);
    void setAvailableRange (int lowest, int highest);
    void setScrollButtonsVisible (bool allowed);
    void setOctaveForMiddleC (int);

    void setLowestVisibleKey (int note) { setLowestVisibleKeyFloat (float (note)); }
    void setLowestVisibleKeyFloat (float note);
    int getLowestVisibleKey() const noexcept { return int (firstVisibleKey); }

    void setMidiChannel (int);

    /** Bit 0 stands for channel 1. */
    void setMidiChannelsToDisplay (int mask);
    void setVelocity (float, bool fromPosition);

    /** An offset counts semitones from the C of the base octave. */
    void setKeyPressForNote (const juce::KeyPress&, int offset);
    void removeKeyPressForNote (int offset) { keyMappings.erase (offset); }
    void clearKeyMappings();
    void setKeyPressBaseOctave (int);

    /** Releases every note that this keyboard holds. */
    void resetAnyKeysInUse();

    //==============================================================================
    /** A key's span in pixels: from note 0, and in the view. */
    virtual juce::Range<int> getKeyPosition (int note, float whiteKeyWidth) const;
    juce::Range<int> getKeyPos (int note) const;
    int getKeyStartPosition (int note) const { return getKeyPos (note).getStart(); }

    /** The key's span over the full depth, whatever its colour. */
    juce::Rectangle<int> getWhiteNotePos (int note) const { return toBounds (getKeyPos (note), { 0, getDepth() }); }

    struct Hit
    {
        int note = noNote;
        float velocity = 0;
    };

    Hit xyToNote (juce::Point<int>) const;

    virtual juce::String getWhiteNoteText (int note) const;
    virtual void drawUpDownButton (juce::Graphics&, juce::Rectangle<float> area, bool isOver, bool isDown, bool movesUp);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override { repaint(); }
    void lookAndFeelChanged() override;

    void mouseMove (const juce::MouseEvent& e) override { updateNoteUnderMouse (e, false); }
    void mouseEnter (const juce::MouseEvent& e) override { updateNoteUnderMouse (e, false); }
    void mouseExit (const juce::MouseEvent& e) override { updateNoteUnderMouse (e, false); }
    void mouseUp (const juce::MouseEvent& e) override { updateNoteUnderMouse (e, false); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override { resetAnyKeysInUse(); }

protected:
    virtual void drawWhiteNote (int note, juce::Graphics&, bool isDown, bool isOver);
    virtual void drawBlackNote (int note, juce::Graphics&, bool isDown, bool isOver);

    /** Returning false stops the press. */
    virtual bool mouseDownOnKey (int /*note*/, const juce::MouseEvent&) { return true; }
    virtual void mouseDraggedToKey (int /*note*/, const juce::MouseEvent&) {}

    virtual bool isKeyHeld (const juce::KeyPress& key) const { return key.isCurrentlyDown(); }

    juce::Rectangle<int> toBounds (juce::Range<int> span, juce::Range<int> depth) const;

private:
    static constexpr int numNotes = 128;

    /** The mouse, or one finger. */
    struct Pointer
    {
        int noteUnder = noNote, noteHeld = noNote;
    };

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { stateChanged = true; }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { stateChanged = true; }
    void timerCallback() override;

    int getLength() const noexcept { return orientation == horizontal ? getWidth() : getHeight(); }
    int getDepth() const noexcept { return orientation == horizontal ? getHeight() : getWidth(); }
    int getBlackKeyLength() const noexcept;
    Hit findKey (int along, int depth) const;
    void layOutWithScrollButtons();
    void jumpToKey (int note);

    void updateNoteUnderMouse (const juce::MouseEvent&, bool isDown);
    void release (Pointer&);
    void repaintNote (int note);

    void paintKeys (juce::Graphics&, bool black);
    juce::ColourGradient makeShade (juce::Colour) const;

    juce::MidiKeyboardState& state;
    Orientation orientation;
    float keyWidth = 16, firstVisibleKey = 48;
    int rangeStart = 0, rangeEnd = numNotes - 1, viewOffset = 0, octaveForMiddleC = 3;
    bool scrollButtonsAllowed = true;
    FW_MidiKeyboardUpDownButton downButton { *this, false }, upButton { *this, true };

    int midiChannel = 1, displayedChannels = 0xffff, baseOctave = 6;
    float velocity = 1;
    bool velocityFromPosition = true;

    std::array<Pointer, 10> pointers;
    std::map<int, juce::KeyPress> keyMappings;
    std::bitset<numNotes> keysPressed, keysDrawnDown;
    std::atomic<bool> stateChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FW_MidiKeyboardComponent)
};
} // namespace tessarel
