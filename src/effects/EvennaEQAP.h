#pragma once

#include "core/SimpleLimiter.h"
#include "dsp/FFTProcessor.h"
#include "dsp/HeldGain.h"
#include "dsp/filters/StageChain.h"
#include "effects/FilterControls.h"

namespace tessarel
{
/** "Evenna EQ": up to ten multi-model filters in series, then a gain and a limiter. It is also the compressor's detector EQ.

    A band is heard while its filter's `set` and `enabled` are both on; the editor writes those and the two channel flags directly.
    Everything declared here besides is for the message thread. A new EQ is not neutral: four bands boost by 2 dB.
*/
class EvennaEQAP final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 6;
    static constexpr int numBands = 10;

    enum Param
    {
        mix,
        postGain
    };

    enum class BandParam
    {
        freq,
        res,
        drive,
        slope
    };

    static constexpr int paramIndex (int band, BandParam which) { return postGain + 1 + FilterTopology::numParams * band + int (which); }

    EvennaEQAP();
    ~EvennaEQAP() override { retireParams(); } // the bands' parameters count their changes in them

    const juce::String getName() const override { return "Evenna EQ"; }
    void setPlayHead (juce::AudioPlayHead*) override;

    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree node) override { loadScene (node, node); }

    /** For an owner that keeps the parameters, which it has just loaded, in a node apart from the other keys. */
    void loadScene (const juce::ValueTree& node, const juce::ValueTree& paramsNode);

    //==============================================================================
    /** Each relabels the band's parameters and sends a change message. A band that does not exist is ignored. */
    void setBandTopology (int band, FilterTopologyType);
    void setBandType (int band, FilterType);
    void refreshBandParams (int band);

    /** Brings the curves up to date, with 250 to 1000 points along AudioSpectrumMel. Cheap when nothing has changed. */
    void refreshResponseCurves (int numPoints);

    /** x counts points and y is in dB. A band's curve starts and ends at its base level, and is empty while the band is not heard.
        Band -1 is the open curve of all the bands that filter both channels.
    */
    juce::Path getFreqResponse (int band) const;

    //==============================================================================
    std::array<CreativeFilter, numBands> bands;
    SimpleLimiter limiter;

    /** The last two see the bands' output before the gain and the limiter. */
    FFTProcessor inputAnalyser, outputAnalyser, differenceAnalyser;

    /** The editor's focus; -1 for none. */
    int selectedBand = 0;

private:
    /** How a band was routed when the curves were last drawn. */
    struct Routing
    {
        bool isActive = false, filtersBothChannels = false;
        bool operator== (const Routing&) const = default;
    };

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void filterBands (juce::AudioBuffer<float>&) noexcept;

    void addBand (int band);
    FilterControls getControls (int band) noexcept;
    static Routing getRouting (const CreativeFilter&) noexcept;

    bool refreshBandResponse (int band, int numPoints);
    void rebuildPaths (int numPoints);

    StageChain restingBands;
    float lastPostGain = 0;
    HeldGain postGainLevel;

    std::array<Routing, numBands> drawnRoutings;
    int numDrawnPoints = 0;
    juce::Path combinedResponsePath;
};
} // namespace tessarel
