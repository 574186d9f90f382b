#include "tests/support/PaintedText.h"

#include <numeric>

namespace tessarel::test
{
namespace
{
/** Glyph numbers mean nothing outside their font, so the font is asked how it spells each character that views use. */
struct Spelling
{
    explicit Spelling (const juce::Font& font)
    {
        const auto typeface = font.getTypefacePtr();
        const juce::String others = juce::CharPointer_UTF8 ("\xe2\x80\xa2\xe2\x80\xa6\xe2\x86\x92\xe2\x80\x93\xe2\x88\x92\xc2\xb0");
        const auto spell = [&] (juce::juce_wchar c)
        {
            if (const auto glyph = typeface->getNominalGlyphForCodepoint (c))
                characters.emplace (int (*glyph),
                                    std::pair (c, juce::GlyphArrangement::getStringWidth (font, juce::String::charToString (c))));
        };

        for (juce::juce_wchar c = 32; c < 127; ++c)
            spell (c);

        for (const auto c : others)
            spell (c);
    }

    std::map<int, std::pair<juce::juce_wchar, float>> characters;
};

class TextRecorder final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    TextRecorder (const juce::Image& image, std::vector<PaintedText>& into) : LowLevelGraphicsSoftwareRenderer (image), texts (into) {}

    void drawGlyphs (juce::Span<const uint16_t> glyphs, juce::Span<const juce::Point<float>> positions,
                     const juce::AffineTransform& transform) override
    {
        const auto& font = getFont();
        const Spelling spelling (font);
        const auto toPainted = stack->transform.getTransformWith (transform).translated (layerOrigin());
        PaintedText painted;
        painted.fontHeight = font.getHeight();
        painted.horizontalScale = font.getHorizontalScale();

        if (stack->clip != nullptr)
            painted.visibleArea = stack->clip->getClipBounds().toFloat() + layerOrigin();

        for (size_t i = 0; i < glyphs.size(); ++i)
        {
            const auto found = spelling.characters.find (glyphs[i]);
            const auto [character, width] = found != spelling.characters.end() ? found->second : std::pair (juce::juce_wchar ('?'), 0.0f);
            painted.text += juce::String::charToString (character);

            const auto box = juce::Rectangle (positions[i].x, positions[i].y - font.getAscent(), width, font.getHeight());
            const auto corners = juce::Rectangle<float>::findAreaContainingPoints (
                std::array { box.getTopLeft().transformedBy (toPainted), box.getTopRight().transformedBy (toPainted),
                             box.getBottomLeft().transformedBy (toPainted), box.getBottomRight().transformedBy (toPainted) }
                    .data(),
                4);
            painted.area = i == 0 ? corners : painted.area.getUnion (corners);
        }

        texts.push_back (painted);
        LowLevelGraphicsSoftwareRenderer::drawGlyphs (glyphs, positions, transform);
    }

    // A layer (of a component drawn at less than full opacity) is drawn in an image of its own, whose origin is where it lies.
    void beginTransparencyLayer (float opacity) override
    {
        layers.push_back (stack->clip != nullptr ? stack->clip->getClipBounds().getPosition() : juce::Point<int>());
        LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }

    void endTransparencyLayer() override
    {
        LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
        layers.pop_back();
    }

private:
    juce::Point<float> layerOrigin() const { return std::accumulate (layers.begin(), layers.end(), juce::Point<int>()).toFloat(); }

    std::vector<PaintedText>& texts;
    std::vector<juce::Point<int>> layers;
};
} // namespace

std::vector<PaintedText> recordTexts (juce::Point<int> canvasSize, const std::function<void (juce::Graphics&)>& paint)
{
    std::vector<PaintedText> texts;
    const juce::Image image (juce::Image::ARGB, std::max (1, canvasSize.x), std::max (1, canvasSize.y), true, juce::SoftwareImageType());
    TextRecorder recorder (image, texts);
    juce::Graphics g (recorder);
    paint (g);
    return texts;
}

std::vector<PaintedText> paintTexts (juce::Component& component)
{
    return recordTexts ({ component.getWidth(), component.getHeight() },
                        [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); });
}
} // namespace tessarel::test
