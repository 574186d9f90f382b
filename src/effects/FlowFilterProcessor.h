#pragma once

#include "core/SimpleLimiter.h"
#include "dsp/FFTProcessor.h"
#include "effects/FilterControls.h"

namespace tessarel
{
class FilterGraph;

/** "FlowFilter": the filter effect. The delay, the reverb and others embed it, and link to its parameters by index.

    It has an LFO of its own, which moves nothing until it is linked to a parameter. The model and the type are set, and the
    response is drawn, on the message thread.
*/
class FlowFilterProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 2;

    enum Param
    {
        enabled,
        mix,
        freq,
        res,
        drive,
        slope,
        mode, // Does nothing, but holds its index.
        lfoFreq,
        lfoAmp,
        lfoWarp,
        lfoPhase
    };

    FlowFilterProcessor();
    ~FlowFilterProcessor() override { retireParams(); } // they count their changes in the filter

    const juce::String getName() const override { return "FlowFilter"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void reset() override { creativeFilter.reset(); }
    void setPlayHead (juce::AudioPlayHead*) override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    /** Each relabels the four filter parameters, and sends a change message. */
    void setTopology (FilterTopologyType);
    void setFilterType (FilterType);
    void refreshFilterParams();

    void setLFOEnabled (bool);

    /** Brings creativeFilter.response up to date: at most 500 points along AudioSpectrumMel, the last at 20 kHz. Each is an
        ATTENUATION in dB, and at most 24.
    */
    void refreshResponseCurve (int numPoints);

    /** Audio thread. As processBlock() on this filter with `block` and then on `partner` with `partnerBlock`, each with its whole
        processing frame, but where their models allow, the two filters share one pass over the samples, which costs little
        more than one.
    */
    void processBlockBeside (FlowFilterProcessor& partner, juce::AudioBuffer<float>& block, juce::AudioBuffer<float>& partnerBlock,
                             juce::MidiBuffer&);

    /** For the view of an effect that embeds this filter. */
    std::unique_ptr<FilterGraph> createFilterGraph();

    CreativeFilter creativeFilter;

    /** Sees the output. */
    FFTProcessor analyser;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    FilterControls getControls() noexcept { return { creativeFilter, getParams().subspan (freq, FilterTopology::numParams) }; }
    void addLFO();

    void filter (juce::dsp::AudioBlock<float>) noexcept;
    void filterBesidePartner (juce::dsp::AudioBlock<float>) noexcept;

    SimpleLimiter limiter;

    // While processBlockBeside() runs. The partner's frame runs from within this one's filter stage, so that the partner's
    // filter stage finds both blocks ready, and filters the one that waits for it together with its own.
    struct Partner
    {
        FlowFilterProcessor* filter = nullptr;
        juce::AudioBuffer<float>* block = nullptr;
        juce::MidiBuffer* midi = nullptr;
    };

    struct WaitingBlock
    {
        CreativeFilter* filter = nullptr;
        juce::dsp::AudioBlock<float> block;
    };

    Partner partner;
    WaitingBlock waiting;
};
} // namespace tessarel
