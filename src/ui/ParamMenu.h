#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The context menu of a parameter, for knobs and for the handles of graphs. Message thread. */

namespace tessarel
{
class MidiParam;

/** Implemented by the component that encloses an editor's controls and knows their processor. */
class ModLinkHost
{
public:
    virtual ~ModLinkHost() = default;

    /** A viewer, already sized, of the modulators linked to the parameter; or null. Once shown it must delete itself. */
    virtual std::unique_ptr<juce::Component> createModLinkViewer (MidiParam&) = 0;
};

/** Opens that viewer centred below a control. Outside a ModLinkHost nothing opens. */
void showModLinksBelow (juce::Component& control, MidiParam&);

/** The ids that are the menu's own. The others are MidiLearner's, Q_Functions' and ParamLinkableComponent's. */
struct ParamMenuIds
{
    static constexpr int modLinks = 11, invert = 12, firstInfo = 1111, debug = 1120;
    static constexpr int baseKey = 60000; ///< Plus a key, 0..11.
};

/** With `isAdmin` the menu starts with the parameter's inner state. */
juce::PopupMenu getMidiParamMenu (MidiParam*, bool isAdmin);

/** Performs a choice from that menu. The link viewer opens at the pointer, through the ModLinkHost around `component`. */
void midiParamMenuCallback (int id, MidiParam*, juce::Component* component);

/** Adds a sub-menu with an icon. */
void addSubMenuWithIcon (juce::PopupMenu&, const juce::String& title, juce::PopupMenu subMenu, const juce::Drawable& icon);
} // namespace tessarel
