#include "editors/EvennaEditor.h"
#include "effects/EvennaEQAP.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
TEST (EvennaView, LaysOutItsAxisAndPlacesAFocusedBand)
{
    EvennaEQAP eq;
    EvennaEditor view (&eq);
    EXPECT_TRUE (view.createComponentSnapshot (view.getLocalBounds()).isValid());
    EXPECT_NEAR (view.graph.getXforF (800), 386, 0.5);
    EXPECT_NEAR (view.graph.getYforGain (28.8f), 0, 0.5);

    view.graph.setFocusedFilter (4);
    EXPECT_EQ (eq.selectedBand, 4);
    EXPECT_TRUE (eq.bands[4].set);
}

TEST (EvennaView, SelectingABandAfterAMorphingOneKeepsItsType)
{
    EvennaEQAP eq;
    FilterBandControls strip (&eq);
    eq.setBandTopology (0, FilterTopologyType::metamorph);
    strip.refreshUI();
    EXPECT_TRUE (strip.typeSelector.ids == juce::Array<int> (9, 10, 11));

    eq.selectedBand = 1;
    strip.refreshUI();
    EXPECT_EQ (eq.bands[1].getFilterType(), FilterType::peak);
}
} // namespace tessarel::test
