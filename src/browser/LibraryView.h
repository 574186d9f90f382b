#pragma once

#include "browser/LibraryTreeItem.h"
#include "core/MySharedData.h"
#include "style/ColorShiftingComponent.h"

namespace tessarel
{
/** The content library as one tree: a processor's presets by pack, samples and tracks by artist, and the known effects.

    It shows copies of the library's nodes, and takes new ones whenever the library changes while it is showing. Message thread.
*/
class LibraryView final : public ColorShiftingComponent,
                          public juce::DragAndDropContainer,
                          private juce::ChangeListener
{
public:
    /** Without a processor there are no presets, and nothing can be loaded. */
    explicit LibraryView (InternalPlugin*);
    ~LibraryView() override;

    /** Shows the whole library afresh, with the same folders open. */
    void refreshView();

    /** Shows only what has the text in one of its values, ignoring case. The empty text shows everything. */
    void searchFor (const juce::String& text);

    juce::TreeView& getTreeView() noexcept { return treeView; }

    void paint (juce::Graphics&) override;
    void resized() override { treeView.setBounds (getLocalBounds().reduced (4)); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void buildTreeView();
    void rememberOpenness();
    juce::ValueTree copyOf (const juce::ValueTree& libraryNode) const;
    juce::ValueTree makePresetsFolder() const;
    juce::ValueTree makeEffectsFolder() const;

    const juce::SharedResourcePointer<MySharedData> sharedData;
    LibraryManager& library = *sharedData->getLibrary();
    const juce::WeakReference<InternalPlugin> processor;

    std::unique_ptr<LibraryTreeItem> rootItem, searchRootItem;
    std::unique_ptr<juce::XmlElement> opennessState;
    juce::TreeView treeView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryView)
};
} // namespace tessarel
