#include "ui/ParamMenu.h"

#include "params/MidiParam.h"
#include "style/StyleSheet.h"
#include "ui/CustomMenuItem.h"
#include "ui/Displays.h"

namespace tessarel
{
namespace
{
constexpr int idsPerGroup = 10000;

/** Puts the point of the viewer at `anchor`, in proportions of its size, on `screenPosition`. */
void showModLinks (juce::Component& control, MidiParam& param, juce::Point<int> screenPosition, juce::Point<float> anchor)
{
    auto* host = control.findParentComponentOfClass<ModLinkHost>();
    auto viewer = host != nullptr ? host->createModLinkViewer (param) : nullptr;

    if (viewer == nullptr)
        return;

    const auto bounds = viewer->getLocalBounds();
    viewer->setBounds (
        (bounds + screenPosition - bounds.getRelativePoint (anchor.x, anchor.y)).constrainedWithin (getMonitorArea (control)));

    if (showAsTemporaryWindow (*viewer))
        std::ignore = viewer.release();
}

juce::String identifierOf (const MidiParam& param)
{
    const auto identifier = param.getIdentifier();
    return identifier.isEmpty() ? "invalid" : identifier;
}

juce::String rangeText (juce::Range<float> range)
{
    return "[" + juce::String (range.getStart()) + " " + juce::String (range.getEnd()) + "]";
}

void addInnerState (juce::PopupMenu& menu, const MidiParam& param)
{
    constexpr auto first = ParamMenuIds::firstInfo;

    menu.addItem (first, param.getName().substring (0, 10) + "(" + identifierOf (param) + ")");
    menu.addItem (first + 1, "range: " + rangeText (param.getCurrentRange()) + " / " + rangeText (param.getMaxRange()));
    menu.addItem (first + 2, "units: " + param.getUnits());
    menu.addItem (first + 3, "skew: " + juce::String (param.getNormalisableRange().skew));
    menu.addItem (first + 4, "val: " + juce::String (param.getParamValue()) + " Prop: " + juce::String (param.getValue()));

    if (const auto* master = param.getMasterParameter())
        menu.addItem (first + 6, "master: " + identifierOf (*master));

    menu.addItem (ParamMenuIds::debug, "DEBUG Param", true, param.getParam()->debug);
    menu.addSeparator();
}

juce::PopupMenu baseKeyMenu (int currentKey)
{
    juce::PopupMenu menu;
    int key = 0;

    for (const auto* name : { "C ", "C#", "D ", "Eb", "E ", "F ", "F#", "G ", "Ab", "A ", "Bb", "B " })
    {
        menu.addColouredItem (ParamMenuIds::baseKey + key, name, juce::Colours::lightblue.withRotatedHue (0.02f * (float) key), true,
                              key == currentKey);
        ++key;
    }

    return menu;
}

void addQuantisation (juce::PopupMenu& menu, const ParameterValueObject& value, const juce::Drawable& icon)
{
    const auto hasBeats = value.offersQuantisation (QuantizeType::beat), hasPitch = value.offersQuantisation (QuantizeType::pitch);

    if (hasBeats)
        addSubMenuWithIcon (menu, hasPitch ? "Beat Quantization" : "Quantization", Q_Functions::getMenu (value.getBeatQuant(), false),
                            icon);

    if (hasPitch)
        addSubMenuWithIcon (menu, hasBeats ? "Pitch Quantization" : "Quantization", Q_Functions::getMenu (value.getPitchQuant(), true),
                            icon);

    if (hasPitch && value.usesQKey())
        menu.addSubMenu ("Base Key", baseKeyMenu (value.getQKey()));
}
} // namespace

void showModLinksBelow (juce::Component& control, MidiParam& param)
{
    const auto bounds = control.getScreenBounds();
    showModLinks (control, param, { bounds.getCentreX(), bounds.getBottom() + 2 }, { 0.5f, 0.0f });
}

void addSubMenuWithIcon (juce::PopupMenu& menu, const juce::String& title, juce::PopupMenu subMenu, const juce::Drawable& icon)
{
    menu.addSubMenu (title, std::move (subMenu), true, icon.createCopy());
}

juce::PopupMenu getMidiParamMenu (MidiParam* param, bool isAdmin)
{
    juce::PopupMenu menu;

    if (param == nullptr)
        return menu;

    const auto& style = StyleSheet::getDefault();

    if (isAdmin)
        addInnerState (menu, *param);

    addSubMenuWithIcon (menu, "Learn", param->getMidiLearnMenu(), style.pianoIcon);
    addQuantisation (menu, *param->getParam(), style.gridIcon);
    menu.addCustomItem (ParamMenuIds::modLinks, std::make_unique<CustomMenuItem> (&style.curveIcon, "Mix Mods"), nullptr, "Mods");

    if (param->getName().equalsIgnoreCase ("Crossfade"))
        menu.addItem (ParamMenuIds::invert, "Hamster Style (inverted)", true, param->isInverted());
    else
        menu.addCustomItem (ParamMenuIds::invert, std::make_unique<CustomMenuItem> (&style.doubleArrowIcon, "Invert", param->isInverted()),
                            nullptr, "Invert");

    return menu;
}

void midiParamMenuCallback (int id, MidiParam* param, juce::Component* component)
{
    if (id <= 0 || param == nullptr || param->handleLearnMenuResult (id, component))
        return;

    const auto choice = id % idsPerGroup, group = id - choice;

    if (group == Q_Functions::beatMenuBaseId)
        param->setBeatQuant (choice);
    else if (group == Q_Functions::pitchMenuBaseId)
        param->setPitchQuant (choice);
    else if (group == ParamMenuIds::baseKey)
        param->setQKey (choice % 12);
    else if (id == ParamMenuIds::invert)
        param->setInverted (! param->isInverted());
    else if (id == ParamMenuIds::debug)
        param->getParam()->debug = ! param->getParam()->debug;
    else if (id == ParamMenuIds::modLinks && component != nullptr)
        showModLinks (*component, *param, juce::Desktop::getMousePosition().translated (-10, -10), {});
}
} // namespace tessarel
