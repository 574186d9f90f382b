#include "style/StyleSheet.h"

#include "style/Resources.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <iostream>

namespace tessarel
{

namespace
{
StyleSheet* madeByGetDefault = nullptr;
}

StyleSheet::Typefaces::Typefaces()
    : semiBold (juce::Typeface::createSystemTypefaceFor (CommonBinaryData::PoppinsSemiBold_ttf, CommonBinaryData::PoppinsSemiBold_ttfSize)),
      semiBoldItalic (juce::Typeface::createSystemTypefaceFor (CommonBinaryData::PoppinsSemiBoldItalic_ttf,
                                                               CommonBinaryData::PoppinsSemiBoldItalic_ttfSize))
{}

StyleSheet::StyleSheet()
{
    std::cout << " ::::::: StyleSheet()\n";

    buildColors (getStartingSeed());
    setDefaultSansSerifTypeface (typefaces->semiBold);
}

StyleSheet::StyleSheet (WithoutIcons) : hasIcons (false)
{
    setDefaultSansSerifTypeface (typefaces->semiBold);
}

StyleSheet::~StyleSheet()
{
    if (madeByGetDefault == this)
        madeByGetDefault = nullptr;
}

StyleSheet& StyleSheet::getDefault()
{
    if (auto* installed = dynamic_cast<StyleSheet*> (&getDefaultLookAndFeel()))
        return *installed;

    auto* style = new StyleSheet(); // Deleted at shutdown.
    madeByGetDefault = style;
    setDefaultLookAndFeel (style);
    juce::Typeface::clearTypefaceCache();
    return *style;
}

StyleSheet* StyleSheet::findDefault() noexcept
{
    return madeByGetDefault;
}

//==============================================================================
juce::Typeface::Ptr StyleSheet::getTypefaceForFont (const juce::Font& font)
{
    return font.isItalic() ? typefaces->semiBoldItalic : typefaces->semiBold;
}

juce::Font StyleSheet::getLabelFont (juce::Label&)
{
    return uiFont (12.0f, captionKerning);
}

juce::Font StyleSheet::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return uiFont (std::min (0.7f * (float) buttonHeight, 16.0f));
}

//==============================================================================
void StyleSheet::buildColors (juce::Colour seed)
{
    std::cout << "COLOR " << seed.toString() << '\n';
    palette = buildPalette (seed);
    std::cout << "PALETTE BUILT\n";

    publishPalette();
    refreshComponentColors();

    if (hasIcons)
        buildIcons();

    repaintWindowsIfDefault();
}

/** Every window draws with the default palette. One that repainted only where it had to, as where another window closed over it,
    would show patches of the new palette in the old: so each repaints whole.
*/
void StyleSheet::repaintWindowsIfDefault() const
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != this)
        return;

    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        desktop.getComponent (i)->repaint();
}

void StyleSheet::setColours (std::initializer_list<std::pair<int, juce::Colour>> colours)
{
    for (const auto& [id, colour] : colours)
        setColour (id, colour);
}

void StyleSheet::publishPalette()
{
    namespace Colours = juce::Colours;
    const auto& p = palette;

    setColours ({
        { seedColourId, p.seed },
        { backgroundColourId, p.background },
        { deepBackgroundColourId, p.deepBackground },
        { panelColourId, p.panel },
        { panelShadowColourId, p.panel.darker (0.4f) },
        { outlineColourId, p.outline },
        { strongOutlineColourId, p.strongOutline },
        { textColourId, p.text },
        { secondaryTextColourId, p.secondaryText },
        { accentColourId, p.accent },
        { accentBlend25ColourId, p.accentBlend25 },
        { accentBlend50ColourId, p.accentBlend50 },
        { accentBlend75ColourId, p.accentBlend75 },
        { accentTintColourId, p.accentBlend25.withAlpha (0.15f) },
        { accentPaleColourId, p.accentBlend50.withLightness (0.9f) },
        { linkColourId, juce::Colour (0xffaaaaee).interpolatedWith (p.text, 0.3f) },
        { whiteColourId, Colours::white },
        { redColourId, Colours::red },
        { orangeRedColourId, Colours::orangered },
        { greenColourId, Colours::green },
        { blueColourId, Colours::blue },
        { greyColourId, Colours::grey },
        { yellowColourId, Colours::yellow },
        { lightBlueColourId, Colours::lightblue },
    });

    auto& scheme = getCurrentColourScheme();
    scheme.setUIColour (ColourScheme::windowBackground, p.background);
    scheme.setUIColour (ColourScheme::widgetBackground, p.background);
    scheme.setUIColour (ColourScheme::menuText, p.text);

    // Loud on purpose: they show up any widget that has not been given a colour of ours.
    scheme.setUIColour (ColourScheme::defaultText, Colours::yellow);
    scheme.setUIColour (ColourScheme::defaultFill, Colours::green);
    scheme.setUIColour (ColourScheme::menuBackground, Colours::green);
}

void StyleSheet::refreshComponentColors()
{
    colourWindowsAndText();
    colourListsAndMenus();
    colourControls();
}

void StyleSheet::colourWindowsAndText()
{
    const auto& p = palette;
    const auto none = juce::Colours::transparentBlack;

    setColours ({
        { juce::ResizableWindow::backgroundColourId, p.outline },
        { juce::DocumentWindow::textColourId, p.text },
        { juce::AlertWindow::backgroundColourId, p.background },
        { juce::AlertWindow::textColourId, p.text },
        { juce::AlertWindow::outlineColourId, p.outline },
        { juce::TooltipWindow::backgroundColourId, p.background },
        { juce::TooltipWindow::textColourId, p.text },
        { juce::TooltipWindow::outlineColourId, p.outline },
        { juce::ProgressBar::backgroundColourId, p.background },

        { juce::CaretComponent::caretColourId, p.text },
        { juce::TextEditor::backgroundColourId, p.background },
        { juce::TextEditor::textColourId, p.text },
        { juce::TextEditor::highlightColourId, p.text.withAlpha (0.4f) },
        { juce::TextEditor::highlightedTextColourId, p.text },
        { juce::TextEditor::outlineColourId, p.outline },
        { juce::TextEditor::focusedOutlineColourId, p.strongOutline },
        { juce::Label::backgroundColourId, none },
        { juce::Label::outlineColourId, none },
        { juce::Label::textColourId, p.text },
    });
}

void StyleSheet::colourListsAndMenus()
{
    const auto& p = palette;
    const auto none = juce::Colours::transparentBlack;
    const auto dimText = p.text.withBrightness (0.8f);

    setColours ({
        { juce::ListBox::backgroundColourId, p.deepBackground },
        { juce::ListBox::outlineColourId, p.strongOutline },
        { juce::ListBox::textColourId, p.text },
        { juce::FileChooserDialogBox::titleTextColourId, p.text },
        { juce::FileSearchPathListComponent::backgroundColourId, p.outline },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, p.panel },
        { juce::DirectoryContentsDisplayComponent::textColourId, dimText },
        { juce::TreeView::backgroundColourId, p.panel },
        { juce::TreeView::selectedItemBackgroundColourId, p.outline },
        { juce::TreeView::oddItemsColourId, p.panel.withRotatedHue (0.02f) },
        { juce::TreeView::evenItemsColourId, p.panel.withRotatedHue (-0.02f) },
        { juce::ScrollBar::backgroundColourId, none },
        { juce::ScrollBar::trackColourId, none },
        { juce::ScrollBar::thumbColourId, p.outline },

        { juce::ComboBox::backgroundColourId, p.deepBackground.withAlpha (0.75f) },
        { juce::ComboBox::textColourId, dimText },
        { juce::ComboBox::outlineColourId, p.strongOutline },
        { juce::ComboBox::buttonColourId, p.strongOutline },
        { juce::ComboBox::arrowColourId, p.outline },
        { juce::PopupMenu::backgroundColourId, p.deepBackground.withAlpha (0.99f) },
        { juce::PopupMenu::textColourId, p.text },
        { juce::PopupMenu::headerTextColourId, p.text.brighter (0.4f) },
        { juce::PopupMenu::highlightedBackgroundColourId, p.strongOutline.withAlpha (0.5f) },
        { juce::PopupMenu::highlightedTextColourId, p.text.brighter (0.4f) },
    });
}

void StyleSheet::colourControls()
{
    const auto& p = palette;
    const auto none = juce::Colours::transparentBlack;
    const auto textBoxShade = [] (juce::Colour colour) { return colour.darker (0.4f).withAlpha (0.85f); };

    setColours ({
        { juce::TabbedButtonBar::tabOutlineColourId, p.panel },
        { juce::TabbedButtonBar::tabTextColourId, p.text },
        { juce::TabbedButtonBar::frontOutlineColourId, p.panel.withMultipliedBrightness (1.3f) },
        { juce::TabbedButtonBar::frontTextColourId, p.accent },
        { juce::TabbedComponent::backgroundColourId, none },
        { juce::TabbedComponent::outlineColourId, none },

        { juce::Slider::backgroundColourId, p.deepBackground },
        { juce::Slider::thumbColourId, p.background.withBrightness (0.8f) },
        { juce::Slider::trackColourId, p.background.withBrightness (0.66f) },
        { juce::Slider::rotarySliderFillColourId, p.panel.brighter (0.4f) },
        { juce::Slider::rotarySliderOutlineColourId, p.panel.brighter (0.4f) },
        { juce::Slider::textBoxTextColourId, textBoxShade (p.text) },
        { juce::Slider::textBoxHighlightColourId, textBoxShade (p.text) },
        { juce::Slider::textBoxBackgroundColourId, textBoxShade (p.background) },
        { juce::Slider::textBoxOutlineColourId, textBoxShade (p.outline) },

        { juce::TextButton::buttonColourId, p.outline.withAlpha (0.5f) },
        { juce::TextButton::buttonOnColourId, p.outline },
        { juce::TextButton::textColourOffId, p.text },
        { juce::TextButton::textColourOnId, p.text.withMultipliedBrightness (1.3f) },
        { juce::HyperlinkButton::textColourId, findColour (linkColourId) },

        { juce::MidiKeyboardComponent::whiteNoteColourId, p.outline.withBrightness (0.75f) },
        { juce::MidiKeyboardComponent::blackNoteColourId, p.outline.withBrightness (0.1f) },
        { juce::MidiKeyboardComponent::keySeparatorLineColourId, p.deepBackground.withAlpha (0.5f) },
        { juce::MidiKeyboardComponent::shadowColourId, p.deepBackground.withAlpha (0.5f) },
        { juce::MidiKeyboardComponent::keyDownOverlayColourId, p.accent.withAlpha (0.7f) },
        { juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, p.accent.withAlpha (0.4f) },
        { juce::KeyboardComponentBase::upDownButtonBackgroundColourId, p.panel },
        { juce::KeyboardComponentBase::upDownButtonArrowColourId, p.text },
    });
}

} // namespace tessarel
