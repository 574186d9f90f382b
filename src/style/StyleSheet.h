#pragma once

#include "style/Drawing.h"
#include "style/IconSet.h"

namespace tessarel
{

/** Tessarel's look-and-feel: a palette derived from one seed colour, the icons, the embedded typeface
    and the drawing of JUCE's standard widgets. Message thread only.

    One instance is the default look-and-feel of the process; a component may own another.
*/
class StyleSheet : public juce::LookAndFeel_V4,
                   public juce::DeletedAtShutdown,
                   public IconSet
{
public:
    enum ColourIds
    {
        backgroundColourId = 10000,
        panelColourId = 10001,
        strongOutlineColourId = 10002,
        accentColourId = 10005,
        textColourId = 10006,
        secondaryTextColourId = 10007,
        accentBlend25ColourId = 10008,
        accentBlend50ColourId = 10009,
        accentBlend75ColourId = 10010,
        panelShadowColourId = 10017,
        outlineColourId = 10020,
        seedColourId = 10021,
        linkColourId = 10023,
        redColourId = 10024,
        greenColourId = 10025,
        blueColourId = 10026,
        greyColourId = 10027,
        yellowColourId = 10028,
        lightBlueColourId = 10029,
        orangeRedColourId = 10030,
        accentTintColourId = 10031,
        accentPaleColourId = 10032,
        whiteColourId = 10033,
        deepBackgroundColourId = 10034
    };

    using ColorPalette = tessarel::ColorPalette;

    /** Poppins SemiBold and its italic, shared by all instances. */
    struct Typefaces
    {
        Typefaces();

        juce::Typeface::Ptr semiBold, semiBoldItalic;
    };

    /** For a component's own look-and-feel, which takes its icons from the default one. Follow it with buildColors(). */
    struct WithoutIcons
    {};

    StyleSheet();
    explicit StyleSheet (WithoutIcons);
    ~StyleSheet() override;

    /** The default look-and-feel. If that is not a StyleSheet, one is made and installed, to live until shutdown. */
    static StyleSheet& getDefault();

    /** The same, or nullptr while getDefault() has not made it. It never makes one, nor anything else. */
    static StyleSheet* findDefault() noexcept;

    /** What a new StyleSheet's palette grows from. */
    static juce::Colour getStartingSeed() { return juce::Colours::skyblue.withBrightness (0.1f).withSaturation (0.25f); }

    /** Re-seeds the palette, the colour ids and the icons. Follow it with sendLookAndFeelChange() on the window. */
    void buildColors (juce::Colour seed);

    static ColorPalette buildPalette (juce::Colour seed) { return ColorPalette::fromSeed (seed); }

    /** Maps the palette onto the colour ids of JUCE's widgets. */
    void refreshComponentColors();

    void buildIcons() { drawIcons (palette); }

    ColorPalette palette;
    float contrast = 0.0f, sat = 0.0f; ///< Stored with the colour settings.

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isHighlighted, bool isDown) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The narrowest combo box of its height that shows every one of its items whole, beside its arrow. */
    int getComboBoxWidthToShowItems (juce::ComboBox&);

    /** For short numbers: the first four characters in a rounded box. */
    void drawLabelRoundingNumeric (juce::Graphics&, juce::Label&);

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                     float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float startAngle, float endAngle,
                           juce::Slider&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& name) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPos, juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical, int thumbStart,
                        int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override { return 10; }
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour background, bool isOpen,
                                   bool isMouseOver) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName, int columnId, int width,
                                int height, bool isMouseOver, bool isMouseDown, int columnFlags) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawCornerResizer (juce::Graphics&, int width, int height, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics&, int width, int height, const juce::BorderSize<int>&) override;

private:
    void publishPalette();
    void repaintWindowsIfDefault() const;
    void colourWindowsAndText();
    void colourListsAndMenus();
    void colourControls();
    void setColours (std::initializer_list<std::pair<int, juce::Colour>>);

    juce::SharedResourcePointer<Typefaces> typefaces;
    const bool hasIcons = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleSheet)
};

} // namespace tessarel
