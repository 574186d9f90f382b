#include "account/AccountUI.h"
#include "account/PresetSavePanel.h"
#include "account/UserImageBox.h"
#include "account/UserInfoBox.h"
#include "library/LibraryManager.h"
#include "style/Drawing.h"
#include "support/Folders.h"
#include "support/Links.h"
#include "support/TreeFormats.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLog.h"
#include "tests/support/PaintedText.h"
#include "tests/support/Pictures.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestProcessor.h"
#include "ui/SettingsWindow.h"
#include "web/CurrentUser.h"
#include "web/JsonToJuce.h"
#include "web/LocalFiles.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Messages = std::vector<std::string>;

void press (juce::Component& parent, const juce::String& name)
{
    auto* button = findChild<juce::Button> (parent, name);
    ASSERT_NE (button, nullptr) << name;
    button->triggerClick();
    deliverMessages();
}

struct Account : testing::Test
{
    Account()
    {
        // One process may run these one after another: each starts with nobody signed in and none of the last one's presets.
        shared->logout();
        presetDir().getChildFile ("Test Processor").deleteRecursively();

        auto settings = getServiceSettings();
        settings.makerSite = "https://maker.example";
        settings.googleClientId = "client";
        setServiceSettings (settings);

        setLinkOpener (
            [this] (const juce::String& address)
            {
                opened.add (address);
                return true;
            });
    }

    ~Account() override { setLinkOpener (nullptr); }

    void signIn()
    {
        shared->update_FW_UserData (treeFromJson (juce::JSON::toString (ada), "user").setProperty ("userId", ada["id"], nullptr));
    }

    void open (int section = 0)
    {
        window.emplace (ui.emplace());
        Mouse (*findChild<AccountUI::SectionSelector> (*ui)).click ({ 50, 50 + 117 * section });
    }

    CredentialField& field (const juce::String& name) { return *findChild<CredentialField> (*ui, name); }

    void enter (const juce::String& name, const juce::String& text)
    {
        field (name).showEditor();
        field (name).getCurrentTextEditor()->setText (text, false);
        field (name).hideEditor (false);
    }

    void submit (const juce::String& userName, const juce::String& password)
    {
        enter ("username", userName);
        enter ("password", password);
        press (*ui, "submit");
    }

    /** One card for each address, behind a button "Open". */
    NewsList& showNews (const juce::StringArray& actionAddresses)
    {
        for (const auto& address : actionAddresses)
        {
            auto entry = service.addNews ("New presets", "Forty new sounds for keys and drums, made by people who play them every day.");
            entry.getDynamicObject()->setProperty ("action", "Open");
            entry.getDynamicObject()->setProperty ("action_url", address);
        }

        open (1);
        auto& list = *findChild<NewsList> (*ui);
        EXPECT_TRUE (waitUntil ([&] { return list.getNumChildComponents() == actionAddresses.size(); }));
        return list;
    }

    void takePicture (const juce::String& name)
    {
        ASSERT_TRUE (waitUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
        savePicture (renderToImage (*ui, 1.25f), name);
    }

    StandInService service;
    juce::var ada = service.addAccount ("ada@example.com", "mypassword1");
    juce::SharedResourcePointer<MySharedData> shared;
    MessageLog messages;
    juce::StringArray opened;
    std::optional<AccountUI> ui;
    std::optional<TestWindow> window;
};

TEST_F (Account, SignsInAndKeepsTheUserButNotThePassword)
{
    open();
    takePicture ("account-tiles");
    press (*ui, "Ferrowind");

    enter ("password", "mypassword1");
    EXPECT_EQ (getVisibleText (field ("password")), "***********");
    EXPECT_EQ (field ("password").createAccessibilityHandler()->getTitle(), "***********");
    takePicture ("account-sign-in");

    submit ("ada", "mypassword1");
    const auto request = service.getRequestsTo (endpoint::login).at (0);
    EXPECT_EQ (request.describeFields(), "email=ada&password=mypassword1");
    EXPECT_FALSE (request.target.contains ("password"));

    ASSERT_TRUE (waitUntil ([this] { return findChild (*ui, "Logout")->isVisible(); }));
    EXPECT_FALSE (findChild<LoginLayout> (*ui)->isVisible());
    EXPECT_EQ (getVisibleText (field ("password")), "password");
    takePicture ("account-profile");

    const auto stored = readTreeFile (settingsDir().getChildFile ("user"));
    EXPECT_EQ (stored["id"], ada["id"]);
    EXPECT_FALSE (stored.toXmlString().contains ("mypassword1"));
}

TEST_F (Account, OnlyAReplyWithARealIdSignsIn)
{
    open();
    press (*ui, "Ferrowind");

    for (const auto* reply : { "", R"({"id":null,"email":"a"})", R"({"id":0})", R"({"id":7,"error_message":"No"})" })
    {
        service.answerWith (endpoint::login, reply);
        submit ("ada", "password");
        EXPECT_EQ (messages.take(), Messages { "Login Failed" }) << reply;
        EXPECT_EQ (shared->getUserData().getNumProperties(), 0) << reply;
    }

    EXPECT_EQ (service.countRequestsTo (endpoint::login), 4) << "A typed text counts even when it reads like the placeholder";
}

TEST_F (Account, WithoutAServiceSaysSoAndAsksNobody)
{
    setServiceSettings ({});
    open();
    press (*ui, "Google");
    EXPECT_EQ (messages.take(), Messages { "No Account Service" });
    EXPECT_TRUE (opened.isEmpty());

    press (*ui, "Ferrowind");

    submit ("ada", "mypassword1");
    EXPECT_EQ (messages.take(), Messages { "No Account Service" });

    press (*ui, "Sign Up");
    enter ("email", "ada@example.com");
    enter ("password confirm", "mypassword1");
    submit ("ada", "mypassword1");
    EXPECT_EQ (messages.take(), Messages { "No Account Service" });

    EXPECT_EQ (service.countRequestsTo (endpoint::login) + service.countRequestsTo (endpoint::registerCustomer), 0);
    EXPECT_FALSE (shared->is_Logged_In());
}

TEST_F (Account, SignsUpOnlyWithEveryFieldFilledAndConfirmed)
{
    open();
    press (*ui, "Ferrowind");
    press (*ui, "Sign Up");
    takePicture ("account-sign-up");

    enter ("email", "bo@example.com");
    submit ("bo", "");
    EXPECT_EQ (messages.take(), Messages { "Login Failed" });

    enter ("password confirm", "secrte");
    submit ("bo", "secret");
    EXPECT_EQ (messages.take(), Messages { "Passwords Do Not Match" });
    EXPECT_EQ (service.countRequestsTo (endpoint::registerCustomer), 0);

    enter ("password confirm", "secret");
    press (*ui, "submit");
    EXPECT_EQ (service.getRequestsTo (endpoint::registerCustomer).at (0).describeFields(),
               "email=bo@example.com&password=secret&user_name=bo");
    EXPECT_TRUE (shared->is_Logged_In());
}

TEST_F (Account, WaitsForGoogleThroughARefusalAndComesBackSignedIn)
{
    auto& panel = showPanel ("My Account", std::make_unique<AccountUI>());
    const auto sent = [this] (const char* name) { return parameterOf (juce::URL (opened.strings.getLast()), name); };

    const auto redirect = [&] (const juce::String& query)
    {
        const auto request = "GET /?" + query + " HTTP/1.1\r\n\r\n";
        juce::StreamingSocket browser;
        ASSERT_TRUE (browser.connect ("127.0.0.1", juce::URL (sent ("redirect_uri")).getPort(), 30'000));
        browser.write (request.toRawUTF8(), request.length());
        browser.waitUntilReady (true, 30'000);
    };

    press (panel, "Google");
    EXPECT_FALSE (panel.isVisible());
    redirect ("error=access_denied&state=" + sent ("state"));
    deliverMessages();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_TRUE (messages.take().empty());

    redirect ("code=forged&state=wrong");
    redirect ("code=good&state=" + sent ("state"));
    ASSERT_TRUE (waitUntil ([this] { return shared->is_Logged_In(); }));
    EXPECT_TRUE (panel.isVisible());

    const auto requests = service.getRequestsTo (endpoint::googleLogin);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].describeFields(), "code=good&redirect_uri=" + sent ("redirect_uri"));
    EXPECT_TRUE (messages.take().empty());
    SettingsWindow::closeAllSettingsWindows();
}

TEST_F (Account, SendsAChangedNameAndKeepsShowingIt)
{
    ada.getDynamicObject()->setProperty ("name", "Ada");
    signIn();
    service.stall (endpoint::getUserInfo);
    open();

    auto& name = *findChild<ProfileField> (*ui, "userName");
    name.onFocusLost();
    name.setText ("Ada L");
    name.onFocusLost();
    deliverMessages();

    const auto requests = service.getRequestsTo (endpoint::setUserInfo);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].describeFields(), "user_email=ada@example.com&name=Ada L");
    EXPECT_EQ (name.getText(), "Ada L");
    service.behaveNormally (endpoint::getUserInfo);
}

TEST_F (Account, TheUserCardEditsOnlyTheSignedInUsersOwnRecordAndOnlyWhatChanged)
{
    signIn();
    UserInfoBox card (-1);
    auto& name = *findChild<ProfileField> (card, "userName");
    auto& headline = *findChild<ProfileField> (card, "userHeadline");

    card.setUser ({ "userData", { { "userId", (int) ada["id"] + 1 }, { "label_name", "Bo B" }, { "name", "Bo" } } });
    EXPECT_EQ (name.getText(), "Bo B");
    EXPECT_EQ (headline.getText(), "-");
    EXPECT_FALSE (name.isEnabled());

    card.setUser (shared->getUserData());
    EXPECT_TRUE (name.isEnabled());
    EXPECT_EQ (name.getText(), "-");

    name.onFocusLost();
    EXPECT_EQ (service.countRequestsTo (endpoint::setUserInfo), 0) << "The dash of a missing name is not sent";

    name.setText ("Ada L");
    name.onFocusLost();
    EXPECT_EQ (service.getRequestsTo (endpoint::setUserInfo).at (0).describeFields(), "user_email=ada@example.com&name=Ada L");
    EXPECT_EQ (shared->getUserName(), "Ada L");
}

TEST_F (Account, ALateReplyDoesNotUndoALogout)
{
    signIn();
    service.stall (endpoint::getUserInfo);
    writeFile (UserImageBox::getProfileImageFile(), "picture");

    TestProcessor processor (TestProcessor::master);
    open();
    ASSERT_TRUE (waitUntil ([this] { return service.countRequestsTo (endpoint::getUserInfo) == 3; }));

    press (*ui, "Logout");
    service.behaveNormally (endpoint::getUserInfo);

    // The page has a client of its own, whose reply is given a further round trip to arrive.
    ASSERT_TRUE (waitUntil ([&] { return ! processor.apiAdaptor->isBusy(); }));
    API_Adaptor().getUserInfo ((int) ada["id"], true);
    deliverMessages();

    EXPECT_EQ (shared->getUserData().getNumProperties(), 0);
    EXPECT_FALSE (UserImageBox::getProfileImageFile().exists());
    EXPECT_TRUE (findChild<LoginLayout> (*ui)->isVisible());
}

TEST_F (Account, TheWindowCentresASmallPageAndLaysItOutAgainAtALogout)
{
    signIn();
    open();
    auto& page = *findChild<juce::Viewport> (*ui)->getViewedComponent();
    const auto placed = [&] { return ui->getLocalArea (&page, page.getLocalBounds()); };
    EXPECT_EQ (placed(), juce::Rectangle (250, 40, 380, 372)) << "a page without a size fills the viewport";

    page.setSize (200, 300);
    press (*ui, "Logout");
    EXPECT_TRUE (waitUntil ([&] { return placed() == juce::Rectangle (340, 76, 200, 300); })) << placed().toString();
}

TEST_F (Account, TheSignInPanelLaysOutItsTilesAndBothFormsAt400)
{
    LoginLayout login;
    login.setSize (400, 300);
    const TestWindow host (login);
    const auto placed = [&] (const juce::String& name) { return login.getLocalArea (nullptr, findChild (login, name)->getScreenBounds()); };

    // a = (W - 60) / 3 = 113; the form's b = 320 wide from x = 40, halves of c = 160.
    EXPECT_EQ (placed ("Ferrowind"), juce::Rectangle (20, 42, 113, 40));
    EXPECT_EQ (placed ("Google"), juce::Rectangle (143, 42, 113, 40));

    Mouse (*findChild (login, "Ferrowind")).click();
    ASSERT_TRUE (waitUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));

    using Bounds = std::vector<std::pair<const char*, juce::Rectangle<int>>>;
    const auto expectPlaced = [&] (const Bounds& all)
    {
        for (const auto& [name, bounds] : all)
            EXPECT_EQ (placed (name), bounds) << name;
    };

    const Bounds both { { "< Back", { 10, 10, 60, 25 } },
                        { "Sign Up", { 40, 35, 160, 25 } },
                        { "Login", { 200, 35, 160, 25 } },
                        { "submit", { 40, 150, 320, 25 } } };
    expectPlaced (both);
    expectPlaced ({ { "username", { 40, 70, 320, 25 } }, { "password", { 40, 105, 320, 25 } } });
    EXPECT_FALSE (findChild (login, "email")->isVisible());
    EXPECT_FALSE (findChild (login, "password confirm")->isVisible());

    Mouse (*findChild (login, "Sign Up")).click();
    expectPlaced (both);
    expectPlaced ({ { "email", { 40, 70, 155, 25 } },
                    { "username", { 205, 70, 155, 25 } },
                    { "password", { 40, 105, 155, 25 } },
                    { "password confirm", { 205, 105, 155, 25 } } });
    EXPECT_EQ (findChild<juce::Button> (login, "submit")->getButtonText(), "Register");
}

TEST_F (Account, APictureBoxWithoutAUserAsksForAnImage)
{
    UserImageBox box;
    box.setSize (80, 80);
    const auto hints = [&]
    {
        const auto texts = paintTexts (box);
        return std::ranges::count_if (texts,
                                      [] (const PaintedText& text) {
                                          return text.text == "add image" && text.area.getCentre().getDistanceFrom ({ 40, 40 }) < 2;
                                      });
    };

    box.setUserToDisplay (-1);
    EXPECT_EQ (hints(), 1);

    signIn();
    box.setUserToDisplay (ada["id"]);
    EXPECT_EQ (hints(), 0) << "a user's box shows the picture, or grey until it comes";
}

TEST_F (Account, UploadsTheMiddleOfAPictureAndShowsItAgainFromTheService)
{
    signIn();
    UserImageBox box;
    box.setImage (writeFile (appDir().getChildFile ("broken.png"), "not a picture"));
    EXPECT_FALSE (UserImageBox::getProfileImageFile().exists());

    juce::Image image (juce::Image::RGB, 300, 200, true);
    image.clear ({ 50, 0, 200, 200 }, juce::Colours::white);
    const auto file = appDir().getChildFile ("me.png");
    juce::PNGImageFormat().writeImageToStream (image, *file.createOutputStream());
    box.setImage (file);

    ASSERT_EQ (service.countRequestsTo (endpoint::uploadProfileImage), 1);
    EXPECT_EQ (service.getRequestsTo (endpoint::uploadProfileImage)[0].files.at ("profile_image").fileName, "Profile Image.jpeg");

    UserImageBox other;
    other.setUserToDisplay (ada["id"]);
    ASSERT_TRUE (waitUntil ([&] { return other.getImage().isValid(); }));
    EXPECT_EQ (countPixels (other.getImage(), [] (juce::Colour c) { return c.getBrightness() > 0.8f; }), 80 * 80);
}

TEST_F (Account, APictureChooserTakesAFolderAndLeavesThePictureAsItWas)
{
    signIn();
    UserImageBox box;
    box.setSize (80, 80);
    box.setUserToDisplay (ada["id"]);
    const TestWindow boxWindow (box);
    Mouse (box).click();

    juce::FileChooserDialogBox* dialog = nullptr;
    ASSERT_TRUE (waitUntil ([&] { return (dialog = findWindow<juce::FileChooserDialogBox>()) != nullptr; }));

    // The user names a folder of pictures in the one above it.
    ASSERT_TRUE (appDir().getChildFile ("Pictures").createDirectory());
    auto& files = *findChild<juce::FileBrowserComponent> (*dialog);
    files.setRoot (appDir());
    files.setFileName ("Pictures");

    const std::function<juce::Button*(juce::Component&)> findOpen = [&] (juce::Component& parent) -> juce::Button*
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Open")
                return button;

            if (auto* found = findOpen (*child))
                return found;
        }

        return nullptr;
    };

    auto* open = findOpen (*dialog);
    ASSERT_NE (open, nullptr);
    Mouse (*open).click();
    EXPECT_TRUE (waitUntil ([] { return findWindow<juce::FileChooserDialogBox>() == nullptr; }, 5000));
    EXPECT_FALSE (UserImageBox::getProfileImageFile().exists());
    EXPECT_EQ (service.countRequestsTo (endpoint::uploadProfileImage), 0);
}

TEST_F (Account, NewsActionsGoToTheLibraryTheBrowserOrNowhere)
{
    const juce::String archive ("https://127.0.0.1:1/pack.zip");

    auto& list = showNews ({ "/bin/true", "https://maker.example/offer", archive });
    ASSERT_EQ (list.getNumChildComponents(), 3);
    EXPECT_EQ (list.getHeight(), 460);
    takePicture ("account-news");

    // The library clears the way for an archive that it is about to fetch.
    const auto stale = writeFile (getLocalFileForDownload (juce::URL (archive)), "old");

    // Narrowed by the scroll bar, which three cards need.
    for (int y = 2; auto* card : list.getChildren())
    {
        EXPECT_EQ (card->getBounds(), juce::Rectangle (2, std::exchange (y, y + 148), 356, 146));
        press (*card, {});
    }

    EXPECT_EQ (opened, juce::StringArray ("https://maker.example/offer"));
    EXPECT_FALSE (stale.exists());
}

TEST_F (Account, FetchesANewsArchiveOnlyOverHttps)
{
    const juce::String archive ("http://127.0.0.1:1/pack.zip");
    auto& list = showNews ({ archive });
    ASSERT_EQ (list.getNumChildComponents(), 1);

    const auto stale = writeFile (getLocalFileForDownload (juce::URL (archive)), "old");
    press (*list.getChildComponent (0), {});

    EXPECT_TRUE (opened.isEmpty());
    EXPECT_TRUE (stale.exists());
}

TEST_F (Account, ListsUpdatesAndOnlyOpensTheProductPage)
{
    shared->update_FW_UserData (treeFromJson (R"({"Same":{"version":1.5},"OldOne":{"version":1.5}})", "user"));
    const auto needless = writeFile (updateDir().getChildFile ("Same.pkg"), "x");
    const auto waiting = writeFile (updateDir().getChildFile ("Here.pkg"), "x");

    service.addVersion ("Same", "1.50", "https://maker.example/files/Same.pkg");
    service.addVersion ("Old One", "1.60");
    service.addVersion ("Here", "2", "https://maker.example/files/Here.pkg");

    for (int i = 0; i < 20; ++i)
        service.addVersion ("Other " + juce::String (i), "1");

    open (2);
    auto& panel = *findChild<UpdatePanel> (*ui);
    ASSERT_TRUE (waitUntil ([&] { return panel.getHeight() == 585; }));
    takePicture ("account-updates");

    const auto buttonOf = [&] (const char* product) { return findChild<juce::TextButton> (*findChild (panel, product)); };

    for (const auto& [product, text] :
         { std::pair ("Same", "Up To Date"), { "Old One", "Get Update" }, { "Here", "Install" }, { "Other 0", "Download" } })
        EXPECT_EQ (buttonOf (product)->getButtonText(), text);

    EXPECT_FALSE (needless.exists());
    EXPECT_TRUE (waiting.exists());

    Mouse (*buttonOf ("Old One")).click();
    EXPECT_EQ (opened, juce::StringArray ("https://maker.example/products/OldOne"));
}

TEST (UpdateFiles, NothingOutsideTheUpdatesFolderIsNamedOrDeleted)
{
    writeFile (updateDir().getChildFile ("folder/old.exe"), "x");
    const auto outside = writeFile (appDir().getChildFile ("Elsewhere/mine.pkg"), "x");
    outside.getParentDirectory().createSymbolicLink (updateDir().getChildFile ("link"), false);

    for (const juce::String path : { "", "/..", "/%2E%2E", "/~", "/%5Cetc%5Cpasswd", "/../../x.png", "/folder" })
        EXPECT_EQ (UpdatePanel::getUpdateFileForURL (juce::URL ("https://maker.example" + path)), juce::File()) << path;

    UpdatePanel::deleteInstallersOlderThan (juce::Time::getCurrentTime() + juce::RelativeTime::hours (1));
    EXPECT_FALSE (updateDir().getChildFile ("folder/old.exe").exists());
    EXPECT_TRUE (outside.exists());
}

//==============================================================================
struct SavePanel : Account
{
    void save (const juce::String& title)
    {
        findChild<juce::TextEditor> (*panel, "name")->setText (title);
        press (*panel, "save");
    }

    TestProcessor processor;
    std::optional<PresetSavePanel> panel;
};

TEST_F (SavePanel, WritesThePresetAndUploadsItForASignedInUser)
{
    EXPECT_FALSE (findChild (panel.emplace (&processor), "save")->isEnabled());

    signIn();
    processor.setMetadata ({ "Preset", { { "name", "Old" }, { "id", 99 }, { "pack", "Pads" } } });
    const TestWindow host (panel.emplace (&processor));
    savePicture (renderToImage (*panel->getParentComponent(), 1.25f), "save-panel");

    findChild<juce::TextEditor> (*panel, "tags")->setText (" a, bb ,c,dd, x y ");
    save ("my_cool preset");
    EXPECT_FALSE (panel->isVisible());

    const auto preset = readPresetFile (presetDir().getChildFile ("Test Processor/User/My Cool Preset.fx"));
    EXPECT_EQ (preset["tags"].toString(), "bb,dd,x y");
    EXPECT_EQ (preset["product_version"].toString(), "9.33");
    EXPECT_FALSE (preset.hasProperty ("id"));
    EXPECT_TRUE (processor.getPresetsList().contains ("My Cool Preset"));

    ASSERT_TRUE (messages.waitFor ("Preset Saved"));
    EXPECT_TRUE (service.getRequestsTo (endpoint::uploadPreset).at (0).files.contains ("preset_file"));
}

TEST_F (SavePanel, AFirstPresetHoldsOnlyWhatWasTypedAndTheHintsAreNoText)
{
    signIn();
    juce::Component window, cover;
    window.setSize (300, 420);
    window.addAndMakeVisible (panel.emplace (&processor));
    window.addAndMakeVisible (cover);
    cover.setBounds (0, 0, 300, 10);
    const TestWindow host (window);

    // A field shows its hint while it is empty and has not the focus.
    juce::Component::unfocusAllComponents();
    const auto painted = paintTexts (*panel);

    for (const auto* name : { "name", "tags", "comments" })
    {
        auto* field = findChild<juce::TextEditor> (*panel, name);
        EXPECT_EQ (field->getText(), "") << name;
        EXPECT_TRUE (std::ranges::any_of (painted, [&] (const auto& text) { return text.text == name; })) << name;
    }

    Mouse (*findChild<juce::TextEditor> (*panel, "tags")).click();
    typeText (*panel, "test");
    EXPECT_EQ (findChild<juce::TextEditor> (*panel, "tags")->getText(), "test");

    Mouse (*panel).click ({ 150, 300 });
    EXPECT_EQ (window.getChildren().getLast(), &*panel);

    Mouse (*findChild<juce::TextEditor> (*panel, "name")).click();
    typeText (*panel, "First");
    press (*panel, "save");

    const auto preset = readPresetFile (presetDir().getChildFile ("Test Processor/User/First.fx"));
    ASSERT_TRUE (preset.isValid());
    EXPECT_EQ (preset["tags"].toString(), "test");
    EXPECT_EQ (preset["comments"].toString(), "");
}

TEST_F (SavePanel, AClickBackIntoWhatWasTypedPutsTheCaretThereAndSelectsNothing)
{
    processor.setMetadata ({ "Preset", { { "name", "Old" } } });
    const TestWindow host (panel.emplace (&processor));
    auto& title = *findChild<juce::TextEditor> (*panel, "name");
    auto& tags = *findChild<juce::TextEditor> (*panel, "tags");
    auto& comments = *findChild<juce::TextEditor> (*panel, "comments");
    const auto clickAtTheEnd = [] (juce::TextEditor& field) { Mouse (field).click ({ field.getWidth() - 4, 8 }); };

    Mouse (comments).click();
    typeText (comments, "hello");
    Mouse (tags).click();
    clickAtTheEnd (comments);
    typeText (comments, " more");
    EXPECT_EQ (comments.getText(), "hello more");

    // The name kept from the last save is taken whole by the first click, as an empty field would be, and then no more.
    clickAtTheEnd (title);
    typeText (title, "New");
    EXPECT_EQ (title.getText(), "New");
    clickAtTheEnd (title);
    typeText (title, " Two");
    EXPECT_EQ (title.getText(), "New Two");
}

TEST_F (SavePanel, OnlyAnAdministratorSavesIntoAnotherPack)
{
    writeFile (getPresetLocation ("Test Processor", "Pads", "Warm"), "<Preset name='Warm'/>");
    signIn();
    const auto packBox = [this] { return findChild<FW_ComboBox> (*panel); };

    processor.setMetadata ({ "Preset", { { "name", "Old" }, { "pack", "Pads" } } });
    panel.emplace (&processor);
    EXPECT_EQ (packBox()->getText(), "User");
    EXPECT_FALSE (packBox()->isEnabled());

    auto settings = getServiceSettings();
    settings.administrators.add (ada["email"]);
    setServiceSettings (settings);

    for (const auto& [stored, shown] : { std::pair ("Pads", "Pads"), { "User", "User" }, { "Gone", "" } })
    {
        processor.setMetadata ({ "Preset", { { "name", "Old" }, { "pack", stored } } });
        panel.emplace (&processor);
        EXPECT_EQ (packBox()->getText(), shown) << stored;
        EXPECT_TRUE (packBox()->isEnabled());
        EXPECT_TRUE (packBox()->isTextEditable());
    }
}

TEST_F (SavePanel, WithoutAServiceItSavesButRefusesWhatCannotBeAFile)
{
    setServiceSettings ({});
    writeFile (getPresetLocation ("Test Processor", "Pads", "Warm"), "<Preset name='Warm'/>");
    const auto blocker = writeFile (presetDir().getChildFile ("Test Processor/User"), "in the way");
    const auto before = listFiles (presetDir());
    panel.emplace (&processor);

    const auto tooLong = juce::String::repeatedString ("a", 253);

    for (const auto& [title, told] : { std::pair<juce::String, juce::String> ("name", "You must name the preset"),
                                       { "", "You must name the preset" },
                                       { " _ ", "You must name the preset" },
                                       { "../x", "Preset Not Saved: Name Cannot Hold /" },
                                       { "*", "Preset Not Saved: Name Cannot Hold *" },
                                       { "a?b\\c", "Preset Not Saved: Name Cannot Hold \\ ?" },
                                       { "~x", "Preset Not Saved: Name Cannot Start With ~" },
                                       { "..", "Preset Not Saved: Name Cannot Be Only Dots" },
                                       { tooLong, "Preset Not Saved: Name Too Long" },
                                       { "Unwritable", "Preset Not Saved: Cannot Write File" } })
    {
        save (title);
        EXPECT_EQ (messages.take(), Messages { told.toStdString() }) << title;
        EXPECT_TRUE (panel->isVisible()) << title;
        EXPECT_EQ (processor.getCurrentPresetName(), "") << title;
    }

    EXPECT_EQ (listFiles (presetDir()), before);

    blocker.deleteFile();
    save (tooLong.dropLastCharacters (1));
    EXPECT_EQ (messages.take(), Messages {});

    save ("Mine");
    EXPECT_TRUE (getPresetLocation ("Test Processor", "User", "Mine").existsAsFile());
    EXPECT_FALSE (processor.apiAdaptor->isBusy());
    EXPECT_EQ (messages.take(), Messages {});
}
} // namespace
} // namespace tessarel::test
