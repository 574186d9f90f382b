#pragma once

#include "ui/FFTGraphView.h"
#include "ui/XY_Graph.h"

namespace tessarel
{
class EvennaEQAP;

/** The response of a filter EQ over its spectra, with a marker to drag for each band. It sends a change message when the focus or a
    band moves. The EQ outlives it. Message thread.
*/
class ParaFreqGraph final : public XY_Graph,
                            public juce::ChangeBroadcaster
{
public:
    explicit ParaFreqGraph (EvennaEQAP*);
    ~ParaFreqGraph() override;

    /** -1 for none. The EQ selects the band too. */
    void setFocusedFilter (int band);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;

    void refreshGraph() override;
    void paintInfo (juce::Graphics& g) override { drawFrequencyGrid (g, int (gainMax)); }
    float getXforF (float frequencyHz) override;
    float getYforGain (float gainDb) override;
    float pixelYToParam (float y) override;

    std::function<void()> onFocusChanged;

private:
    MidiParam& freqParam (int band) const;
    MidiParam& secondParam (int band) const;
    juce::Point<float> getSetMarker (int band);
    juce::Point<float> getLiveMarker (int band);
    void linkBand (int band);
    void trackGainRange (float highestDb);
    void paintBand (juce::Graphics&, int band, const juce::AffineTransform& curveToPixels);
    void showBandMenu (int band);
    void applyOptions();
    std::array<FFTGraphView*, 3> getViews() { return { &inputView, &outputView, &diffView }; }

    static constexpr int holdFrames = 30;

    EvennaEQAP& eq;
    int focusedFilter = 0;
    juce::TextButton fftButton { "fft", "info" };
    FFTGraphView::GraphOptions fftOptions;
    FFTGraphView inputView, outputView, diffView;
    float gainMax = 24, gainMin = -24;
    int rangeHold = holdFrames;
};

/** Makes a band, or none for -1, the EQ's selected one. A band that was not placed is placed and switched on. */
void selectBand (EvennaEQAP&, int band);
} // namespace tessarel
