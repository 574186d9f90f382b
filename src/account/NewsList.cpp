#include "account/NewsList.h"

#include "core/MySharedData.h"
#include "library/LibraryManager.h"
#include "style/StyleSheet.h"
#include "support/Links.h"
#include "ui/Bevel.h"
#include "web/ServiceRequest.h"

namespace tessarel
{
NewsList::NewsItem::NewsItem (juce::ValueTree newsEntry) : entry (std::move (newsEntry))
{
    setTitle (entry["headline"]);
    picture.setImageURL (entry["news_image"]);
    addAndMakeVisible (picture);

    actionButton.setButtonText (entry["action"]);
    actionButton.setVisible (actionButton.getButtonText().isNotEmpty());
    actionButton.onClick = [this] { runAction(); };
    addChildComponent (actionButton);
}

void NewsList::NewsItem::runAction() const
{
    const auto address = entry["action_url"].toString();

    if (! address.endsWith (".zip"))
        openLink (address);
    else if (address.startsWithIgnoreCase ("https://"))
        juce::SharedResourcePointer<MySharedData>()->getLibrary()->downloadFile (juce::URL (address));
}

void NewsList::NewsItem::resized()
{
    picture.setBounds (juce::Rectangle (getHeight(), getHeight()).reduced (8));
    actionButton.setBounds (getWidth() - 110, getHeight() - 30, 100, 25);
}

void NewsList::NewsItem::paint (juce::Graphics& g)
{
    refreshColors();
    paintBevelledPanel (g, getLocalBounds().toFloat(), findColour (StyleSheet::panelColourId));

    auto text = getLocalBounds().withTrimmedLeft (getHeight() + 8).withTrimmedRight (16);

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (15.0f));
    g.drawText (entry["headline"], text.removeFromTop (getHeight() / 3).withTrimmedTop (4), juce::Justification::centredLeft);

    g.setFont (uiFont (12.5f));
    g.drawFittedText (entry["body"], text.reduced (0, 4), juce::Justification::topLeft, 5);
}

//==============================================================================
NewsList::NewsList()
{
    client.addChangeListener (this);

    // The service files every platform's news under this name.
    client.makeAPICall (ServiceRequest (endpoint::getNews).with ("OS", "OSX"), false);
}

void NewsList::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto reply = client.getMostRecentResponseOfType (serviceUrl (endpoint::getNews));

    if (! reply.answered)
        return;

    cards.clear();

    for (const auto& entry : reply.tree)
        addAndMakeVisible (cards.add (std::make_unique<NewsItem> (entry)));

    resized();

    if (onCardsChanged != nullptr)
        onCardsChanged();
}

void NewsList::resized()
{
    const auto step = (float) getWidth() / 2.5f;

    for (int i = 0; i < cards.size(); ++i)
        cards[i]->setBounds (2, (int) ((float) i * step + 2.0f), getWidth() - 14, (int) (step - 2.0f));

    if (! cards.isEmpty())
        setSize (getWidth(), std::max (getHeight(), cards.getLast()->getBottom() + 4));
}

void NewsList::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::backgroundColourId));
}
} // namespace tessarel
