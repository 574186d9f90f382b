#pragma once

#include "browser/SearchLayout.h"
#include "editors/EffectView.h"
#include "ui/ImageBox.h"
#include "ui/LevelIndicators.h"

namespace tessarel
{
class SpelunkaProcessor;

/** The convolution reverb's view: a picture of the space, over which the knobs and a browser of impulses can be shown. */
class SpelunkaUI final : public EffectView
{
public:
    explicit SpelunkaUI (SpelunkaProcessor*);

    /** What the two choosers do with their result. A file of another kind is ignored. */
    void loadImpulseFile (const juce::File&);
    void loadImage (const juce::File&);

    /** Shows the picture of the preset's impulse. Blocks while it asks the web service for it. */
    void refreshUI() override;

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    /** Covers the view once the effect has muted itself. A click lets it sound again. */
    struct FeedbackAlert final : juce::Component,
                                 juce::Timer
    {
        explicit FeedbackAlert (SpelunkaProcessor*);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void timerCallback() override;

        std::atomic<bool>& feedbackDetected;
    };

    /** Its children are the knobs, in the parameters' order. */
    struct ParamPanel final : ColorShiftingComponent
    {
        void paint (juce::Graphics&) override;
        void resized() override;
    };

    void addButtons();
    void chooseFile (const juce::String& title, const juce::String& patterns, int flags, void (SpelunkaUI::*use) (const juce::File&));
    void showThumbnail (const juce::String& link);
    juce::File findLocalPicture() const;
    void layOutDebugViews();

    SpelunkaProcessor& reverb;
    juce::DrawableButton loadButton { "load", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton pictureButton { "art", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton controlsButton { "controls", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton browserButton { "browser", juce::DrawableButton::ImageOnButtonBackground };
    juce::GlowEffect glow;
    AudioLevelIndicator meter;
    ImageBox picture;
    API_Adaptor client;
    SearchLayout browser;
    std::unique_ptr<juce::Component> transferCurve, equaliserView; // For administrators only.
    FeedbackAlert feedbackAlert;
    ParamPanel paramPanel;
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace tessarel
