#include "account/AccountUI.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr std::array sectionNames { "MY ACCOUNT", "NEWS", "GET UPDATES" };
constexpr auto numSections = (int) sectionNames.size();
} // namespace

int AccountUI::SectionSelector::getRowHeight() const
{
    return std::max (1, getHeight() / numSections);
}

void AccountUI::SectionSelector::mouseDown (const juce::MouseEvent& event)
{
    selected = std::clamp (event.y / getRowHeight(), 0, numSections - 1);
    repaint();
    juce::NullCheckedInvocation::invoke (onClick);
}

void AccountUI::SectionSelector::paint (juce::Graphics& g)
{
    const auto rowOf = [this] (int section) { return juce::Rectangle (0, section * getRowHeight(), getWidth(), getRowHeight()); };

    g.setColour (findColour (StyleSheet::outlineColourId).withAlpha (0.5f));
    g.fillRect (rowOf (selected).withX (4));
    g.setColour (findColour (StyleSheet::accentColourId));
    g.fillRect (rowOf (selected).withWidth (9));
    g.setFont (uiFont (17.0f));

    for (int section = 0; section < numSections; ++section)
    {
        g.setColour (findColour (section == selected ? StyleSheet::accentColourId : StyleSheet::textColourId));
        g.drawText (sectionNames[(size_t) section], rowOf (section).withX (24), juce::Justification::centredLeft);
    }
}

//==============================================================================
AccountUI::AccountUI()
{
    selector.onClick = [this] { showSelectedPage(); };
    viewport.setScrollBarsShown (true, false);

    addAndMakeVisible (selector);
    addAndMakeVisible (viewport);
    setSize (640, 422);
}

void AccountUI::showSelectedPage()
{
    auto& page =
        *std::array<juce::Component*, numSections> { &profilePage, &newsPage, &updatePage }[(size_t) selector.getSelectedSection()];

    if (page.getBounds().isEmpty())
        page.setSize (viewport.getWidth(), viewport.getHeight());

    viewport.setViewedComponent (&page, false);
    page.setVisible (true);

    if (page.getWidth() > viewport.getWidth())
        page.setSize (viewport.getMaximumVisibleWidth(), page.getHeight());
}

void AccountUI::resized()
{
    selector.setBounds (20, 50, 200, getHeight() - 70);
    viewport.setBounds (250, 40, getWidth() - 260, getHeight() - 50);
    showSelectedPage();
}

void AccountUI::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::backgroundColourId));
}
} // namespace tessarel
