// How StyleSheet draws JUCE's buttons, text fields, menus, tooltips, lists and frames.

#include "style/StyleSheet.h"

namespace tessarel
{

namespace
{
using Gradient = juce::ColourGradient;

void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path triangle;
    triangle.addTriangle (a, b, c);
    g.fillPath (triangle);
}

// The first line of a tip with several is its title.
juce::AttributedString tooltipText (const juce::String& tip)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);

    if (tip.containsChar ('\n'))
    {
        text.append (tip.upToFirstOccurrenceOf ("\n", true, false), uiFont (14.0f, captionKerning).boldened(), juce::Colours::white);
        text.append (tip.fromFirstOccurrenceOf ("\n", false, false), uiFont (12.0f, captionKerning), juce::Colours::lightgrey);
    }
    else
    {
        text.append (tip, uiFont (12.0f, captionKerning), juce::Colours::white);
    }

    return text;
}

juce::String columnTitle (const juce::String& name)
{
    return name.equalsIgnoreCase ("User_Name") ? "User" : name.substring (0, 1).toUpperCase() + name.substring (1);
}

juce::Path capsule (juce::Rectangle<int> area, bool isVertical)
{
    juce::Path path;

    if (! area.isEmpty())
        path.addRoundedRectangle (area.toFloat(), 0.5f * (float) (isVertical ? area.getWidth() : area.getHeight()));

    return path;
}
} // namespace

//==============================================================================
void StyleSheet::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isHighlighted, bool isDown)
{
    paintAsButton (g, button, isHighlighted, isDown, button.getToggleState());
}

void StyleSheet::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isHighlighted, bool isDown)
{
    paintAsButton (g, button, isHighlighted, isDown, button.getToggleState());
}

void StyleSheet::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (button.getWidth() <= 11 || button.getHeight() <= 11)
        return;

    auto colour = button.findColour (juce::TextButton::buttonOnColourId).brighter (0.3f).withLightness (0.86f);
    colour = hueByPosition (colour, (float) (button.getX() + button.getY()));

    // A button marked "legible" is dimmed less, so that its caption still reads: a bank that waits for morphing to be switched on,
    // or a small close button in a corner that the window's lighting darkens.
    const auto isLegible = (bool) button.getProperties()["legible"];

    if (! button.isEnabled())
        colour = colour.withAlpha (isLegible ? 0.85f : 0.33f);

    if (! button.getToggleState())
        colour = colour.withMultipliedBrightness (isLegible ? 0.85f : 0.66f);

    g.setColour (colour);
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (4), juce::Justification::centred, 2);
}

void StyleSheet::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    g.setColour (button.getToggleState() ? juce::Colours::gold
                                         : button.findColour (textColourId).withAlpha (0.33f).withMultipliedSaturation (0.5f));
    g.drawRoundedRectangle (button.getLocalBounds().reduced (1).toFloat(), 5.0f, 0.7f);

    g.setFont (uiFont (std::min (0.75f * (float) button.getHeight(), 12.0f)));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 10);
}

//==============================================================================
void StyleSheet::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (bounds.getWidth() < 10 || bounds.getHeight() < 10 || label.isBeingEdited())
        return;

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.6f));
    g.setFont (label.getFont().withExtraKerningFactor (captionKerning));
    g.drawFittedText (getVisibleText (label), bounds.reduced (3), label.getJustificationType(), bounds.getHeight() - 6,
                      label.getMinimumHorizontalScale());

    if (const auto outline = label.findColour (juce::Label::outlineColourId); ! outline.isTransparent())
    {
        g.setGradientFill (Gradient::vertical (outline.withAlpha (0.0f), outline.withAlpha (0.5f), bounds));
        g.drawRect (bounds);
    }
}

int StyleSheet::getComboBoxWidthToShowItems (juce::ComboBox& box)
{
    // The box's label stands 1 px in and leaves the arrow 30 px (positionComboBoxText); drawLabel keeps 3 px clear inside it.
    constexpr auto arrowWidth = 30, labelInset = 1, textInset = 3;
    const auto font = getComboBoxFont (box).withExtraKerningFactor (captionKerning);
    auto widest = 0.0f;

    for (int i = 0; i < box.getNumItems(); ++i)
        widest = std::max (widest, juce::GlyphArrangement::getStringWidth (font, box.getItemText (i)));

    return (int) std::ceil (widest) + 2 * textInset + labelInset + arrowWidth;
}

void StyleSheet::drawLabelRoundingNumeric (juce::Graphics& g, juce::Label& label)
{
    const auto box = label.getLocalBounds().toFloat();
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    label.setColour (juce::TextEditor::textColourId, findColour (juce::TextEditor::textColourId));
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (box, 5.0f);

    if (! label.isBeingEdited())
    {
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (label.getFont());
        g.drawFittedText (getVisibleText (label).substring (0, 4), label.getLocalBounds(), label.getJustificationType(),
                          std::max (1, (int) (box.getHeight() / label.getFont().getHeight())));
    }

    if (label.isEnabled() || ! label.isBeingEdited())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
        g.drawRoundedRectangle (box, 5.0f, 2.0f);
    }
}

void StyleSheet::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    g.fillAll (editor.isEnabled() ? editor.findColour (juce::TextEditor::backgroundColourId) : editor.findColour (panelColourId));
}

void StyleSheet::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto isTyping = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    const auto colour = editor.findColour (isTyping ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId);

    g.setColour (editor.isEnabled() ? colour : colour.withAlpha (0.5f));
    g.drawRect (0, 0, width, height);
}

void StyleSheet::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    paintComboBackground (g, box);
    paintComboArrow (g, box);
    box.setJustificationType (juce::Justification::centred);
}

//==============================================================================
void StyleSheet::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle (width, height).toFloat();

    const auto fromCorner = [&] (juce::Colour near, juce::Colour far)
    { return Gradient (near, {}, hueByPosition (far, 1.1f * (float) (width + height)), area.getBottomRight(), true); };

    // Without a compositor the window is opaque, and white would show behind the rounded corners.
    if (! juce::Desktop::canUseSemiTransparentWindows())
        g.fillAll (findColour (deepBackgroundColourId));

    g.setGradientFill (fromCorner (findColour (panelColourId), findColour (backgroundColourId).darker (0.4f)));
    g.fillRoundedRectangle (area, 4.0f);

    g.setGradientFill (fromCorner (findColour (strongOutlineColourId), findColour (strongOutlineColourId)));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
}

void StyleSheet::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& name)
{
    const auto position = (float) (area.getX() / 2 + area.getY() / 2);

    g.setColour (hueByPosition (findColour (panelColourId), position));
    g.fillRect (area);

    g.setColour (hueByPosition (findColour (juce::PopupMenu::headerTextColourId), position));
    g.setFont (getPopupMenuFont().boldened());
    g.drawFittedText (name, area.getX() + 12, area.getY(), area.getWidth() - 16, area.proportionOfHeight (0.8f),
                      juce::Justification::bottomLeft, 1);
}

juce::Rectangle<int> StyleSheet::getTooltipBounds (const juce::String& tip, juce::Point<int> screenPos, juce::Rectangle<int> parentArea)
{
    constexpr auto maxLineWidth = 400.0f;

    juce::AttributedString plain;
    plain.append (tip, uiFont (13.0f, captionKerning));

    // A title is drawn larger than it is measured here, so a tip that is mostly title needs the room of its drawn form.
    juce::TextLayout measured, drawn;
    measured.createLayout (plain, maxLineWidth);
    drawn.createLayout (tooltipText (tip), maxLineWidth);

    return juce::Rectangle (juce::roundToInt (std::max (measured.getWidth(), drawn.getWidth())) + 16,
                            juce::roundToInt (measured.getHeight()) + 12)
        .withPosition (screenPos.translated (12, 20))
        .constrainedWithin (parentArea);
}

void StyleSheet::drawTooltip (juce::Graphics& g, const juce::String& tip, int width, int height)
{
    const auto area = juce::Rectangle (width, height).toFloat();
    const auto background = findColour (juce::TooltipWindow::backgroundColourId);
    const auto outline = findColour (juce::TooltipWindow::outlineColourId);

    g.fillAll (findColour (deepBackgroundColourId)); // A tooltip window is opaque, corners and all.
    g.setGradientFill (Gradient::vertical (background, background.withMultipliedBrightness (0.66f), area));
    g.fillRoundedRectangle (area, 5.0f);
    g.setGradientFill (Gradient::vertical (outline, outline.brighter (0.3f), area));
    g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.0f);

    juce::TextLayout layout;
    layout.createLayout (tooltipText (tip), area.getWidth() - 12.0f);
    layout.draw (g, area.reduced (8.0f));
}

//==============================================================================
void StyleSheet::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isVertical,
                                int thumbStart, int thumbSize, bool, bool)
{
    const juce::Rectangle area (x, y, width, height);
    const auto thumbArea = isVertical ? area.withY (thumbStart).withHeight (thumbSize) : area.withX (thumbStart).withWidth (thumbSize);
    const auto slot = capsule (area.reduced (1), isVertical);
    const auto thumb = capsule (thumbArea.reduced (2), isVertical);

    const auto shadow = [] (juce::uint8 alpha) { return juce::Colours::black.withAlpha (alpha); };
    const auto across = [&] (float t) { return area.toFloat().getRelativePoint (isVertical ? t : 0.0f, isVertical ? 0.0f : t); };

    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));

    g.setColour (bar.findColour (juce::ScrollBar::trackColourId));
    g.fillPath (slot);
    g.setGradientFill (Gradient (shadow (0), across (0.6f), shadow (0x19), across (1.0f), false));
    g.fillPath (slot);

    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId));
    g.fillPath (thumb);

    {
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (isVertical ? area.withTrimmedLeft (width / 2) : area.withTrimmedTop (height / 2));
        g.setGradientFill (Gradient (shadow (0x10), across (0.6f), shadow (0), across (1.0f), false));
        g.fillPath (thumb);
    }

    g.setColour (shadow (0x4c));
    g.strokePath (thumb, juce::PathStrokeType (0.4f));
}

void StyleSheet::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour background, bool isOpen,
                                           bool isMouseOver)
{
    juce::Path triangle;
    triangle.addTriangle (0.0f, 0.0f, 1.0f, isOpen ? 0.0f : 0.5f, isOpen ? 0.5f : 0.0f, 1.0f);

    g.setColour (background.contrasting().withAlpha (isMouseOver ? 0.8f : 0.5f).withBrightness (0.5f));
    g.fillPath (triangle, triangle.getTransformToScaleToFit (area.reduced (2.0f, area.getHeight() / 4.0f), true));
}

void StyleSheet::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    auto area = header.getLocalBounds();

    g.setGradientFill (Gradient::vertical (header.findColour (panelColourId), header.findColour (outlineColourId), area));
    g.fillRect (area);
    g.setColour (header.findColour (panelColourId));
    g.fillRect (area.removeFromBottom (1));
}

void StyleSheet::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header, const juce::String& columnName, int,
                                        int width, int height, bool, bool, int columnFlags)
{
    g.setColour (palette.text.withMultipliedAlpha (0.5f));
    g.setFont (uiFont (13.0f).italicised());
    g.drawText (columnTitle (columnName), juce::Rectangle (width, height).reduced (4), juce::Justification::centredLeft, false);

    const auto isForwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;

    if (isForwards || (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0)
    {
        const auto box = juce::Rectangle (width - height, 0, height / 2, height).toFloat();
        const auto base = isForwards ? 0.65f : 0.35f;

        g.setColour (palette.accent);
        fillTriangle (g, box.getRelativePoint (0.0f, base), box.getRelativePoint (1.0f, base), box.getRelativePoint (0.5f, 1.0f - base));
    }

    g.setColour (header.findColour (panelColourId));
    g.drawVerticalLine (width - 1, 3.0f, (float) (height - 3));
}

int StyleSheet::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    const auto textWidth = juce::GlyphArrangement::getStringWidthInt (uiFont (0.6f * (float) tabDepth), button.getButtonText().trim());
    return juce::jlimit (2 * tabDepth, 8 * tabDepth, textWidth + 2 * getTabButtonOverlap (tabDepth)) + 20;
}

void StyleSheet::drawCornerResizer (juce::Graphics& g, int width, int height, bool, bool)
{
    const auto corner = juce::Point (width - 2, height - 2).toFloat();

    g.setColour (findColour (textColourId).withAlpha (0.15f));
    fillTriangle (g, corner.withX (0.0f), corner, corner.withY (0.0f));
}

void StyleSheet::drawResizableFrame (juce::Graphics& g, int width, int height, const juce::BorderSize<int>& border)
{
    if (border.isEmpty())
        return;

    g.setColour (findColour (backgroundColourId));
    g.drawRect (border.subtractedFrom (juce::Rectangle (width, height)).expanded (1));
}

} // namespace tessarel
