#pragma once

#include "ui/mods/MetaModPanel.h"

namespace tessarel
{
/** A processor's modulation rack: its macro knobs, a tile for each modulator, and a button that adds one. It keeps itself in step with
    the processor, which must outlive it. Message thread.
*/
class ModRow final : public ColorShiftingComponent,
                     private juce::ChangeListener,
                     private juce::AsyncUpdater
{
public:
    class ModContainer;

    explicit ModRow (InternalPlugin*);
    ~ModRow() override;

    InternalPlugin& processor;

    /** Tiles whose modulator is unchanged keep their editors. A processor without macro knobs is given two. */
    void rebuildEditors();
    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { rebuildEditors(); }
    void handleAsyncUpdate() override { rebuildEditors(); }

    bool isUpToDate() const;
    void moveTile (ModContainer&, juce::Rectangle<int>);
    void revealRowEnd();

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::Component content;
    juce::Viewport viewport;
    juce::TextButton addButton { "+" };
    juce::OwnedArray<ModContainer> tiles;
    MetaModPanel metaPanel;
    FrameClock clock;
    bool revealsNewTile = false;
};
} // namespace tessarel
