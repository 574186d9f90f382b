#pragma once

#include "editors/CurveGraph.h"
#include "editors/EffectView.h"
#include "editors/HistoryGraph.h"
#include "editors/LimiterControl.h"
#include "ui/FW_Button.h"
#include "ui/LevelIndicators.h"
#include "ui/ParamGesture.h"
#include "ui/Shine.h"

namespace tessarel
{
/** Kurvalis's view. Across the top, the input's spectrum with the band that the curve shapes; below it the level history, and over
    that the curve where the history shows its levels. Two floating panels hold the morph between the banks and the detector's
    knobs; meters, makeup, mix and the limiter stand at the right. Its compact form is the curve under the history.
*/
class KurvalisUI final : public EffectView
{
public:
    /** The input's spectrum on the mel scale, dark outside the band between the crossovers. Dragging a crossover's line moves it,
        dragging inside the band moves both, and dragging down or up widens or narrows the band.
    */
    class FFTBand final : public SyncRepaintComponent
    {
    public:
        explicit FFTBand (KurvalisAP*);

        void paint_line_at (juce::Graphics&, float frequencyHz, bool labelled) const;

        void paint (juce::Graphics&) override;
        void resized() override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        enum class Drag
        {
            none,
            low,
            high,
            band
        };

        bool hasNewFrame() override;
        bool readSpectrum();
        Drag getDragAt (int x) const;
        void paintSpectrum (juce::Graphics&);
        void paintCrossovers (juce::Graphics&) const;

        KurvalisAP& processor;
        MidiParam &low, &high;
        std::vector<float> spectrum;
        float loAtPress = 0, hiAtPress = 0;
        Drag drag = Drag::none;
        std::optional<ParamGesture> lowGesture, highGesture;
        FrameFigures figures, shownSpectrum;

        CachedShine shine;
    };

    /** A panel over the editor that its own surface drags about. Where it was dragged is kept until the editor closes. */
    class FloatingPanel : public ColorShiftingComponent
    {
    public:
        FloatingPanel (const juce::String& caption, int width, int height);

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent& event) override { dragger.dragComponent (this, event, nullptr); }
        void paint (juce::Graphics&) override;

    private:
        const juce::String caption;
        juce::ComponentDragger dragger;

        CachedShine shine;
    };

    /** The morph between bank A and bank B, and which of the two the curve edits. Sends a change message when that is chosen. */
    class MorphContainer final : public FloatingPanel,
                                 public juce::ChangeBroadcaster
    {
    public:
        explicit MorphContainer (KurvalisAP&);

        /** 0 for bank A, 1 for B. */
        int getSelectedBank() const { return aButton.getToggleState() ? 0 : 1; }

        /** Shows whether morphing is on. Without it bank A is the one heard and edited. */
        void refresh();

        void resized() override;

        FW_Slider morphKnob;
        juce::TextButton aButton { "A" }, bButton { "B" };
        juce::DrawableButton morphSwitch { "enabled", juce::DrawableButton::ImageFitted };

    private:
        void chooseBank (bool isBankB);
        void setMorphing (bool);

        KurvalisAP& processor;
    };

    /** The detector's knobs. */
    class ControlContainer final : public FloatingPanel
    {
    public:
        explicit ControlContainer (KurvalisAP&);

        void resized() override;

        std::array<FW_Slider, 4> knobs;
    };

    explicit KurvalisUI (KurvalisAP*);
    ~KurvalisUI() override;

    void refreshUI() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    CurveGraph curveGraph;
    HistoryGraph historyGraph;
    AudioLevelIndicator inMeter, outMeter;
    FW_Button autoReleaseButton;
    juce::TextButton peakButton { "Peak", "Peak Mode\nUse Peak as the trigger" }, rmsButton { "Rms", "RMS Mode\nUse RMS as the trigger" };
    FW_Button autoMakeupButton;
    juce::DrawableButton auditionButton { "audition", juce::DrawableButton::ImageFitted };
    LimiterControl limiterPanel;
    ControlContainer controlContainer;
    MorphContainer morphContainer;
    FFTBand fftBand;

private:
    /** Points the curve at the bank that the morph panel chooses. */
    struct BankFollower final : juce::ChangeListener
    {
        explicit BankFollower (KurvalisUI& followed) : view (followed) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override;
        KurvalisUI& view;
    };

    void setUpButtons();
    void setUpAuditionButton();
    void layOutCompact();
    void layOutFull();

    KurvalisAP& processor;
    BankFollower bankFollower { *this };
};
} // namespace tessarel
