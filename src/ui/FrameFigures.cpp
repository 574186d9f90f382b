#include "ui/FrameFigures.h"

#include "core/InternalPlugin.h"
#include "core/ProcessingFrame.h"

namespace tessarel
{
FrameFigures& FrameFigures::add (double figure)
{
    std::uint64_t bits;
    std::memcpy (&bits, &figure, sizeof bits);

    if (next == figures.size())
    {
        figures.push_back (bits);
        hasChanged = true;
    }
    else if (std::exchange (figures[next], bits) != bits)
    {
        hasChanged = true;
    }

    ++next;
    return *this;
}

bool FrameFigures::changed()
{
    // A shorter list than the last is new as well.
    if (next != figures.size())
    {
        figures.resize (next);
        hasChanged = true;
    }

    return hasChanged;
}

FrameFigures& addProcessorFigures (FrameFigures& figures, const InternalPlugin& processor)
{
    figures.add ((double) processor.getFrame().getNumAudibleBlocks());

    for (const auto& params : { processor.getParams(), processor.builtInParams.getParams() })
        for (const auto* param : params)
            figures.add (param->getValue()).add (param->getParamValue()).add (param->getVisualModValue());

    return figures;
}

bool repaintIfMoved (juce::Component& view, FrameFigures& figures, const InternalPlugin& processor)
{
    if (! addProcessorFigures (figures.begin(), processor).changed())
        return false;

    view.repaint();
    return true;
}
} // namespace tessarel
