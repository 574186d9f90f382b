#include "editors/SpelunkaUI.h"

#include "effects/SpelunkaProcessor.h"
#include "shell/AP_Editor.h"
#include "style/StyleSheet.h"
#include "support/Folders.h"
#include "support/SafePaths.h"
#include "ui/Bevel.h"

namespace tessarel
{
namespace
{
using enum SpelunkaProcessor::Param;

void paintWarning (juce::Graphics& g, const juce::Component& owner, const juce::String& text, juce::Rectangle<int> area)
{
    g.setColour (owner.findColour (StyleSheet::backgroundColourId).withAlpha (0.7f));
    g.fillRect (area);
    g.setColour (juce::Colours::darkorange);
    g.setFont (uiFont (22));
    g.drawText (text, area, juce::Justification::centred);
}

/** Whether the file's extension holds one of the words, in any case: "aifc" and "wave" are audio too. */
bool extensionHoldsAny (const juce::File& file, std::initializer_list<const char*> words)
{
    const auto extension = file.getFileExtension();
    return std::any_of (words.begin(), words.end(), [&] (const char* word) { return extension.containsIgnoreCase (word); });
}
} // namespace

juce::Component* SpelunkaProcessor::createNativeUI()
{
    return new SpelunkaUI (this);
}

juce::AudioProcessorEditor* SpelunkaProcessor::createEditor()
{
    auto editor = createSeededEditor (*this, juce::Colour (0xff202530).withBrightness (0.1f));
    editor->getConstrainer()->setMaximumSize (10000, 10000);
    editor->getConstrainer()->setFixedAspectRatio (0);
    return editor.release();
}

SpelunkaUI::SpelunkaUI (SpelunkaProcessor* effect)
    : EffectView (*effect, out), reverb (*effect), meter (&effect->outputNode, "Volume"), browser (effect), feedbackAlert (effect)
{
    picture.setSavedir (downloadDirectory());
    picture.showVignette = true;
    picture.setOpaque (true);
    addAndMakeVisible (picture);

    if (reverb.sharedData->isUserAdmin())
    {
        transferCurve = reverb.pushCompressor.createGraph();
        equaliserView.reset (reverb.equaliser.createNativeUI());
        addChildComponent (*transferCurve);
        addChildComponent (*equaliserView);
    }

    for (int i = 0; i < getNumSliders(); ++i)
    {
        slider (i).forceRotary = true;
        paramPanel.addAndMakeVisible (slider (i));
    }

    meter.addSliderParam (&reverb.param (out), false);
    meter.getSlider()->setName ("V");
    meter.getSlider()->refreshLabel();
    meter.setSliderVisible (true);
    glow.setGlowProperties (3, juce::Colours::orange);
    paramPanel.setAlpha (0.85f);
    browser.setAlpha (0.9f);

    addChildComponent (paramPanel);
    addChildComponent (meter);
    addChildComponent (browser);
    addButtons();

    // The browser floats above its siblings, and the alert must cover it too.
    feedbackAlert.setAlwaysOnTop (true);
    addChildComponent (feedbackAlert);

    refreshUI();
    setSize (920, 460);
}

void SpelunkaUI::addButtons()
{
    const auto add = [this] (juce::DrawableButton& button, const juce::Drawable& icon, const juce::String& tooltip)
    {
        button.setImages (&icon, nullptr, nullptr, nullptr, &icon);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.setTooltip (tooltip);
        addAndMakeVisible (button);
    };

    const auto& icons = StyleSheet::getDefault();
    add (loadButton, icons.folderIcon, "Load IR\nLoad your own impulse responses!");
    add (pictureButton, icons.cameraIcon, "Image\nAdd an image of the space");
    add (controlsButton, icons.slidersIcon, "Show Controls");
    add (browserButton, icons.searchIcon, "Show Browser");

    loadButton.setAlwaysOnTop (true);
    browserButton.setAlwaysOnTop (true);
    loadButton.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    pictureButton.setColour (juce::TextButton::buttonColourId, juce::Colours::green);

    loadButton.onClick = [this]
    {
        chooseFile ("Load Impulse Response", "*.wav;*.aif;*.aiff;*.mp3", juce::FileBrowserComponent::canSelectDirectories,
                    &SpelunkaUI::loadImpulseFile);
    };

    pictureButton.onClick = [this] { chooseFile ("Load Image", "*.png;*.jpeg;*.jpg", 0, &SpelunkaUI::loadImage); };

    for (auto* toggle : { &controlsButton, &browserButton })
    {
        toggle->setClickingTogglesState (true);
        toggle->onClick = [this] { resized(); };
    }
}

//==============================================================================
void SpelunkaUI::chooseFile (const juce::String& title, const juce::String& patterns, int flags,
                             void (SpelunkaUI::*use) (const juce::File&))
{
    chooser = std::make_unique<juce::FileChooser> (title, juce::File(), patterns);
    chooser->launchAsync (flags | juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this, use] (const juce::FileChooser& finished) { (this->*use) (finished.getResult()); });
}

void SpelunkaUI::loadImpulseFile (const juce::File& file)
{
    if (! extensionHoldsAny (file, { "wav", "aif", "mp3" }) || ! reverb.loadImpulseFromFile (file))
        return;

    picture.setImageURL ({});
    reverb.newProgram();

    const auto name = file.getFileNameWithoutExtension();
    reverb.setMetadata (juce::ValueTree ("meta", { { "product_name", reverb.getName() },
                                                   { "product_version", reverb.getPlugVersion() },
                                                   { "name", name },
                                                   { "preset_name", name } }));

    if (reverb.sharedData->isUserAdmin())
        if (const auto saved = reverb.saveCurrentPreset(); saved.existsAsFile())
            reverb.apiAdaptor->uploadPreset (reverb.copyCurrentMetadata(), saved, false);
}

void SpelunkaUI::loadImage (const juce::File& file)
{
    if (! extensionHoldsAny (file, { "png", "jpg", "jpeg" }))
        return;

    picture.setImageURL (file.getFullPathName());

    if (const auto clipId = reverb.getAssetId(); clipId != -1 && reverb.copyCurrentMetadata().hasProperty ("id"))
        client.uploadAudioThumb (clipId, file, true);
}

void SpelunkaUI::refreshUI()
{
    const auto clipId = reverb.getAssetId();

    if (clipId == -1)
        return picture.setImageURL ({});

    if (const auto clip = client.getClipInfo (clipId, true, false).tree; clip.hasProperty ("thumb_link"))
        showThumbnail (clip["thumb_link"]);
    else
        picture.setImageURL (findLocalPicture().getFullPathName());
}

void SpelunkaUI::showThumbnail (const juce::String& link)
{
    const auto file = safeDescendant (downloadDirectory(), juce::URL (link).getSubPath());

    // The box would also take a path for a link, and the service is not to name this machine's files.
    if (! file.existsAsFile())
        return picture.setImageURL (link.startsWithIgnoreCase ("http") ? link : juce::String());

    picture.setImageURL (file.getFullPathName());

    const juce::ScopedLock lock (reverb.storeLock);
    reverb.getCurrentMetadata().setProperty ("thumb_fileName", file.getFileName(), nullptr);
}

juce::File SpelunkaUI::findLocalPicture() const
{
    const auto folder = mediaDirectory().getChildFile ("30").getChildFile (ConvolutionProcessor::packName);
    const auto name = reverb.copyCurrentMetadata()["preset_name"].toString().removeCharacters (" ");

    for (const auto* extension : { ".png", ".jpeg", ".jpg", ".JPG" })
        if (const auto file = safeChild (folder, name + extension); file.existsAsFile())
            return file;

    return {};
}

//==============================================================================
void SpelunkaUI::resized()
{
    const auto width = getWidth(), height = getHeight();

    picture.setBounds (getLocalBounds());
    feedbackAlert.setBounds (getLocalBounds());

    controlsButton.setBounds (4, 4, 25, 25);
    paramPanel.setBounds (4, 33, width / 8, height - 37);
    meter.setBounds (paramPanel.getRight() + 4, 2 * height / 3, 25, height / 3 - 4);
    paramPanel.setVisible (controlsButton.getToggleState());
    meter.setVisible (controlsButton.getToggleState());

    browserButton.setBounds (width - 24, 4, 20, 20);
    browser.setBounds (7 * width / 10, 28, 3 * width / 10, height - 32);
    loadButton.setBounds (browser.getX(), 4, 20, 20);
    browser.setVisible (browserButton.getToggleState());
    loadButton.setVisible (browserButton.getToggleState());

    layOutDebugViews();
}

void SpelunkaUI::layOutDebugViews()
{
    const auto isShown = reverb.sharedData->showDebug && reverb.sharedData->isUserAdmin();

    pictureButton.setBounds (getWidth() / 2 - 140, getHeight() - 34, 30, 30);
    pictureButton.setVisible (isShown);

    if (transferCurve == nullptr)
        return;

    transferCurve->setBounds (100, getHeight() - 100, 100, 100);
    equaliserView->setBounds (300, 50, 300, 300);
    transferCurve->setVisible (isShown);
    equaliserView->setVisible (isShown);
}

void SpelunkaUI::paintOverChildren (juce::Graphics& g)
{
    if (const auto impulse = reverb.convolutionStage.getImpulseFile(); impulse != juce::File() && ! impulse.existsAsFile())
    {
        picture.setImageURL ({});
        paintWarning (g, *this, "-= Not Loaded =-", getLocalBounds().withSizeKeepingCentre (400, 40));
    }

    const bool isMuted = reverb.feedbackDetected;
    meter.setComponentEffect (isMuted ? &glow : nullptr);

    if (isMuted)
    {
        meter.setVisible (true);
        g.setColour (juce::Colours::orange);
        g.setFont (uiFont (14));
        g.drawText ("Volume lowered", meter.getRight() + 4, meter.getBottom() - 20, 100, 20, juce::Justification::centredLeft);
    }
}

//==============================================================================
SpelunkaUI::FeedbackAlert::FeedbackAlert (SpelunkaProcessor* effect) : feedbackDetected (effect->feedbackDetected)
{
    startTimer (333);
}

void SpelunkaUI::FeedbackAlert::paint (juce::Graphics& g)
{
    if (feedbackDetected)
        paintWarning (g, *this, "-= Feedback Detected =-", getLocalBounds());
}

void SpelunkaUI::FeedbackAlert::mouseDown (const juce::MouseEvent&)
{
    feedbackDetected = false;
    setVisible (false);
}

void SpelunkaUI::FeedbackAlert::timerCallback()
{
    if (feedbackDetected)
        setVisible (true);
}

//==============================================================================
void SpelunkaUI::ParamPanel::paint (juce::Graphics& g)
{
    refreshColors();
    paintBevelledPanel (g, getLocalBounds().toFloat(), findColour (StyleSheet::backgroundColourId).withAlpha (0.9f));
}

void SpelunkaUI::ParamPanel::resized()
{
    const auto rowHeight = float (getHeight() - 8) / 6;

    for (const int knob : { mix, push, preDelay })
        getChildComponent (knob)->setBounds (4, int (float (knob) * rowHeight), getWidth() - 8, int (rowHeight - 4));

    const auto top = float (getChildComponent (preDelay)->getBottom() + 4);
    const auto side = (float (getHeight()) - top - 8) / 4;

    for (const int knob : { hi, midHi, mid, lo })
        getChildComponent (knob)->setBounds (int ((float (getWidth()) - side) / 2), int (top + float (knob - hi) * side), int (side),
                                             int (side));
}
} // namespace tessarel
