#include "tests/support/Room.h"

#include "tests/support/PaintedText.h"
#include "ui/FW_Button.h"
#include "ui/FW_Slider.h"

#include <cxxabi.h>

namespace tessarel::test
{
namespace
{
bool isButton (const juce::Component& component)
{
    return dynamic_cast<const juce::Button*> (&component) != nullptr || dynamic_cast<const FW_Button*> (&component) != nullptr;
}

bool isControl (const juce::Component& component)
{
    return isButton (component) || dynamic_cast<const FW_Slider*> (&component) != nullptr
           || dynamic_cast<const juce::Slider*> (&component) != nullptr || dynamic_cast<const juce::ComboBox*> (&component) != nullptr;
}

std::string describe (const juce::Component& component)
{
    const auto* button = dynamic_cast<const juce::Button*> (&component);
    const auto text = button != nullptr && button->getButtonText().isNotEmpty() ? button->getButtonText() : component.getName();
    int status = 0;
    const std::unique_ptr<char, decltype (&std::free)> type (abi::__cxa_demangle (typeid (component).name(), nullptr, nullptr, &status),
                                                             &std::free);
    return (juce::String (status == 0 ? type.get() : typeid (component).name()).replace ("tessarel::", "") + " \"" + text + "\"")
        .toStdString();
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

    auto texts = paintTexts (view);
    std::erase_if (texts, [] (const PaintedText& painted) { return painted.text.trim().isEmpty(); });

    for (const auto& painted : texts)
    {
        const auto name = "\"" + painted.text.toStdString() + "\" at " + toString (painted.area);

        // A little squeezing reads well; below three quarters of its width a text is cramped (views shorten captions there).
        if (painted.horizontalScale < 0.75f)
            faults.push_back (name + " is squeezed to " + juce::String (painted.horizontalScale, 2).toStdString() + " of its width");

        if (painted.text.containsChar (0x2026))
            faults.push_back (name + " is cut short");

        if (! painted.visibleArea.expanded (1).contains (painted.area))
            faults.push_back (name + " is cut off to " + toString (painted.visibleArea.getIntersection (painted.area)));
    }

    // Texts with no gap between them read as one, unless one stands on a button of its own.
    const auto isOnButton = [&] (const PaintedText& painted)
    {
        return std::ranges::any_of (
            controls, [&] (const Shown& control)
            { return isButton (*control.component) && control.visible.toFloat().contains (painted.area.getCentre()); });
    };

    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].area.expanded (0.5f).intersects (texts[j].area.expanded (0.5f)) && ! isOnButton (texts[i])
                && ! isOnButton (texts[j]))
                faults.push_back ("\"" + texts[i].text.toStdString() + "\" at " + toString (texts[i].area) + " and \""
                                  + texts[j].text.toStdString() + "\" at " + toString (texts[j].area) + " have no gap between them");

    return faults;
}
} // namespace tessarel::test
