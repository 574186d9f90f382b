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
    TextRecorder (const juce::Image& image, Painting& into, bool shouldDrawTexts = true)
        : LowLevelGraphicsSoftwareRenderer (image), painting (into), drawsTexts (shouldDrawTexts)
    {}

    void drawGlyphs (juce::Span<const uint16_t> glyphs, juce::Span<const juce::Point<float>> positions,
                     const juce::AffineTransform& transform) override
    {
        const auto& font = getFont();
        const Spelling spelling (font);
        const auto toPainted = stack->transform.getTransformWith (transform).translated (layerOrigin());
        PaintedText painted;
        painted.fontHeight = font.getHeight() * std::sqrt (std::abs (toPainted.getDeterminant()));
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

            // Capitals stand about 0.6 of a font's height (which includes its ascent and descent) above the baseline.
            const auto letters = box.withTop (positions[i].y - 0.6f * font.getHeight()).withBottom (positions[i].y);
            const auto inked = juce::Rectangle<float>::findAreaContainingPoints (
                std::array { letters.getTopLeft().transformedBy (toPainted), letters.getBottomRight().transformedBy (toPainted) }.data(),
                2);
            painted.ink = i == 0 ? inked : painted.ink.getUnion (inked);
        }

        painted.painter = painter;
        painted.order = nextOrder();
        painting.texts.push_back (painted);

        if (drawsTexts)
            LowLevelGraphicsSoftwareRenderer::drawGlyphs (glyphs, positions, transform);
    }

    void fillRect (const juce::Rectangle<int>& area, bool replaceExistingContents) override
    {
        addPlate (area.toFloat());
        LowLevelGraphicsSoftwareRenderer::fillRect (area, replaceExistingContents);
    }

    void fillRect (const juce::Rectangle<float>& area) override
    {
        addPlate (area);
        LowLevelGraphicsSoftwareRenderer::fillRect (area);
    }

    void fillRoundedRectangle (const juce::Rectangle<float>& area, float cornerSize) override
    {
        addPlate (area);
        LowLevelGraphicsSoftwareRenderer::fillRoundedRectangle (area, cornerSize);
    }

    // A layer (of a component drawn at less than full opacity) is drawn in an image of its own, whose origin is where it lies.
    void beginTransparencyLayer (float opacity) override
    {
        layers.push_back ({ stack->clip != nullptr ? stack->clip->getClipBounds().getPosition() : juce::Point<int>(), opacity });
        LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }

    void endTransparencyLayer() override
    {
        LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
        layers.pop_back();
    }

    /** Ends a layer that holds a component and its children, passing it through the component's effect as a window does. */
    void endTransparencyLayer (juce::ImageEffectFilter& effect, float opacity)
    {
        auto& layer = stack->image;
        auto source = layer.createCopy();
        layer.clear (layer.getBounds());
        {
            juce::Graphics g (layer);
            effect.applyEffect (source, g, 1.0f, opacity);
        }
        endTransparencyLayer();
    }

    /** What is drawn from here on is that component's own painting. */
    void beginPainting (const juce::Component& component, juce::Rectangle<int> boundsInCanvas)
    {
        painter = &component;
        painting.components.push_back ({ &component, boundsInCanvas, nextOrder() });
    }

    void resumePainting (const juce::Component& component) { painter = &component; }

private:
    struct Layer
    {
        juce::Point<int> origin;
        float opacity;
    };

    int nextOrder() { return order++; }

    juce::Point<float> layerOrigin() const
    {
        return std::accumulate (layers.begin(), layers.end(), juce::Point<int>(),
                                [] (auto sum, const Layer& layer) { return sum + layer.origin; })
            .toFloat();
    }

    void addPlate (juce::Rectangle<float> area)
    {
        if (painter != nullptr)
            painting.plates.push_back ({ area.transformedBy (stack->transform.getTransform()) + layerOrigin(), painter, nextOrder() });
    }

    Painting& painting;
    const bool drawsTexts;
    std::vector<Layer> layers;
    const juce::Component* painter = nullptr;
    int order = 0;
};

/** As a window paints a component and its children, with each one's own painting told apart. */
void paintTree (juce::Component& component, juce::Graphics& g, TextRecorder& recorder, juce::Rectangle<int> boundsInCanvas)
{
    recorder.beginPainting (component, boundsInCanvas);
    {
        const juce::Graphics::ScopedSaveState state (g);
        component.paint (g);
    }

    for (auto* child : component.getChildren())
    {
        if (! child->isVisible() || child->getAlpha() <= 0.0f)
            continue;

        const juce::Graphics::ScopedSaveState state (g);

        if (child->isTransformed())
            g.addTransform (child->getTransform());

        if (! g.reduceClipRegion (child->getBounds()))
            continue;

        g.setOrigin (child->getPosition());
        auto* effect = child->getComponentEffect();
        const auto faded = child->getAlpha() < 1.0f;

        // The effect, such as a graph's fade at its edges, takes the opacity as well.
        if (effect != nullptr || faded)
            g.beginTransparencyLayer (effect != nullptr ? 1.0f : child->getAlpha());

        paintTree (*child, g, recorder, child->getLocalBounds() + boundsInCanvas.getPosition() + child->getPosition());

        if (effect != nullptr)
            recorder.endTransparencyLayer (*effect, child->getAlpha());
        else if (faded)
            g.endTransparencyLayer();
    }

    recorder.resumePainting (component);
    const juce::Graphics::ScopedSaveState state (g);
    component.paintOverChildren (g);
}

/** Over black, as a window's ground shows where nothing is painted. */
juce::Colour opaque (juce::Colour colour)
{
    return juce::Colours::black.overlaidWith (colour);
}

/** Takes a text's colour and ground as a window shows them, with all that was painted over them: the pixel of its letters that
    differs most from the picture painted without texts, and that picture's mean over its letters.
*/
void seeOnScreen (PaintedText& text, const juce::Image& seen, const juce::Image& ground)
{
    const auto pixels = text.ink.getSmallestIntegerContainer().getIntersection (seen.getBounds());
    const juce::Image::BitmapData seenData (seen, juce::Image::BitmapData::readOnly),
        groundData (ground, juce::Image::BitmapData::readOnly);
    float red = 0, green = 0, blue = 0, mostDifferent = -1;

    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
        {
            const auto beneath = opaque (groundData.getPixelColour (x, y)), shown = opaque (seenData.getPixelColour (x, y));
            red += beneath.getFloatRed();
            green += beneath.getFloatGreen();
            blue += beneath.getFloatBlue();

            if (const auto difference = std::abs (shown.getPerceivedBrightness() - beneath.getPerceivedBrightness())
                                        + std::abs (shown.getFloatRed() - beneath.getFloatRed())
                                        + std::abs (shown.getFloatGreen() - beneath.getFloatGreen())
                                        + std::abs (shown.getFloatBlue() - beneath.getFloatBlue());
                difference > mostDifferent)
            {
                mostDifferent = difference;
                text.colour = shown;
            }
        }

    const auto count = float (std::max (1, pixels.getWidth() * pixels.getHeight()));
    text.ground = juce::Colour::fromFloatRGBA (red / count, green / count, blue / count, 1.0f);
}
} // namespace

std::vector<PaintedText> recordTexts (juce::Point<int> canvasSize, const std::function<void (juce::Graphics&)>& paint)
{
    Painting painting;
    const juce::Image image (juce::Image::ARGB, std::max (1, canvasSize.x), std::max (1, canvasSize.y), true, juce::SoftwareImageType());
    TextRecorder recorder (image, painting);
    juce::Graphics g (recorder);
    paint (g);
    return painting.texts;
}

std::vector<PaintedText> paintTexts (juce::Component& component)
{
    return recordTexts ({ component.getWidth(), component.getHeight() },
                        [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); });
}

Painting paintEachComponent (juce::Component& component)
{
    const auto paint = [&] (Painting& painting, bool drawTexts)
    {
        const juce::Image image (juce::Image::ARGB, std::max (1, component.getWidth()), std::max (1, component.getHeight()), true,
                                 juce::SoftwareImageType());
        TextRecorder recorder (image, painting, drawTexts);
        juce::Graphics g (recorder);
        paintTree (component, g, recorder, component.getLocalBounds());
        return image;
    };

    Painting painting, withoutTexts;
    const auto seen = paint (painting, true), ground = paint (withoutTexts, false);

    for (auto& text : painting.texts)
        seeOnScreen (text, seen, ground);

    painting.picture = seen;
    return painting;
}
} // namespace tessarel::test
