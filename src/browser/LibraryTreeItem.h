#pragma once

#include "core/InternalPlugin.h"

namespace tessarel
{
/** A node of a LibraryView's tree. It makes its sub-items, in the order of their names, when it is first opened. Message thread. */
class LibraryTreeItem final : public juce::TreeViewItem
{
public:
    LibraryTreeItem (const juce::ValueTree& shown, InternalPlugin* loadsInto) : node (shown), processor (loadsInto) {}

    juce::ValueTree getNode() const { return node; }

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    void itemOpennessChanged (bool isNowOpen) override;
    std::unique_ptr<juce::Component> createItemComponent() override;
    juce::var getDragSourceDescription() override;

private:
    const juce::ValueTree node;
    const juce::WeakReference<InternalPlugin> processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryTreeItem)
};

/** The row of a LibraryTreeItem: an icon and a name, coloured by the state of the item's file, and buttons under the pointer.

    A double-click loads a preset or an effect. Administrators have a menu. Message thread.
*/
class CustomTreeComponent final : public juce::Component,
                                  private juce::ValueTree::Listener
{
public:
    CustomTreeComponent (const juce::ValueTree&, InternalPlugin* loadsInto);

    void refreshUI();
    void removeFromLibrary();

    /** Blocks. The row and the local preset go only if the service has agreed. */
    void deleteFromServer();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override { showButtons(); }
    void mouseExit (const juce::MouseEvent&) override { showButtons(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    enum class FileState
    {
        none,
        unknownAsset,
        missing,
        preview,
        owned
    };

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { refreshUI(); }

    FileState findFileState() const;
    juce::ValueTree copyLibraryAsset() const;
    juce::Colour getTextColour() const;
    void showButtons();
    void download();

    juce::ValueTree node;
    const juce::WeakReference<InternalPlugin> processor;
    const juce::SharedResourcePointer<MySharedData> sharedData;

    /** The row's text is its component name. */
    juce::DrawablePath icon;
    FileState fileState = FileState::none;

    juce::DrawableButton deleteButton { "Delete", juce::DrawableButton::ImageFitted };
    juce::DrawableButton downloadButton { "Download", juce::DrawableButton::ImageFitted };
    juce::DrawableButton buyButton { "Buy", juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTreeComponent)
};
} // namespace tessarel
