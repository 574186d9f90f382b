#pragma once

#include "core/MySharedData.h"
#include "library/ValueTreeSorter.h"
#include "style/ColorShiftingComponent.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
/** The children of a value tree as the rows of a sortable table, with a column for each property: a list of store items that can be
    bought, and dragged out once downloaded.

    It sends a change message when the user chooses a row. Message thread; another thread may change the tree while it holds the
    message manager's lock.
*/
class ValueTreeTable final : public ColorShiftingComponent,
                             public juce::DragAndDropTarget,
                             public juce::FileDragAndDropTarget,
                             public juce::DragAndDropContainer,
                             public juce::ChangeBroadcaster,
                             private juce::TableListBoxModel,
                             private juce::ValueTree::Listener,
                             private juce::AsyncUpdater
{
public:
    explicit ValueTreeTable (const juce::ValueTree& items);

    /** Replaces the columns. A name is cut at its first "_", here and below. */
    void setColumnNames (const juce::StringArray&);

    /** Adds a column for each of the node's properties that is not hidden. */
    void refreshColumnNames (const juce::ValueTree&);
    void makeColumnInvisible (const juce::String& name) { hiddenColumns.addIfNotAlreadyThere (name); }

    void setFocusedItem (const juce::ValueTree& row, bool notify);
    void setSelectedRow (int row) { setFocusedItem (items.getChild (row), true); }

    /** Its only child is a copy of the row that has the focus. */
    juce::ValueTree focusedItem { "focusedItem" };

    void sortContents();
    void refreshUI();

    /** Asks the library's client for the next page of its search, unless it is busy. */
    void getMoreResults();

    void purchase_clip (int id) { client.purchaseAudioClip (id); }
    bool purchase_FW_preset (int id) { return client.purchase_preset (id); } ///< Blocks.

    juce::TableListBox& getTable() noexcept { return table; }

    void resized() override { table.setBounds (getLocalBounds()); }
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // Drops are taken, so that a row let go over its own table stays where it is.
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails&) override {}
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray&, int, int) override {}

private:
    int getNumRows() override { return items.getNumChildren(); }
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool isSelected) override;
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
    juce::Component* refreshComponentForCell (int row, int columnId, bool isSelected, juce::Component* existing) override;
    void sortOrderChanged (int columnId, bool isForwards) override;
    int getColumnAutoSizeWidth (int columnId) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    void cellClicked (int row, int, const juce::MouseEvent&) override { setFocusedItem (items.getChild (row), false); }
    void cellDoubleClicked (int row, int, const juce::MouseEvent&) override { setSelectedRow (row); }

    bool shouldDropFilesWhenDraggedExternally (const SourceDetails&, juce::StringArray& files, bool& canMove) override;

    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { triggerAsyncUpdate(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { triggerAsyncUpdate(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { triggerAsyncUpdate(); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;

    void addColumn (const juce::String& name, int id, int baseWidth, int margin);
    bool isAtBottom() const { return table.getVerticalPosition() >= 1; }

    juce::ValueTree items;
    ValueTreeSorter sorter { "title", {} };
    bool ascending = true;
    juce::StringArray hiddenColumns;

    juce::SharedResourcePointer<MySharedData> sharedData;
    API_Adaptor client;
    juce::TableListBox table;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTreeTable)
};

/** One property of one row of a ValueTreeTable, coloured by the state of the row's file. A price has a buy button. */
class CellComponent final : public juce::Component
{
public:
    explicit CellComponent (ValueTreeTable&);

    void refreshNode (const juce::ValueTree& row, const juce::String& column);

    /** "-" stands for a missing value. */
    static juce::String getCellTextValue (const juce::ValueTree& row, const juce::String& column);

    /** The row's file or link; empty when it has neither. */
    static juce::String getPath (const juce::ValueTree& row);
    static juce::String getNodeAssetURL (const juce::ValueTree& row);

    void paint (juce::Graphics&) override;
    void resized() override { buyButton.setSize (getHeight(), getHeight()); }
    void mouseDown (const juce::MouseEvent&) override { owner.setFocusedItem (node, false); }
    void mouseDoubleClick (const juce::MouseEvent&) override { owner.setFocusedItem (node, true); }
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void adoptDownloadedFile();
    void buy();
    juce::Colour getTextColour() const;
    juce::Image makeDragImage() const;

    ValueTreeTable& owner;
    juce::ValueTree node;
    juce::String columnName;
    juce::DrawableButton buyButton { "buy", juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CellComponent)
};
} // namespace tessarel
