#include "ui/mods/ModLinking.h"

#include "core/MySharedData.h"
#include "ui/FW_Slider.h"

namespace tessarel
{
namespace
{
bool isModifierHeld()
{
    return juce::ModifierKeys::getCurrentModifiers().isAnyModifierKeyDown();
}

void repaintKnobsIn (juce::Component& component)
{
    if (dynamic_cast<FW_Slider*> (&component) != nullptr)
        component.repaint();

    for (auto* child : component.getChildren())
        repaintKnobsIn (*child);
}

/** Knobs show themselves as targets while link mode is on. */
void switchLinkMode (MySharedData& shared, bool isOn)
{
    auto& desktop = juce::Desktop::getInstance();

    if (std::exchange (shared.linkMode, isOn) != isOn)
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            repaintKnobsIn (*desktop.getComponent (i));
}
} // namespace

MidiParam& getLinkTarget (MidiParam& param)
{
    auto* master = param.getMasterParameter();
    return master != nullptr ? *master : param;
}

void linkModTo (MidiParam* param, AutoMod::Ptr mod)
{
    if (param == nullptr || mod == nullptr)
        return;

    auto& target = getLinkTarget (*param);

    if (const auto link = mod->findLink (target); link == nullptr)
        mod->addModLink (target);
    else if (isModifierHeld() && link->getAmount() != 0)
        mod->removeModLink (link);
    else
        link->setAmount (1);
}

void setLinkMode (MySharedData& shared, AutoMod& mod, bool isOn, juce::Colour colour)
{
    shared.linkColour = colour;
    shared.setFocusedMod (&mod);
    switchLinkMode (shared, isOn);
}

bool isArmed (const MySharedData& shared, const AutoMod* mod)
{
    return shared.linkMode && shared.getFocusedMod() == mod;
}

void disarm (MySharedData& shared, const AutoMod* mod)
{
    if (isArmed (shared, mod))
        switchLinkMode (shared, false);
}

void linkToPressedKnob (MySharedData& shared, AutoMod& mod, const juce::MouseEvent& press)
{
    auto* knob = dynamic_cast<FW_Slider*> (press.originalComponent);

    if (knob == nullptr)
        knob = press.originalComponent->findParentComponentOfClass<FW_Slider>();

    if (knob == nullptr || ! isArmed (shared, &mod))
        return;

    linkModTo (knob->getMidiParam(), &mod);

    if (! isModifierHeld())
        disarm (shared, &mod);
}

void setOutlineImages (juce::DrawableButton& button, const juce::DrawablePath& icon, IconStroke off, IconStroke on)
{
    const auto outline = [&] (IconStroke stroke)
    {
        auto image = std::make_unique<juce::DrawablePath>();
        image->setPath (icon.getPath());
        image->setFill (juce::Colours::transparentBlack);
        image->setStrokeFill (stroke.colour);
        image->setStrokeThickness (stroke.thickness);
        return image;
    };

    button.setImages (outline (off).get(), nullptr, nullptr, nullptr, outline (on).get());
}
} // namespace tessarel
