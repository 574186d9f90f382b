#pragma once

#include "browser/PackArt.h"
#include "style/ColorShiftingComponent.h"

namespace tessarel
{
class MySharedData;

/** A pack's row in the preset browser: its art, its name and, while it has the focus, the buttons to explore and download it.
    An administrator can drop new art on it. Message thread.
*/
class PackItem final : public ColorShiftingComponent,
                       public juce::FileDragAndDropTarget,
                       private juce::Timer
{
public:
    explicit PackItem (juce::String productName);
    ~PackItem() override;

    void setItem (const juce::ValueTree& pack, int numEntriesFound);
    void setFocused (bool);

    /** Asks the store for the first page of the pack's contents. */
    void viewPackItems();

    const PackArt& getArt() const noexcept { return art; }

    /** The height that the column is moving towards the target. */
    float currentHeight = 100.0f;
    int getTargetHeight() const { return std::min (isFocused ? getWidth() : getWidth() / 2, 200); }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool isInterestedInFileDrag (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    void timerCallback() override { refreshUI(); }
    void refreshUI();
    void toggleDownload();
    bool isDownloading() const;
    bool isAllOrUser() const;

    void paintPlaceholder (juce::Graphics&);
    void paintProgress (juce::Graphics&);

    juce::SharedResourcePointer<MySharedData> sharedData;
    LibraryManager& library;
    const juce::String product;

    juce::ValueTree item;
    int numEntries = 0;
    bool isFocused = false;
    PackArt art { library };

    juce::DrawableButton viewButton { "view", juce::DrawableButton::ImageFitted };
    juce::DrawableButton downloadButton { "download", juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackItem)
};
} // namespace tessarel
