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
    selector.onClick = [this] { relayout(); };
    viewport.setScrollBarsShown (true, false);

    addAndMakeVisible (selector);
    addAndMakeVisible (viewport);
    profilePage.addChangeListener (this);

    // The news come after the page is made, before or after it is shown; either way it is laid out the same.
    newsPage.onCardsChanged = [this] { relayout(); };
    setSize (640, 422);
}

AccountUI::~AccountUI()
{
    profilePage.removeChangeListener (this);
}

void AccountUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    relayout();
}

void AccountUI::relayout()
{
    resized();
    repaint();
    selector.repaint();
}

void AccountUI::showSelectedPage (juce::Rectangle<int> area)
{
    auto& page =
        *std::array<juce::Component*, numSections> { &profilePage, &newsPage, &updatePage }[(size_t) selector.getSelectedSection()];

    if (page.getBounds().isEmpty())
        page.setSize (area.getWidth(), area.getHeight());

    const auto scrolls = page.getHeight() > area.getHeight();
    const auto barWidth = scrolls ? viewport.getScrollBarThickness() : 0;

    // A page wider than the viewport would be cut off at the right, since the viewport only scrolls up and down.
    if (page.getWidth() > area.getWidth() - barWidth)
        page.setSize (area.getWidth() - barWidth, page.getHeight());

    // A smaller page sits in the middle. The viewport keeps its content at its own top left, so it is the viewport that moves.
    viewport.setBounds (area.withSizeKeepingCentre (page.getWidth() + barWidth, scrolls ? area.getHeight() : page.getHeight()));
    viewport.setViewedComponent (&page, false);
    page.setVisible (true);
}

void AccountUI::resized()
{
    selector.setBounds (20, 50, 200, getHeight() - 70);
    showSelectedPage ({ 250, 40, getWidth() - 260, getHeight() - 50 });
}

void AccountUI::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::backgroundColourId));
}
} // namespace tessarel
