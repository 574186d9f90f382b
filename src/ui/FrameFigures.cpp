#include "ui/FrameFigures.h"

#include "core/InternalPlugin.h"
#include "core/ProcessingFrame.h"

namespace tessarel
{
FrameFigures& addProcessorFigures (FrameFigures& figures, const InternalPlugin& processor)
{
    figures.add ((double) processor.getFrame().getNumBlocks());

    for (const auto& params : { processor.getParams(), processor.builtInParams.getParams() })
        for (const auto* param : params)
            figures.add (param->getValue()).add (param->getParamValue()).add (param->getVisualModValue());

    return figures;
}

void repaintIfMoved (juce::Component& view, FrameFigures& figures, const InternalPlugin& processor)
{
    if (addProcessorFigures (figures.begin(), processor).changed())
        view.repaint();
}
} // namespace tessarel
