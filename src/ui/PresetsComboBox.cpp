#include "ui/PresetsComboBox.h"

#include "core/InternalPlugin.h"
#include "host/PluginReferencer.h"
#include "library/PresetFolders.h"
#include "style/StyleSheet.h"
#include "ui/FW_IconComboBox.h"
#include "ui/ParamMenu.h"

namespace tessarel
{
namespace
{
constexpr auto placeholder = " presets ";

juce::Colour itemColour (int position)
{
    return juce::Colours::lightblue.withRotatedHue ((float) position / 500.0f);
}

juce::String presetTitle (InternalPlugin& processor)
{
    auto title = processor.getCurrentPresetName();

    if (processor.isPresetModified())
        title = "*" + title + "*";

    if (processor.sharedData->showDebug)
    {
        const juce::ScopedLock lock (processor.storeLock);
        title << " - " << processor.meta["product_version"].toString();
    }

    return title;
}
} // namespace

PresetsComboBox::PresetsComboBox (juce::AudioPluginInstance* plugin)
{
    setPlugin (plugin);
}

PresetsComboBox::PresetsComboBox (PluginReferencer* handle)
{
    setPlugRef (handle);
}

PresetsComboBox::~PresetsComboBox()
{
    bindTo (nullptr, nullptr);
}

void PresetsComboBox::setPlugin (juce::AudioPluginInstance* plugin)
{
    bindTo (plugin, nullptr);
}

void PresetsComboBox::setPlugRef (PluginReferencer* handle)
{
    bindTo (nullptr, handle);
}

void PresetsComboBox::bindTo (juce::AudioPluginInstance* plugin, PluginReferencer* handle)
{
    if (auto* previous = getBroadcaster())
        previous->removeChangeListener (this);

    if (processor != nullptr)
        processor->removeListener (this);

    processor = plugin;
    slot = handle;

    if (auto* next = getBroadcaster())
        next->addChangeListener (this);

    // A slot-bound box follows its slot's messages, whatever the slot hosts.
    if (processor != nullptr)
        processor->addListener (this);

    refreshUI();
}

juce::ChangeBroadcaster* PresetsComboBox::getBroadcaster() const
{
    if (slot != nullptr)
        return slot.get();

    return dynamic_cast<InternalPlugin*> (processor);
}

juce::AudioPluginInstance* PresetsComboBox::getPluginInstance() const
{
    return slot != nullptr ? slot->getEffect().getPlugin() : processor;
}

juce::String PresetsComboBox::readName() const
{
    auto* plugin = getPluginInstance();

    if (auto* own = dynamic_cast<InternalPlugin*> (plugin))
        return presetTitle (*own);

    return plugin != nullptr && plugin->getNumPrograms() > 0 ? plugin->getProgramName (plugin->getCurrentProgram()) : juce::String();
}

bool PresetsComboBox::refreshUI()
{
    setEnabled (getPluginInstance() != nullptr);
    auto name = readName();

    if (name.isEmpty())
        name = placeholder;

    if (std::exchange (currentName, name) == name)
        return false;

    repaint();
    return true;
}

//==============================================================================
juce::PopupMenu PresetsComboBox::makePresetMenu (InternalPlugin& own)
{
    auto packs = own.getPresetPacks();

    if (packs.isEmpty())
        return {};

    packs.add ({});
    std::vector<juce::StringArray> presetsByPack;

    // Adding names sorts the list, so ids are handed out only once all are in.
    for (const auto& pack : packs)
        own.addToPresetsList (presetsByPack.emplace_back (own.getPresetsInPack (pack)));

    offeredPresets = own.getPresetsList();
    std::map<juce::String, int> ids;

    for (int index = 0; index < offeredPresets.size(); ++index)
        ids[presetKeyOf (offeredPresets[index])] = index + 1;

    const auto currentKey = own.isPresetModified() ? juce::String() : presetKeyOf (own.getCurrentPresetName());
    juce::PopupMenu menu;

    for (int position = 0; position < packs.size(); ++position)
    {
        juce::PopupMenu presets;

        for (const auto& name : presetsByPack[(size_t) position])
            if (const auto key = presetKeyOf (name); ids.contains (key))
                presets.addColouredItem (ids[key], name, itemColour (position), true, key == currentKey);

        if (presets.getNumItems() > 0)
            addSubMenuWithIcon (menu, packs[position].isEmpty() ? "No Pack" : packs[position], presets, StyleSheet::getDefault().packIcon);
    }

    return menu;
}

juce::PopupMenu PresetsComboBox::makeProgramMenu (juce::AudioPluginInstance& plugin) const
{
    juce::PopupMenu menu;

    for (int index = 0; index < plugin.getNumPrograms(); ++index)
    {
        const auto name = plugin.getProgramName (index);
        menu.addColouredItem (index + 1, name.isEmpty() ? "program" : name, itemColour (index), true, index == plugin.getCurrentProgram());
    }

    return menu;
}

void PresetsComboBox::mouseDown (const juce::MouseEvent&)
{
    refreshUI();
    auto* plugin = getPluginInstance();

    if (plugin == nullptr || ! isEnabled())
        return;

    auto* own = dynamic_cast<InternalPlugin*> (plugin);
    auto menu = own != nullptr ? makePresetMenu (*own) : makeProgramMenu (*plugin);

    menu.showMenuAsync (dropDownOptions (*this, 12, 24),
                        [box = SafePointer (this), plugin] (int result)
                        {
                            // The slot may have been given another plug-in while the menu was open.
                            if (result > 0 && box != nullptr && box->getPluginInstance() == plugin)
                                box->pick (result - 1);
                        });
}

void PresetsComboBox::pick (int index)
{
    auto* plugin = getPluginInstance();

    // By name, since a search for presets may have changed the list meanwhile.
    if (auto* own = dynamic_cast<InternalPlugin*> (plugin))
        own->loadPreset (offeredPresets[index], false);
    else
        plugin->setCurrentProgram (index);

    refreshUI();
}

//==============================================================================
void PresetsComboBox::resized()
{
    limitHeightToHalfWidth (*this);
}

void PresetsComboBox::paint (juce::Graphics& g)
{
    refreshColors();
    paintComboBackground (g, *this);

    if (currentName == placeholder)
        g.setFont (uiFont (12.0f, captionKerning).italicised());

    g.setColour (findColour (StyleSheet::textColourId).withRotatedHue (currentName.startsWithChar ('*') ? 0.1f : 0.0f));
    g.drawText (currentName, getLocalBounds().reduced (4, 3), juce::Justification::centred);
    paintComboArrow (g, *this);
}
} // namespace tessarel
