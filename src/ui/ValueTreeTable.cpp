#include "ui/ValueTreeTable.h"

#include "library/LibraryManager.h"
#include "style/StyleSheet.h"
#include "support/Links.h"
#include "ui/ItemText.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
constexpr auto missing = "-";
constexpr int dragThresholdPixels = 10, widestBase = 200, widestColumn = 250;

int widthOf (const juce::String& text)
{
    return juce::GlyphArrangement::getStringWidthInt (juce::FontOptions(), text);
}

bool isAnyOf (const juce::String& text, const juce::StringArray& choices)
{
    return choices.contains (text, true);
}

bool isDownloaded (const juce::String& link)
{
    return isWebAddress (link) && getLocalFileForDownload (juce::URL (link)).existsAsFile();
}

/** The property of that name in any letter case, or else the first property of the child of that name. */
juce::String findValue (const juce::ValueTree& row, const juce::String& name)
{
    for (int i = 0; i < row.getNumProperties(); ++i)
        if (const auto key = row.getPropertyName (i); name.equalsIgnoreCase (key.toString()))
            return row[key];

    for (const auto& child : row)
        if (name.equalsIgnoreCase (child.getType().toString()) && child.getNumProperties() > 0)
            return child[child.getPropertyName (0)];

    return missing;
}

juce::String describePrice (double price)
{
    return price == 0 ? "Owned" : "$" + (price == std::floor (price) ? juce::String (juce::int64 (price)) : juce::String (price, 2));
}

juce::String describe (const juce::ValueTree& row, const juce::String& column)
{
    const auto value = findValue (row, column == "user" ? "user_name" : column);

    if (column == "price")
        return describePrice (row["owned"] ? 0 : priceOf (value));

    if (column == "pack")
        return firstPresent (row, { "pack_name", "pack_subdir" }, value);

    if (column == "group")
        return firstPresent (row, { "group_subdir", "group_name" }, value);

    if (value != missing)
        return column == "bpm" ? juce::String (value.getIntValue()) : column == "length" ? formatDuration (value.getIntValue()) : value;

    if (column == "name")
        return firstPresent (row, { "title" }, missing);

    if (column == "preset")
        return firstPresent (row, { "preset_name", "presetName" }, missing);

    if (isAnyOf (column, { "creator", "user", "user_name", "producer", "artist" }))
        return firstPresent (row, { "producer", "artist", "producer_name", "username", "user_name" }, missing);

    return missing;
}

struct DirectedSorter
{
    int compareElements (const juce::ValueTree& a, const juce::ValueTree& b) const
    {
        return ascending ? sorter.compareElements (a, b) : sorter.compareElements (b, a);
    }

    const ValueTreeSorter& sorter;
    bool ascending;
};
} // namespace

ValueTreeTable::ValueTreeTable (const juce::ValueTree& shown) : items (shown)
{
    const auto outline = findColour (StyleSheet::panelColourId).interpolatedWith (findColour (StyleSheet::outlineColourId), 0.5f);

    table.setModel (this);
    table.setHeaderHeight (20);
    table.setOutlineThickness (2);
    table.setColour (juce::ListBox::outlineColourId, outline);
    table.setOpaque (false);
    addAndMakeVisible (table);

    const auto firstRow = items.getChild (0);

    for (int i = 0; i < firstRow.getNumProperties(); ++i)
        table.getHeader().addColumn (firstRow.getPropertyName (i).toString(), i + 1, 150, 150, 300);

    table.getHeader().setSortColumnId (1, true);
    items.addListener (this);
    table.addMouseListener (this, true);
}

//==============================================================================
void ValueTreeTable::addColumn (const juce::String& name, int id, int baseWidth, int margin)
{
    const auto nameWidth = widthOf (name) * 3 / 2;
    const auto width = std::min (widestColumn, margin + (nameWidth > baseWidth ? nameWidth : std::min (baseWidth, widestBase)));

    table.getHeader().removeColumn (id);
    table.getHeader().addColumn (name.upToFirstOccurrenceOf ("_", false, false), id, std::max (1, width), width, widestColumn);
}

void ValueTreeTable::refreshColumnNames (const juce::ValueTree& node)
{
    for (auto i = node.getNumProperties(); --i >= 0;)
    {
        const auto key = node.getPropertyName (i);
        const auto isName = isAnyOf (key.toString(), { "name", "title", "artist", "producer", "user" });

        if (! hiddenColumns.contains (key.toString()))
            addColumn (key.toString(), i + 1, isName ? 108 : widthOf (node[key]) + 8, 0);
    }
}

void ValueTreeTable::setColumnNames (const juce::StringArray& names)
{
    static const std::map<juce::String, int> baseWidths { { "name", 85 },    { "title", 100 },    { "group", 40 }, { "price", 50 },
                                                          { "artist", 200 }, { "producer", 200 }, { "user", 100 } };
    auto& header = table.getHeader();
    header.setStretchToFitActive (false);
    header.removeAllColumns();

    for (int id = 1; const auto& name : names)
    {
        const auto known = baseWidths.find (name.toLowerCase());
        hiddenColumns.removeString (name);
        addColumn (name, id++, known != baseWidths.end() ? known->second : widthOf (name) + 8, 10);
    }

    for (int id = 1; const auto width : { 120, 65, 70 })
        header.setColumnWidth (id++, width);

    header.setStretchToFitActive (true);
    header.resizeAllColumnsToFit (table.getVisibleContentWidth());
    refreshUI();
}

int ValueTreeTable::getColumnAutoSizeWidth (int columnId)
{
    const auto name = table.getHeader().getColumnName (columnId);

    if (name.containsIgnoreCase ("artist"))
        return 100;

    if (name.containsIgnoreCase ("title"))
        return 130;

    auto widest = 20;

    for (const auto& row : items)
        widest = std::max (widest, widthOf (CellComponent::getCellTextValue (row, name)));

    return widest + 8;
}

//==============================================================================
void ValueTreeTable::handleAsyncUpdate()
{
    if (table.getHeader().getNumColumns (false) == 0)
        refreshColumnNames (items.getChild (0));

    refreshUI();
}

void ValueTreeTable::refreshUI()
{
    table.updateContent();
    repaint();
}

void ValueTreeTable::sortOrderChanged (int columnId, bool isForwards)
{
    if (columnId == 0)
        return;

    sorter = { table.getHeader().getColumnName (columnId).toLowerCase(), {} };
    ascending = isForwards;
    sortContents();
}

void ValueTreeTable::sortContents()
{
    const auto selected = items.getChild (table.getSelectedRow());

    DirectedSorter comparator { sorter, ascending };
    items.sort (comparator, nullptr, true);
    refreshUI();

    if (selected.isValid())
        table.selectRow (items.indexOf (selected), true);
}

void ValueTreeTable::setFocusedItem (const juce::ValueTree& row, bool notify)
{
    if (! row.isValid())
        return;

    // First, since selecting refreshes the cells, and the row may be a cell's own handle.
    const auto index = items.indexOf (row);
    focusedItem.removeAllChildren (nullptr);
    focusedItem.appendChild (row.createCopy(), nullptr);

    if (index >= 0)
        table.selectRow (index);

    if (notify)
        sendChangeMessage();

    refreshUI();
}

void ValueTreeTable::paintRowBackground (juce::Graphics& g, int row, int, int, bool isSelected)
{
    const auto panel = findColour (StyleSheet::panelColourId);
    g.fillAll (isSelected     ? panel.interpolatedWith (findColour (StyleSheet::accentColourId), 0.5f)
               : row % 2 == 0 ? panel.contrasting (0.1f)
                              : panel);
}

juce::Component* ValueTreeTable::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    auto* cell = existing != nullptr ? static_cast<CellComponent*> (existing) : new CellComponent (*this);
    cell->refreshNode (items.getChild (row), table.getHeader().getColumnName (columnId));
    return cell;
}

//==============================================================================
void ValueTreeTable::getMoreResults()
{
    if (auto& libraryClient = *sharedData->getLibrary()->api; ! libraryClient.isBusy())
    {
        libraryClient.nextPageOfSearchResults();
        table.setVerticalPosition (0.95);
    }
}

void ValueTreeTable::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    if (isAtBottom())
        getMoreResults();
}

void ValueTreeTable::mouseDrag (const juce::MouseEvent& e)
{
    if (isAtBottom() && ! sharedData->getLibrary()->api->isBusy())
        return getMoreResults();

    const auto beganOnARow = dynamic_cast<juce::ScrollBar*> (e.originalComponent) == nullptr
                             && e.getEventRelativeTo (&table).getMouseDownY() > table.getHeader().getBottom();

    if (! beganOnARow || e.getDistanceFromDragStart() < dragThresholdPixels || isDragAndDropActive())
        return;

    if (const auto path = CellComponent::getPath (items.getChild (table.getSelectedRow())); juce::File::isAbsolutePath (path))
        performExternalDragDropOfFiles ({ path }, false, this);
}

juce::var ValueTreeTable::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    const auto path = CellComponent::getPath (items.getChild (rows.isEmpty() ? -1 : rows[0]));
    return isWebAddress (path) ? juce::var (path) : juce::var();
}

bool ValueTreeTable::shouldDropFilesWhenDraggedExternally (const SourceDetails& drag, juce::StringArray& files, bool& canMove)
{
    canMove = false;

    if (juce::File::isAbsolutePath (drag.description.toString()))
        files.add (drag.description);

    return ! files.isEmpty();
}

//==============================================================================
CellComponent::CellComponent (ValueTreeTable& table) : owner (table)
{
    const auto& icons = StyleSheet::getDefault();

    buyButton.setImages (&icons.lockIcon, &icons.dollarIcon, nullptr, &icons.tickIcon);
    buyButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    buyButton.setColour (StyleSheet::outlineColourId, juce::Colours::transparentBlack);
    buyButton.onClick = [this] { buy(); };
    addChildComponent (buyButton);
    setRepaintsOnMouseActivity (true);
}

void CellComponent::refreshNode (const juce::ValueTree& row, const juce::String& column)
{
    node = row;
    columnName = column;
    adoptDownloadedFile();

    buyButton.setVisible (column.equalsIgnoreCase ("price"));
    buyButton.setEnabled (! node["owned"] && priceOf (node["price"]) != 0);
    repaint();
}

/** Once the download has arrived, it is the file that is dragged out and not the link. */
void CellComponent::adoptDownloadedFile()
{
    if (const auto link = getPath (node); node.hasProperty ("download_link") && isDownloaded (link))
        node.setProperty ("path", getLocalFileForDownload (juce::URL (link)).getFullPathName(), nullptr);
}

juce::String CellComponent::getCellTextValue (const juce::ValueTree& row, const juce::String& column)
{
    const auto text = describe (row, column.toLowerCase());
    return text.substring (0, 1).toUpperCase() + text.substring (1);
}

juce::String CellComponent::getPath (const juce::ValueTree& row)
{
    return firstPresent (row, { "path", "download_link", "preview_link" });
}

juce::String CellComponent::getNodeAssetURL (const juce::ValueTree& row)
{
    for (const auto* key : { "download_link", "preview_link", "path" })
        if (isWebAddress (row[key]))
            return row[key];

    const int id = row["id"];
    return id > 0 ? serviceUrl ("audioclip/download/").toString (false) + juce::String (id) : row["path"].toString();
}

void CellComponent::buy()
{
    const auto kind = node.getParent().getProperty ("searchtype", "clips").toString();
    const int id = node.getProperty ("id", -1);

    if (kind == "clips")
        owner.purchase_clip (id);
    else if (kind == "presets" && owner.purchase_FW_preset (id))
        node.setProperty ("owned", true, nullptr);
}

//==============================================================================
juce::Colour CellComponent::getTextColour() const
{
    if (isDownloaded (getNodeAssetURL (node)))
        return juce::Colours::greenyellow;

    const auto path = getPath (node);
    auto colour = findColour (StyleSheet::textColourId);
    colour = node.hasProperty ("download_link") ? colour.withMultipliedBrightness (1.2f).withRotatedHue (-0.15f)
                                                : colour.withMultipliedSaturation (0.5f);

    if (path.isEmpty() || path == "null")
        colour = juce::Colours::red.withSaturation (0.3f);
    else if (isWebAddress (path))
        colour = colour.withMultipliedBrightness (0.66f);

    return isMouseOver() ? colour.withRotatedHue (0.125f).withMultipliedBrightness (1.25f) : colour;
}

void CellComponent::paint (juce::Graphics& g)
{
    auto text = getCellTextValue (node, columnName);

    if (juce::File::isAbsolutePath (text))
        text = "../" + juce::File (text).getParentDirectory().getFileName();

    g.setColour (getTextColour());
    g.setFont (uiFont (14));
    g.drawText (text, getLocalBounds().reduced (4).withTrimmedLeft (buyButton.isVisible() ? getHeight() : 0),
                juce::Justification::centredLeft);

    g.setColour (findColour (StyleSheet::panelColourId).withAlpha (0.8f));
    g.fillRect (getLocalBounds().removeFromRight (1));
}

void CellComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (e.getDistanceFromDragStart() < dragThresholdPixels || owner.isDragAndDropActive())
        return;

    adoptDownloadedFile();
    owner.startDragging (getPath (node), this, juce::ScaledImage (makeDragImage()), true);
}

juce::Image CellComponent::makeDragImage() const
{
    juce::Image image (juce::Image::ARGB, 200, 20, true);
    juce::Graphics g (image);

    const auto bounds = image.getBounds().toFloat();
    const auto panel = findColour (StyleSheet::panelColourId);

    g.setColour (panel);
    g.fillRoundedRectangle (bounds, 4);
    g.setGradientFill ({ hueByPosition (panel.withMultipliedBrightness (1.35f), float (getX())), bounds.getTopLeft(),
                         hueByPosition (panel.withMultipliedBrightness (0.75f), float (getRight())), bounds.getBottomRight(), true });
    g.drawRoundedRectangle (bounds.reduced (0.75f), 4, 1.5f);

    g.setColour (findColour (StyleSheet::textColourId));
    g.drawText (firstPresent (node, { "title", "name" }), bounds.reduced (4), juce::Justification::centredLeft);
    g.setColour (findColour (StyleSheet::outlineColourId));
    g.drawRect (bounds);
    return image;
}
} // namespace tessarel
