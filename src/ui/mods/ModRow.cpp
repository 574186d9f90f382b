#include "ui/mods/ModRow.h"

#include "core/InternalPlugin.h"
#include "ui/mods/ModContainer.h"

namespace tessarel
{
namespace
{
constexpr int tileGap = 2, addButtonWidth = 20;
} // namespace

ModRow::ModRow (InternalPlugin* owner)
    : processor (*owner), metaPanel (owner), clock (*this, 10.0,
                                                    [this]
                                                    {
                                                        if (isUpToDate())
                                                            return false;

                                                        rebuildEditors();
                                                        return true;
                                                    })
{
    addAndMakeVisible (metaPanel);

    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (false, true);
    addAndMakeVisible (viewport);

    addButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    addButton.getProperties().set ("square", true);
    addButton.getProperties().set ("alwaysOn", true);
    addButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::darkgrey);
    addButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    addButton.onClick = [this]
    {
        revealsNewTile = true;
        processor.addMod (AutoMod::emptyMod);
    };
    content.addAndMakeVisible (addButton);

    addMouseListener (this, true);
    processor.modulators.addChangeListener (this);
    sharedData->addChangeListener (this);

    setSize (430, 210);
    triggerAsyncUpdate(); // The window opens first.
}

ModRow::~ModRow()
{
    processor.modulators.removeChangeListener (this);
    sharedData->removeChangeListener (this);
}

bool ModRow::isUpToDate() const
{
    const auto isShownBy = [] (const AutoMod::Ptr& mod, ModContainer* tile) { return tile->getMod() == mod && tile->hasValidEditor(); };
    return metaPanel.isUpToDate() && std::ranges::equal (processor.modulators.getMods(), tiles, isShownBy);
}

void ModRow::rebuildEditors()
{
    auto numTiles = 0;

    for (const auto& mod : processor.modulators.getMods())
    {
        if (auto* tile = tiles[numTiles++]; tile == nullptr)
            content.addAndMakeVisible (tiles.add (new ModContainer (mod)));
        else if (tile->getMod() != mod)
            tile->setMod (mod);
    }

    tiles.removeLast (tiles.size() - numTiles);

    if (processor.modulators.getMetaMods().empty())
        for (int i = 0; i < 2; ++i)
            processor.addMetaMod();

    metaPanel.rebuild();
    refreshUI();

    if (std::exchange (revealsNewTile, false))
        revealRowEnd();
}

void ModRow::revealRowEnd()
{
    // A tile added with "+" lands at the end of the row, which may lie beyond the right edge.
    viewport.setViewPosition (std::max (0, content.getWidth() - viewport.getMaximumVisibleWidth()), 0);
}

void ModRow::refreshUI()
{
    for (auto* tile : tiles)
        tile->refreshUI();

    resized();
    repaint();
}

void ModRow::resized()
{
    auto area = getLocalBounds();
    metaPanel.setVisible (! processor.modulators.getMetaMods().empty());
    metaPanel.setBounds (area.removeFromLeft (! metaPanel.isVisible() ? 0 : metaPanel.isCollapsed() ? 20 : 120));
    viewport.setBounds (area.reduced (4, 0));

    auto length = addButtonWidth;

    for (const auto* tile : tiles)
        length += tile->getWantedWidth() + tileGap;

    const auto scrolls = length > viewport.getWidth();
    content.setSize (std::max (length, viewport.getWidth()), viewport.getHeight() - (scrolls ? viewport.getScrollBarThickness() : 0));
    auto row = content.getLocalBounds().withTrimmedLeft (content.getWidth() / 2 - length / 2);

    for (auto* tile : tiles)
        moveTile (*tile, row.removeFromLeft (tile->getWantedWidth() + tileGap).withTrimmedRight (tileGap));

    addButton.setBounds (row.withWidth (addButtonWidth));
}

void ModRow::moveTile (ModContainer& tile, juce::Rectangle<int> target)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    if (animator.getComponentDestination (&tile) == target)
        return;

    if (! tile.getBounds().isEmpty() && isOnScreen (*this))
        return animator.animateComponent (&tile, target, 1.0f, 333, false, 1.0, 0.5);

    animator.cancelAnimation (&tile, false);
    tile.setBounds (target);
}

void ModRow::mouseDown (const juce::MouseEvent& event)
{
    // That press has made a link, and more may follow from the same modulator.
    if (sharedData->linkMode && dynamic_cast<FW_Slider*> (event.originalComponent) != nullptr)
        return;

    for (auto* tile : tiles)
        if (tile == event.originalComponent || tile->isParentOf (event.originalComponent))
            sharedData->setFocusedMod (tile->getMod().get());
}

void ModRow::paint (juce::Graphics& g)
{
    const auto panel = findColour (StyleSheet::panelColourId);
    g.setGradientFill (juce::ColourGradient::vertical (panel.withAlpha (0.0f), panel, getLocalBounds()));
    g.fillAll();
}
} // namespace tessarel
