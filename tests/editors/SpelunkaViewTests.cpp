#include "editors/MultiBandEQ_UI.h"
#include "editors/SpelunkaUI.h"
#include "editors/TransferCurve.h"
#include "effects/SpelunkaProcessor.h"
#include "support/Folders.h"
#include "tests/support/Audio.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/StandInService.h"
#include "tests/support/Waiting.h"
#include "tools/rig/Source.h"
#include "web/Endpoints.h"
#include "web/ServiceSettings.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
struct SpelunkaView : testing::Test
{
    static juce::File writeImpulse (const juce::File& file)
    {
        file.create();
        const std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (file.createOutputStream().release(), 48000, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (noise (512), 0, 512);
        return file;
    }

    static void writePicture (const juce::File& file)
    {
        file.create();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream ({ juce::Image::RGB, 7, 7, true }, stream);
    }

    int pictureWidth() { return findChild<ImageBox> (view, {})->getImage().getWidth(); }

    SpelunkaProcessor reverb;
    SpelunkaUI view { &reverb };
    TestWindow window { view };
};
} // namespace

TEST_F (SpelunkaView, OnlyAnAudioFileBecomesTheImpulseAndNamesThePreset)
{
    reverb.setMetadata (juce::ValueTree ("meta", { { "id", 4 }, { "name", "Old" } }));

    for (const auto& refused :
         { juce::File(), writeImpulse (appDir().getChildFile ("x.txt")), writeFile (appDir().getChildFile ("x.wav"), "x") })
        view.loadImpulseFile (refused);

    EXPECT_EQ (reverb.copyCurrentMetadata()["name"].toString(), "Old");

    // An extension that holds the name of an audio format will do, in any case.
    for (const auto* fileName : { "room.WAV", "hall.Wave" })
    {
        const auto impulse = writeImpulse (appDir().getChildFile (fileName));
        view.loadImpulseFile (impulse);

        const auto meta = reverb.copyCurrentMetadata();
        const auto name = impulse.getFileNameWithoutExtension();
        EXPECT_TRUE (reverb.convolutionStage.getImpulseFile() == impulse) << fileName;
        EXPECT_EQ (meta["name"].toString(), name);
        EXPECT_EQ (meta["preset_name"].toString(), name);
        EXPECT_FALSE (meta.hasProperty ("id"));
    }
}

TEST_F (SpelunkaView, ShowsThePresetsPictureOnlyFromItsOwnFolder)
{
    writePicture (mediaDirectory().getChildFile ("30/Spelunka/BigHall.png"));
    writePicture (mediaDirectory().getChildFile ("30/Secret.png"));

    for (const auto& [name, width] : { std::pair ("Big Hall", 7), { "../Secret", 0 }, { "Big Hall", 7 }, { "Other", 0 } })
    {
        reverb.setMetadata (juce::ValueTree ("meta", { { "preset_name", name } }, { juce::ValueTree ("asset", { { "id", 3 } }) }));
        view.refreshUI();
        EXPECT_EQ (pictureWidth(), width) << name;
    }
}

TEST_F (SpelunkaView, TheTogglesShowTheKnobsAndTheBrowser)
{
    auto& browser = *findChild<SearchLayout> (view, {});
    EXPECT_FALSE (browser.isVisible() || view.slider (0).isShowing());

    // Each by its own name, as the rig's --press finds a button.
    auto* controlsButton = findShowingButton (view, "controls");
    auto* browserButton = findShowingButton (view, "browser");
    ASSERT_TRUE (controlsButton != nullptr && browserButton != nullptr);
    ASSERT_NE (controlsButton, browserButton);

    Mouse (*controlsButton).click();
    EXPECT_TRUE (view.slider (0).isShowing());
    EXPECT_FALSE (browser.isVisible());

    Mouse (*browserButton).click();
    EXPECT_TRUE (browser.isVisible() && view.slider (0).isShowing());
    EXPECT_EQ (browser.getBounds(), juce::Rectangle (644, 28, 276, 428));
    savePicture (renderToImage (view), "spelunka");
}
TEST (SpelunkaThumbnail, IsShownFromTheDownloadsFolderButNeverFromOutsideIt)
{
    StandInService service;
    SpelunkaProcessor reverb;
    SpelunkaUI view (&reverb);

    SpelunkaView::writePicture (downloadDirectory().getChildFile ("thumbs/hall.png"));
    SpelunkaView::writePicture (downloadDirectory().getChildFile ("../../secret.png"));
    const auto local = service.getBaseUrl() + "thumbs/hall.png";

    for (const auto& [link, width] : { std::pair (local, 7), { service.getBaseUrl() + "../../secret.png", 0 }, { local, 7 } })
    {
        juce::DynamicObject::Ptr reply (new juce::DynamicObject());
        reply->setProperty ("thumb_link", link);
        service.answerWith (endpoint::getAudioInfo, juce::JSON::toString (juce::var (reply.get())));
        reverb.setMetadata (juce::ValueTree ("meta", {}, { juce::ValueTree ("asset", { { "id", 3 } }) }));
        view.refreshUI();
        EXPECT_EQ (findChild<ImageBox> (view)->getImage().getWidth(), width) << link;
    }
}

TEST (SpelunkaAdministrator, UploadsThePresetThatALoadedImpulseWasSavedAs)
{
    StandInService service;
    setServiceSettings ({ .baseUrl = service.getBaseUrl(), .administrators = { "boss@example.com" } });
    SpelunkaProcessor reverb;
    reverb.sharedData->update_FW_UserData ({ "user", { { "id", 1 }, { "email", "boss@example.com" } } });
    SpelunkaUI view (&reverb);

    view.loadImpulseFile (SpelunkaView::writeImpulse (appDir().getChildFile ("room.wav")));
    ASSERT_TRUE (waitUntil ([&] { return service.countRequestsTo (endpoint::uploadPreset) > 0; }, 10'000));

    const auto upload = service.getRequestsTo (endpoint::uploadPreset).at (0).files.at ("preset_file");

    // The file may still be on its way through its temporary name, which the same pattern finds, when the upload goes out.
    const auto savedContents = [&]
    {
        const auto saved = presetDir().getChildFile ("Spelunka").findChildFiles (juce::File::findFiles, true, "*.fx");
        return saved.size() == 1 ? saved[0].loadFileAsString().toStdString() : std::string();
    };

    EXPECT_TRUE (waitUntil ([&] { return savedContents() == upload.content; })) << savedContents();

    reverb.sharedData->update_FW_UserData ({ "user", { { "id", -1 } } });
    setServiceSettings ({ .baseUrl = service.getBaseUrl() });
}

TEST_F (SpelunkaView, AClickOnTheFeedbackAlertLetsTheReverbSoundAgain)
{
    // It lies in front of everything, the floating browser too.
    auto& alert = *view.getChildren().getLast();
    EXPECT_FALSE (alert.isVisible());

    for (auto* child : view.getChildren())
        if (child->getName() == "controls" || child->getName() == "browser")
            dynamic_cast<juce::Button&> (*child).setToggleState (true, juce::sendNotificationSync);

    reverb.feedbackDetected = true;
    ASSERT_TRUE (waitUntil ([&] { return alert.isVisible(); }, 5000));
    EXPECT_EQ (alert.getBounds(), view.getLocalBounds());
    EXPECT_EQ (peakOf (Player (reverb).render (noise (4096))), 0) << "muted while flagged";

    Mouse (*findChild<SearchLayout> (view, {})).click();
    EXPECT_FALSE (reverb.feedbackDetected);
    EXPECT_FALSE (alert.isVisible());
}

TEST (SpelunkaAdministrator, AloneSeesTheInnerViewsAndThePictureButtonWithShowDebug)
{
    setServiceSettings ({ .administrators = { "boss@example.com" } });
    SpelunkaProcessor reverb;
    auto& shared = *reverb.sharedData;

    const auto pictureButtonShows = [&] (SpelunkaUI& view) { return findChild<juce::Button> (view, "art")->isVisible(); };

    shared.showDebug = true;
    SpelunkaUI userView (&reverb);
    EXPECT_FALSE (pictureButtonShows (userView));
    EXPECT_EQ (findChild<TransferCurve> (userView), nullptr);

    shared.update_FW_UserData ({ "user", { { "id", 1 }, { "email", "boss@example.com" } } });
    SpelunkaUI adminView (&reverb);
    EXPECT_TRUE (pictureButtonShows (adminView));
    EXPECT_EQ (findChild<juce::Button> (adminView, "art")->getBounds(), juce::Rectangle (320, 426, 30, 30));
    EXPECT_EQ (findChild<TransferCurve> (adminView)->getBounds(), juce::Rectangle (100, 360, 100, 100));
    EXPECT_EQ (findChild<MultiBandEQ_UI> (adminView)->getBounds(), juce::Rectangle (300, 50, 300, 300));

    shared.showDebug = false;
    adminView.resized();
    EXPECT_FALSE (pictureButtonShows (adminView) || findChild<TransferCurve> (adminView)->isVisible());

    shared.update_FW_UserData ({ "user", { { "id", -1 } } });
    setServiceSettings ({});
}
} // namespace tessarel::test
