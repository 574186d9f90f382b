#pragma once

#include "core/MySharedData.h"
#include "ui/ImageBox.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
/** What the store says about an audio clip and its pack, or about a pack alone, with buttons to buy them. Message thread. */
class AudioInfoBox final : public juce::Component,
                           private juce::ValueTree::Listener,
                           private juce::ChangeListener
{
public:
    /** Whenever a child is added to the model, its first child is shown: a clip has "audio_file", and a pack "pack_name". */
    explicit AudioInfoBox (const juce::ValueTree& model);

    /** Every text that is drawn, from the top down. */
    juce::StringArray getTexts() const;

    void paint (juce::Graphics&) override;
    void resized() override { layOut(); }

private:
    enum class Style
    {
        heading,
        title,
        artist,
        description,
        figureName,
        figureValue
    };

    struct Text
    {
        juce::String text;
        juce::Rectangle<int> area;
        Style style;
    };

    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void takeClipReply (const juce::ValueTree&);
    bool isWantedPack (const juce::ValueTree&) const;

    bool canAfford (const juce::ValueTree& item) const;
    void buyClip();
    void buyPack();

    // Each places its part from `y` down, and returns where the next begins.
    void layOut();
    int layOutClip();
    void layOutPack (int y);
    int layOutFigures (const juce::ValueTree& item, std::initializer_list<const char*> keys, int y);
    juce::Rectangle<int> rowAt (int y, int height) const { return { 4, y, std::max (0, getWidth() - 8), height }; }

    void paintBackground (juce::Graphics&) const;
    void paintText (juce::Graphics&, const Text&) const;

    juce::ValueTree model, clipInfo, packInfo;
    std::vector<Text> texts;

    ImageBox thumbnailBox, artworkBox;
    juce::TextButton buyClipButton { "Buy Clip" }, buyPackButton { "Buy Pack" }, viewPackButton { "View Pack" };

    const juce::SharedResourcePointer<MySharedData> sharedData;
    API_Adaptor api;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioInfoBox)
};
} // namespace tessarel
