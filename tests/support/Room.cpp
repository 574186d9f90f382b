#include "tests/support/Room.h"

#include "tests/support/Controls.h"
#include "tests/support/PaintedText.h"
#include "ui/FW_Button.h"
#include "ui/FW_Slider.h"
#include "ui/XY_Graph.h"

#include <map>
#include <set>

namespace tessarel::test
{
namespace
{
std::string describe (const juce::Component& component)
{
    const auto* button = dynamic_cast<const juce::Button*> (&component);
    const auto text = button != nullptr && button->getButtonText().isNotEmpty() ? button->getButtonText() : component.getName();
    return (typeName (component) + " \"" + text + "\"").toStdString();
}

struct Shown
{
    const juce::Component* component;
    juce::Rectangle<int> bounds;  ///< In the view's coordinates.
    juce::Rectangle<int> visible; ///< What the view and every component around it leave of it.
};

void collectControls (const juce::Component& view, const juce::Component& parent, juce::Rectangle<int> room, std::vector<Shown>& into)
{
    for (const auto* child : parent.getChildren())
    {
        if (! child->isVisible() || child->getAlpha() <= 0.0f || child->getBounds().isEmpty())
            continue;

        const auto bounds = view.getLocalArea (&parent, child->getBounds());

        if (isControl (*child))
            into.push_back ({ child, bounds, bounds.getIntersection (room) });

        // What a viewport holds is reached by scrolling; but where it scrolls by less than a control's size, the control shows cut
        // at rest with no cause to scroll.
        if (auto* viewport = dynamic_cast<const juce::Viewport*> (child); viewport != nullptr && viewport->getViewedComponent() != nullptr)
        {
            auto* viewed = viewport->getViewedComponent();
            const auto first = into.size();
            collectControls (view, *viewed, view.getLocalArea (viewed, viewed->getLocalBounds()), into);

            const juce::Rectangle<int> shownPart (viewport->getMaximumVisibleWidth(), viewport->getMaximumVisibleHeight());
            const auto atRest = view.getLocalArea (viewport, shownPart);
            const auto overflow = viewed->getLocalBounds().getBottomRight() - shownPart.getBottomRight();

            for (auto shown = into.begin() + (std::ptrdiff_t) first; shown != into.end(); ++shown)
                if (const auto seen = shown->visible.getIntersection (atRest); ! seen.isEmpty() && seen != shown->visible
                                                                               && overflow.x < shown->bounds.getWidth()
                                                                               && overflow.y < shown->bounds.getHeight())
                    shown->visible = seen;

            continue;
        }

        collectControls (view, *child, bounds.getIntersection (room), into);
    }
}

/** Knobs of a staggered row may share their corners: what counts is the knob itself. */
juce::Rectangle<int> drawnArea (const Shown& shown)
{
    const auto* knob = dynamic_cast<const FW_Slider*> (shown.component);

    if (knob == nullptr || knob->getShape() != FW_Slider::Shape::knob || ! knob->isRotaryFamily() || knob->isButtonMode()
        || knob->labelStyle)
        return shown.visible;

    const auto size = std::max (0, std::min (shown.bounds.getWidth() - 8, shown.bounds.getHeight() - 18));
    return juce::Rectangle (shown.bounds.getX() + shown.bounds.getWidth() / 2 - size / 2, shown.bounds.getY() + 4, size, size)
        .getIntersection (shown.visible);
}

std::string toString (juce::Rectangle<float> area)
{
    return area.toString().toStdString();
}

std::string nameOf (const PaintedText& painted)
{
    return "\"" + painted.text.toStdString() + "\" at " + toString (painted.area);
}

/** The ratio of the lighter to the darker relative luminance (sRGB), each with 0.05 for the glare of a screen: 1 is none, 21 the
    most there is. */
double contrastBetween (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour colour)
    {
        const auto linear = [] (float channel)
        { return channel <= 0.04045f ? channel / 12.92 : std::pow ((channel + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear (colour.getFloatRed()) + 0.7152 * linear (colour.getFloatGreen()) + 0.0722 * linear (colour.getFloatBlue());
    };
    const auto [darker, lighter] = std::minmax ({ luminance (a), luminance (b) }); // By value: the pair of references would dangle.
    return (lighter + 0.05) / (darker + 0.05);
}

double contrastOf (const PaintedText& painted)
{
    return contrastBetween (painted.colour, painted.ground);
}

/*  How faint and how small a text may be is taken from a readable text of its kind, with a little to spare. A graph's scale: the
    one over the reverb's filter, which reads 2.9 against its ground. A caption or a heading: the captions of the knobs, at 6 to 9,
    and the smallest headings, of 10 px. A button's or a box's text: as a caption's, but the face that frames it lets it be 9 px.
    A button's icon: the icons of the window's top bar, 2.3 to 2.9. What belongs to a control that is switched off may be dimmer,
    as the product's tabs that are not chosen (2.76) and the top bar's "Live" switch when off (2.75), less a little.
*/
struct Floor
{
    double contrast;
    float height;
};

constexpr Floor scaleFloor { 2.5, 10 }, captionFloor { 2.05, 10 }, buttonTextFloor { 2.05, 9 }, switchedOffFloor { 2.3, 9 };
constexpr double faintestIconContrast = 2.2;

/** The control that a text belongs to: the one that painted it, or the button that it stands on. */
const Shown* findOwner (const PaintedText& painted, const std::vector<Shown>& controls)
{
    const Shown* owner = nullptr;

    for (const auto& control : controls)
        if ((painted.painter != nullptr && (control.component == painted.painter || control.component->isParentOf (painted.painter)))
            || (isButton (*control.component) && control.visible.toFloat().contains (painted.area.getCentre())))
            owner = &control; // The last found is the innermost, or the one painted over the others.

    return owner;
}

/** Whether a control shows that it is off, as a switch set to off, or a control that cannot be used now (a knob's view disables
    it then). */
bool isSwitchedOff (const juce::Component& control)
{
    if (! control.isEnabled())
        return true;

    if (const auto* button = dynamic_cast<const juce::Button*> (&control))
        return (button->getClickingTogglesState() || button->getRadioGroupId() != 0) && ! button->getToggleState();

    if (auto* button = dynamic_cast<FW_Button*> (const_cast<juce::Component*> (&control)))
        return button->getMidiParam()->getValue() == 0;

    return false;
}

/** The contrast and size that a text needs, by its kind and its control's state. */
Floor floorFor (const PaintedText& painted, const std::vector<Shown>& controls)
{
    if (const auto* owner = findOwner (painted, controls); owner != nullptr)
    {
        const auto& control = *owner->component;

        if (isSwitchedOff (control))
            return switchedOffFloor;

        return isButton (control) || dynamic_cast<const juce::ComboBox*> (&control) != nullptr ? buttonTextFloor : captionFloor;
    }

    // A graph's canvas draws its scale over its picture; what the graph draws itself, as a handle's number, is a caption.
    const auto isScale = painted.painter != nullptr && dynamic_cast<const XY_Graph*> (painted.painter->getParentComponent()) != nullptr;
    return isScale ? scaleFloor : captionFloor;
}

/** Of a button that shows an icon and no text: the pixel of its box that differs most from the box's median, against that median,
    as the window shows them. */
std::vector<std::string> findFaintIcons (const Painting& painting, const std::vector<Shown>& controls)
{
    std::vector<std::string> faults;
    const juce::Image::BitmapData pixels (painting.picture, juce::Image::BitmapData::readOnly);

    for (const auto& control : controls)
    {
        const auto box = control.visible.getIntersection (painting.picture.getBounds());
        const auto hasText = std::ranges::any_of (painting.texts, [&] (const PaintedText& painted)
                                                  { return box.toFloat().contains (painted.area.getCentre()); });

        if (! isButton (*control.component) || hasText || box.getWidth() < 4 || box.getHeight() < 4)
            continue;

        std::vector<juce::Colour> colours;

        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                colours.push_back (pixels.getPixelColour (x, y));

        const auto brightness = [] (juce::Colour colour) { return colour.getPerceivedBrightness(); };
        const auto middle = colours.begin() + (std::ptrdiff_t) colours.size() / 2;
        std::ranges::nth_element (colours, middle, {}, brightness);
        const auto median = *middle;
        const auto brightest =
            std::ranges::max (colours, {}, [&] (juce::Colour colour) { return std::abs (brightness (colour) - brightness (median)); });
        const auto floor = isSwitchedOff (*control.component) ? switchedOffFloor.contrast : faintestIconContrast;

        if (const auto ratio = contrastBetween (brightest, median); ratio < floor)
            faults.push_back ("the icon of " + describe (*control.component) + " at " + control.bounds.toString().toStdString()
                              + " stands out from its ground by " + juce::String (ratio, 2).toStdString() + ", too faint to see (it needs "
                              + juce::String (floor, 2).toStdString() + ")");
    }

    return faults;
}

/** A text needs about 2 px between its letters and the edge of the box or button that it stands on, or of one beside it. The
    edge of a button is that of the face it painted under the text, where it painted one. */
std::vector<std::string> findTextsWithNoRoom (const Painting& painting, const std::vector<PaintedText>& texts,
                                              const std::vector<Shown>& controls)
{
    constexpr float margin = 1.5f;
    std::vector<std::string> faults;

    for (const auto& painted : texts)
        for (const auto& control : controls)
        {
            if (! isButton (*control.component) && dynamic_cast<const juce::ComboBox*> (control.component) == nullptr)
                continue;

            auto box = control.visible.toFloat();
            const auto letters = painted.area.withY (painted.ink.getY()).withBottom (painted.ink.getBottom());
            const auto where = describe (*control.component) + " at " + control.bounds.toString().toStdString();

            if (box.contains (painted.area.getCentre()))
            {
                const auto face = std::ranges::find_if (painting.plates.rbegin(), painting.plates.rend(),
                                                        [&] (const PaintedPlate& plate)
                                                        {
                                                            return plate.painter == control.component && plate.order < painted.order
                                                                   && plate.area.contains (painted.area.getCentre())
                                                                   && plate.area.getHeight() >= painted.ink.getHeight();
                                                        });

                if (face != painting.plates.rend())
                    box = face->area.getIntersection (box);

                if (const auto room = std::min ({ letters.getX() - box.getX(), box.getRight() - letters.getRight(),
                                                  letters.getY() - box.getY(), box.getBottom() - letters.getBottom() });
                    room < margin)
                    faults.push_back (nameOf (painted) + " has " + juce::String (room, 1).toStdString() + " px to the edge of " + where);
            }
            else if (box.expanded (margin).intersects (letters))
                faults.push_back (nameOf (painted) + " comes within " + juce::String (margin, 1).toStdString() + " px of " + where);
        }

    return faults;
}

/** The corner that resizes a window over a control: where the corner takes the pointer from it, or draws over it. */
std::vector<std::string> findControlsUnderTheResizer (juce::Component& view, const std::vector<Shown>& controls)
{
    std::vector<std::string> faults;

    const std::function<void (juce::Component&)> search = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;

            if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            {
                const auto corner = view.getLocalArea (&parent, child->getBounds());

                for (const auto& control : controls)
                {
                    const auto shared = drawnArea (control).getIntersection (corner);
                    auto isCovered = false;

                    for (int y = shared.getY(); y < shared.getBottom() && ! isCovered; ++y)
                        for (int x = shared.getX(); x < shared.getRight() && ! isCovered; ++x)
                            isCovered = child->hitTest (x - corner.getX(), y - corner.getY());

                    if (isCovered)
                        faults.push_back ("the resize corner at " + corner.toString().toStdString() + " lies over "
                                          + describe (*control.component) + " at " + control.bounds.toString().toStdString());
                }
            }

            search (*child);
        }
    };

    search (view);
    return faults;
}

/** A text under a control that was painted after it: the component's own paint under a child, or a scale under a button. */
std::vector<std::string> findCoveredTexts (const Painting& painting, const std::vector<Shown>& controls, std::set<int>& coveredTexts)
{
    std::vector<std::string> faults;

    for (const auto& control : controls)
    {
        const auto painted = std::ranges::find (painting.components, control.component, &PaintedComponent::component);

        if (painted == painting.components.end())
            continue;

        for (const auto& text : painting.texts)
            if (const auto covered = drawnArea (control).toFloat().getIntersection (text.ink);
                text.order < painted->order && covered.getWidth() >= 1 && covered.getHeight() >= 1)
            {
                faults.push_back (nameOf (text) + " lies under " + describe (*control.component) + " at "
                                  + control.bounds.toString().toStdString());
                coveredTexts.insert (text.order);
            }
    }

    return faults;
}

/** A plate that a component painted with its own caption on it, which a larger component painted after it covers in part: a box
    that runs under a graph, say. */
std::vector<std::string> findCoveredPlates (const Painting& painting)
{
    std::vector<std::string> faults;

    for (const auto& plate : painting.plates)
    {
        const auto caption = std::ranges::find_if (painting.texts, [&] (const PaintedText& text)
                                                   { return text.painter == plate.painter && plate.area.contains (text.ink.getCentre()); });

        if (caption == painting.texts.end())
            continue;

        for (const auto& above : painting.components)
        {
            const auto area = above.bounds.toFloat();

            // Controls over it are told by the other checks; what is smaller than the plate is an icon or a corner on it.
            const auto shared = area.getIntersection (plate.area);

            if (above.order > plate.order && ! isControl (*above.component) && ! above.component->isParentOf (plate.painter)
                && area.getWidth() * area.getHeight() > 4 * plate.area.getWidth() * plate.area.getHeight() && shared.getWidth() >= 4
                && shared.getHeight() >= 4 && ! area.contains (plate.area))
                faults.push_back ("the plate of " + nameOf (*caption) + " at " + toString (plate.area) + " runs under "
                                  + describe (*above.component) + " at " + above.bounds.toString().toStdString());
        }
    }

    return faults;
}

/** A caption that a component painted for a plate of its own but not on it: straddling the plate's edge, or just beside it.
    The plate it labels is the last that the same component filled before it of those at least as wide as the caption and nearly
    as tall, whose width holds the caption's middle and that its letters come within half a line of. A thinner fill is a line or
    a tick, and a narrower one a swatch or a mark that a legend stands beside.
*/
std::vector<std::string> findCaptionsOffTheirPlates (const Painting& painting)
{
    std::vector<std::string> faults;

    for (const auto& text : painting.texts)
    {
        const auto labels = [&] (const PaintedPlate& plate)
        {
            const auto reach = 0.5f * text.fontHeight;
            return plate.painter == text.painter && text.painter != nullptr && plate.order < text.order
                   && plate.area.getWidth() >= text.ink.getWidth() && plate.area.getHeight() >= 0.75f * text.fontHeight
                   && plate.area.getHorizontalRange().contains (text.ink.getCentreX()) && text.ink.getBottom() >= plate.area.getY() - reach
                   && text.ink.getY() <= plate.area.getBottom() + reach;
        };
        const auto plate = std::ranges::find_if (painting.plates.rbegin(), painting.plates.rend(), labels);

        if (plate != painting.plates.rend() && ! plate->area.expanded (1).contains (text.ink))
            faults.push_back (nameOf (text) + " is drawn off the plate it labels at " + toString (plate->area));
    }

    return faults;
}

/** Two texts read as one when they touch, or stand on one line closer than about two word spaces. */
bool runTogether (const PaintedText& a, const PaintedText& b)
{
    if (a.area.expanded (0.5f).intersects (b.area.expanded (0.5f)))
        return true;

    const auto isAcross = [] (const PaintedText& text) { return text.area.getWidth() > text.area.getHeight(); };
    const auto sharedHeight = a.area.getVerticalRange().getIntersectionWith (b.area.getVerticalRange()).getLength();
    const auto gap = std::max (a.area.getX() - b.area.getRight(), b.area.getX() - a.area.getRight());
    return isAcross (a) && isAcross (b) && sharedHeight > 0.5f * std::min (a.area.getHeight(), b.area.getHeight())
           && gap < 0.4f * std::max (a.fontHeight, b.fontHeight);
}

/** The labels of one scale stand in one column, or along one line. Of each component's numbers ("-6", "200", "15k"), those that
    share a baseline with two more make a scale across; the others a scale up, whose labels end at one right edge, give or take
    half the width of a figure.
*/
std::vector<std::string> findScalesOutOfLine (const Painting& painting)
{
    std::vector<std::string> faults;
    std::map<const juce::Component*, std::vector<const PaintedText*>> numbersByPainter;

    for (const auto& text : painting.texts)
        if (const auto digits = text.text.trimCharactersAtEnd ("k");
            digits.trimCharactersAtStart ("-").containsOnly ("0123456789") && digits.trimCharactersAtStart ("-").isNotEmpty())
            numbersByPainter[text.painter].push_back (&text);

    for (const auto& [painter, numbers] : numbersByPainter)
    {
        const auto sharesItsLine = [&] (const PaintedText* label)
        {
            return std::ranges::count_if (numbers, [&] (const PaintedText* other)
                                          { return std::abs (other->area.getBottom() - label->area.getBottom()) < 1.0f; })
                   >= 3;
        };

        std::vector<const PaintedText*> column;
        std::ranges::copy_if (numbers, std::back_inserter (column), [&] (const PaintedText* label) { return ! sharesItsLine (label); });

        if (column.size() < 3)
            continue;

        std::vector<float> rightEdges;
        std::ranges::transform (column, std::back_inserter (rightEdges), [] (const PaintedText* label) { return label->area.getRight(); });
        std::ranges::nth_element (rightEdges, rightEdges.begin() + (std::ptrdiff_t) rightEdges.size() / 2);
        const auto columnEdge = rightEdges[rightEdges.size() / 2];

        for (const auto* label : column)
            if (const auto offset = label->area.getRight() - columnEdge; std::abs (offset) > 0.5f * label->fontHeight)
                faults.push_back (nameOf (*label) + " stands " + juce::String (std::abs (offset), 0).toStdString() + " px "
                                  + (offset > 0 ? "right" : "left") + " of the column of its scale, which ends at x "
                                  + juce::String (columnEdge, 0).toStdString());
    }

    return faults;
}

} // namespace

std::vector<std::string> findCrampedParts (juce::Component& view)
{
    std::vector<std::string> faults;
    std::vector<Shown> controls;
    collectControls (view, view, view.getLocalBounds(), controls);

    for (const auto& control : controls)
        if (control.visible != control.bounds)
            faults.push_back (describe (*control.component) + " at " + control.bounds.toString().toStdString() + " is cut off to "
                              + control.visible.toString().toStdString());

    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            const auto& a = controls[i];
            const auto& b = controls[j];

            if (! a.component->isParentOf (b.component) && ! b.component->isParentOf (a.component)
                && drawnArea (a).intersects (drawnArea (b)))
                faults.push_back (describe (*a.component) + " at " + a.bounds.toString().toStdString() + " and " + describe (*b.component)
                                  + " at " + b.bounds.toString().toStdString() + " cover each other");
        }

    auto painting = paintEachComponent (view);
    auto& texts = painting.texts;
    std::erase_if (texts, [] (const PaintedText& painted) { return painted.text.trim().isEmpty(); });

    // A covered text is told as such, rather than as faint.
    std::set<int> coveredTexts;
    std::ranges::copy (findCoveredTexts (painting, controls, coveredTexts), std::back_inserter (faults));
    const auto isCovered = [&] (const PaintedText& painted) { return coveredTexts.contains (painted.order); };

    for (const auto& painted : texts)
    {
        const auto name = nameOf (painted);

        // A little squeezing reads well; below three quarters of its width a text is cramped (views shorten captions there).
        if (painted.horizontalScale < 0.75f)
            faults.push_back (name + " is squeezed to " + juce::String (painted.horizontalScale, 2).toStdString() + " of its width");

        if (painted.text.containsChar (0x2026))
            faults.push_back (name + " is cut short");

        if (! painted.visibleArea.expanded (1).contains (painted.area))
            faults.push_back (name + " is cut off to " + toString (painted.visibleArea.getIntersection (painted.area)));

        const auto floor = floorFor (painted, controls);

        if (painted.fontHeight < floor.height)
            faults.push_back (name + " is " + juce::String (painted.fontHeight, 1).toStdString() + " px high, too small to read (it needs "
                              + juce::String (floor.height, 1).toStdString() + ")");
        else if (const auto ratio = contrastOf (painted); ratio < floor.contrast && ! isCovered (painted))
            faults.push_back (name + " stands out from its ground by " + juce::String (ratio, 2).toStdString() + " at "
                              + juce::String (painted.fontHeight, 1).toStdString() + " px high, too faint to read (it needs "
                              + juce::String (floor.contrast, 2).toStdString() + ")");
    }

    std::ranges::copy (findFaintIcons (painting, controls), std::back_inserter (faults));
    std::ranges::copy (findTextsWithNoRoom (painting, texts, controls), std::back_inserter (faults));
    std::ranges::copy (findControlsUnderTheResizer (view, controls), std::back_inserter (faults));
    std::ranges::copy (findCoveredPlates (painting), std::back_inserter (faults));
    std::ranges::copy (findCaptionsOffTheirPlates (painting), std::back_inserter (faults));
    std::ranges::copy (findScalesOutOfLine (painting), std::back_inserter (faults));

    // Texts with no gap between them read as one, unless one stands on a button of its own.
    const auto isOnButton = [&] (const PaintedText& painted)
    {
        return std::ranges::any_of (
            controls, [&] (const Shown& control)
            { return isButton (*control.component) && control.visible.toFloat().contains (painted.area.getCentre()); });
    };

    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (runTogether (texts[i], texts[j]) && ! isOnButton (texts[i]) && ! isOnButton (texts[j]))
                faults.push_back (nameOf (texts[i]) + " and " + nameOf (texts[j]) + " have no gap between them");

    return faults;
}
std::vector<std::string> findScalesOutOfLine (juce::Component& view)
{
    return findScalesOutOfLine (paintEachComponent (view));
}
} // namespace tessarel::test
