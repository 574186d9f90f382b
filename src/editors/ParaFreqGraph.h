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
    int getFocusedFilter() const noexcept { return focusedFilter; }
    EvennaEQAP& getEQ() const noexcept { return eq; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;

    void refreshGraph() override;
    bool hasNewPicture() override;
    void paintInfo (juce::Graphics& g) override { drawFrequencyGrid (g, int (gainMax)); }
    float getXforF (float frequencyHz) override;
    float getYforGain (float gainDb) override;

    /** The frequency parameter's position, which shares the axis. */
    float pixelXToParam (float x) override;

    /** The position of a band's second parameter whose marker lies at y. */
    float pixelYToParam (float y) override;

    std::function<void()> onFocusChanged;

private:
    MidiParam& freqParam (int band) const;
    MidiParam& secondParam (int band) const;
    /** Where a band's markers are drawn and taken hold of: whole, and clear of the graph's buttons and scale. */
    juce::Point<float> getSetMarker (int band);
    juce::Point<float> getLiveMarker (int band);
    void linkBand (int band);
    float getGainSpan() const;
    void trackGainRange (float highestDb);

    /** What the curves and markers are drawn from. While it stays the same, their picture is reused under the spectra. */
    struct CurveScene
    {
        struct Band
        {
            bool isActive;
            juce::Colour colour;
            juce::Point<float> live, setPoint;
            juce::Path curve; ///< In pixels.

            bool operator== (const Band&) const = default;
        };

        juce::Rectangle<int> imageBounds;
        float gainMin = 0, gainMax = 0;
        int focusedFilter = -1;
        juce::Colour background, text;
        juce::Path sumResponse;                 ///< In pixels.
        std::vector<std::optional<Band>> bands; ///< Placed bands have one, in the EQ's order.

        bool operator== (const CurveScene&) const = default;
    };

    CurveScene captureScene (const juce::Image&);
    void drawScene (juce::Graphics&, const CurveScene&) const;
    static void drawBand (juce::Graphics&, const CurveScene::Band&, bool isFocused, float yForZeroDb, float height);
    void highlightFocusedBand (const CurveScene&);
    void showBandMenu (int band);
    static void FreqGraphMenuCallback (int result, juce::Component::SafePointer<ParaFreqGraph>, int band);
    void applyOptions();
    std::array<FFTGraphView*, 3> getViews() { return { &inputView, &outputView, &diffView }; }

    static constexpr int holdFrames = 30;

    EvennaEQAP& eq;
    int focusedFilter = 0;
    juce::TextButton fftButton { "fft", "info" };
    juce::Path sumResponse; ///< Points across, dB up.
    FFTGraphView::GraphOptions fftOptions;
    FFTGraphView inputView, outputView, diffView;
    float gainMax = 24, gainMin = -24;
    float rangeTop = gainMax, rangeBottom = gainMin; ///< Where the range last headed.
    int rangeHold = holdFrames;
    FrameFigures figures;

    juce::Image sceneImage;
    CurveScene drawnScene;
};

/** Makes a band, or none for -1, the EQ's selected one. A band that was not placed is placed and switched on. */
void selectBand (EvennaEQAP&, int band);
} // namespace tessarel
