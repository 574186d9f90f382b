#include "editors/DelayUI.h"

#include "effects/DelayProcessor.h"
#include "shell/AP_Editor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
using Line = DelayProcessor::LineParam;
} // namespace

juce::Component* DelayProcessor::createNativeUI()
{
    return new DelayUI (this);
}

juce::AudioProcessorEditor* DelayProcessor::createEditor()
{
    // Unlike the other effects, the delay builds its view before it seeds the palette.
    auto* view = createNativeUI();
    StyleSheet::getDefault().buildColors (juce::Colours::orange.withBrightness (0.05f));
    auto editor = std::make_unique<AP_Editor> (view, *this);
    editor->layout.setModBarVisible (true);
    return editor.release();
}

DelayUI::DelayUI (DelayProcessor* delay) : EffectView (*delay)
{
    // Without the line's number, which the place tells.
    for (auto index = DelayProcessor::paramIndex (0, Line::level); index < getNumSliders(); ++index)
        setCaption (index, delay->param (index).getName().dropLastCharacters (2));

    for (int line = 0; line < DelayProcessor::numLines; ++line)
    {
        auto* graph = graphs.add (delay->getFilter (line).createFilterGraph());
        graph->linkXY (delay, DelayProcessor::paramIndex (line, Line::freq), DelayProcessor::paramIndex (line, Line::res));
        graph->typeBox.setVisible (true);
        addAndMakeVisible (graph);
    }

    setSize (880, 400);
}

void DelayUI::resized()
{
    const auto width = getWidth(), height = getHeight();

    if (width < 100 || height < 200)
        return;

    const auto rowHeight = std::min (height / 12, 20), barWidth = (width - 50) / 4;

    for (int line = 0; line < graphs.size(); ++line)
    {
        const auto left = line * ((width - 58) / 2 + 8);

        const auto placePair = [&] (Line first, Line second, int y) {
            placeInRow ({ DelayProcessor::paramIndex (line, first), DelayProcessor::paramIndex (line, second) },
                        { left, y, barWidth, rowHeight });
        };

        placePair (Line::level, Line::feedback, 0);
        placePair (Line::pan, Line::time, rowHeight);
        graphs[line]->setBounds (left, 2 * rowHeight, 2 * barWidth, height - 4 * rowHeight);
        placePair (Line::freq, Line::res, height - 2 * rowHeight);
        placePair (Line::filterGain, Line::shape, height - rowHeight);
    }

    placeInRow ({ DelayProcessor::dry, DelayProcessor::wet }, graphs[0]->getBounds().withX (width - 42).withWidth (20));
}
} // namespace tessarel
