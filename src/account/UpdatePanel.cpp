#include "account/UpdatePanel.h"

#include "style/StyleSheet.h"
#include "support/Folders.h"
#include "support/Links.h"
#include "support/SafePaths.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
constexpr int retryMs = 10'000;
constexpr int margin = 20, firstRowY = 34, rowStep = 22, rowHeight = 20, footerHeight = 45;

enum Column
{
    software,
    installedVersion,
    availableVersion,
    action,
    numColumns
};

juce::Rectangle<int> cellOf (juce::Rectangle<int> row, Column column)
{
    const auto width = (float) row.getWidth() / (float) numColumns;
    return row.withTrimmedLeft ((int) (width * (float) column)).withWidth (std::max (0, (int) width - 2));
}

void openProductPage (const juce::String& product)
{
    openLink (getServiceSettings().makerSite.trimCharactersAtEnd ("/") + "/products/" + toKeyName (product));
}
} // namespace

class UpdatePanel::Row final : public juce::Component
{
public:
    Row (UpdatePanel& panel, const juce::ValueTree& record, int position)
        : Component (record["product"].toString()), hueShift (0.02f * (float) position), installed (panel.getInstalledVersion (getName())),
          available (record["version"].toString().getDoubleValue())
    {
        // The link has no URL of its own, which it would open through a shell.
        link.setButtonText (getName());
        link.setFont (uiFont (14.0f), false);
        link.onClick = [this] { openProductPage (getName()); };
        addAndMakeVisible (link);

        button.setTooltip ("Download");
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::orange);
        button.setToggleState (true, juce::dontSendNotification);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft);
        addAndMakeVisible (button);

        button.onClick = [this, &panel]
        {
            openProductPage (getName());
            panel.setVisible (false);
        };

        showState (getUpdateFileForURL (juce::URL (record["download"].toString())));
    }

    void resized() override
    {
        link.setBounds (cellOf (getLocalBounds(), software));
        button.setBounds (cellOf (getLocalBounds(), action));
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (findColour (StyleSheet::backgroundColourId).withAlpha (0.9f).withRotatedHue (hueShift));

        for (const auto column : { software, installedVersion, availableVersion })
            g.fillRect (cellOf (getLocalBounds(), column));

        g.setColour (findColour (StyleSheet::textColourId));
        g.setFont (uiFont (15.0f));
        g.drawText (juce::String (installed.value_or (0.0), 2), cellOf (getLocalBounds(), installedVersion), juce::Justification::centred);
        g.drawText (juce::String (available, 2), cellOf (getLocalBounds(), availableVersion), juce::Justification::centred);
    }

private:
    void showState (const juce::File& installer)
    {
        const auto dress = [this] (const char* text, juce::Colour fill, juce::Colour outline)
        {
            button.setButtonText (text);
            button.setColour (juce::TextButton::buttonColourId, fill);
            button.setColour (StyleSheet::outlineColourId, outline);
        };

        if (! installed && installer.existsAsFile())
        {
            button.setButtonText ("Install");
            button.setColour (juce::TextButton::textColourOffId, findColour (StyleSheet::accentColourId));
        }
        else if (installed && juce::approximatelyEqual (*installed, available))
        {
            dress ("Up To Date", juce::Colours::lightgrey, juce::Colours::lightgrey);
            button.setEnabled (false);
            installer.deleteFile();
        }
        else if (installed && *installed < available)
        {
            dress ("Get Update", juce::Colours::green, juce::Colours::yellowgreen);
        }
    }

    const float hueShift;
    const std::optional<double> installed;
    const double available;

    juce::HyperlinkButton link;
    juce::TextButton button { "Download" };
};

//==============================================================================
UpdatePanel::UpdatePanel (juce::ValueTree userRecord) : installed (std::move (userRecord))
{
    deleteInstallersOlderThan (juce::Time::getCurrentTime() - juce::RelativeTime::days (3));
    setSize (500, 550);

    if (! hasService())
        return;

    client.addChangeListener (this);
    client.getAllCurrentVersions();
    startTimer (retryMs);
}

UpdatePanel::~UpdatePanel() = default;

juce::File UpdatePanel::getUpdateFileForURL (const juce::URL& url)
{
    const auto path = juce::URL::removeEscapeChars (cleanFilePath (url.getSubPath()));
    const auto file = safeChild (updateDir(), safeDescendant (updateDir(), path).getFileName());
    return file.isDirectory() ? juce::File() : file;
}

void UpdatePanel::deleteInstallersOlderThan (juce::Time limit)
{
    for (const auto& file : updateDir().findChildFiles (juce::File::findFiles, true, "*.pkg;*.exe", juce::File::FollowSymlinks::no))
        if (file.getCreationTime() < limit)
            file.deleteFile();
}

std::optional<double> UpdatePanel::getInstalledVersion (const juce::String& product) const
{
    const juce::ScopedLock lock (API_Adaptor::getUserDataLock());

    for (const auto& child : installed)
        if (child.getType().toString() == toKeyName (product))
            return child["version"].toString().getDoubleValue();

    return {};
}

void UpdatePanel::timerCallback()
{
    if (! client.isBusy())
        client.getAllCurrentVersions();
}

void UpdatePanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto versions = client.getMostRecentResponseOfType (serviceUrl (endpoint::getCurrentVersions)).tree;

    if (versions.getNumChildren() == 0)
        return;

    stopTimer();
    rows.clear();

    for (const auto& record : versions)
        addAndMakeVisible (rows.add (std::make_unique<Row> (*this, record, rows.size())));

    setSize (getWidth(), std::max (getHeight(), firstRowY + rows.size() * rowStep + footerHeight));
    resized();
    repaint();
}

//==============================================================================
void UpdatePanel::animate()
{
    if (isTimerRunning())
        repaint();
}

void UpdatePanel::resized()
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (margin, firstRowY + i * rowStep, getWidth() - 2 * margin, rowHeight);
}

void UpdatePanel::paint (juce::Graphics& g)
{
    g.setColour (findColour (StyleSheet::textColourId));

    if (rows.isEmpty())
    {
        const auto dots = juce::String::repeatedString (".", (int) (juce::Time::getApproximateMillisecondCounter() % 1000) / 250 + 1);

        g.setFont (uiFont (15.0f));
        g.drawText (hasService() ? dots + " Checking Online " + dots : "No Update Service", getLocalBounds(), juce::Justification::centred);
    }

    const auto headings = getLocalBounds().reduced (margin, 10).withHeight (rowHeight);
    g.setFont (uiFont (12.0f).italicised());

    for (const auto& [column, heading] :
         { std::pair (software, "Software"), { installedVersion, "Installed" }, { availableVersion, "Available" } })
        g.drawText (heading, cellOf (headings, column), juce::Justification::centred);
}
} // namespace tessarel
