/*
 * Runs the consent dialog from request to answer. HandleConsent calls back at once when the store
 * holds an accepted answer or the dialog cannot be built; otherwise it shows the dialog and calls
 * back when accept is pressed. The fixture supplies resources, settings and a store file, and
 * tests reach the dialog's parts by path, mostly tapping through the input queue so that sorting
 * and raycasts take part. Resources, sprites, fonts and settings are shared statics, so they are
 * set up before each test and reset after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/automation/SceneQuery.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/ConsentPopup.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "support/SourceDir.h"
#include "support/TemporaryFolder.h"
#include "tests/engine/ui/UiFixture.h"

using namespace stage;
using stage::testing::UiFixture;

namespace {

// Goes in front of the answer's key, which keeps the answers of different applications apart in a
// store.
constexpr const char* APP_ID = "com.example.cases";
constexpr const char* STORE = "https://store.example/app/cases";
constexpr const char* PRIVACY = "https://www.example.com/privacy";

}  // namespace

// The real dialog template and texts of the game, on the 1920 × 1080 reference screen, with a
// preference store in a temporary folder.
class ConsentPopupTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The three resets come before the new roots, so that nothing an earlier test loaded from
        // other roots is served here.
        Resources::Reset();
        SpriteLibrary::Reset();
        FontLibrary::Reset();
        // Two roots: the source tree and the resources the build generates.
        Resources::SetRoots({std::filesystem::path(stage::testing::SourceDir()) / "assets/resources",
                             std::filesystem::path(HOG_BINARY_DIR) / "generated/resources"});
        Settings::LoadText(std::string(R"({"storePageAddress": ")") + STORE + R"(", "privacyPolicyAddress": ")" +
                               PRIVACY + "\"}",
                           "test settings");
        // In this mode a pressed link leaves its address in the log under PLATFORM, where the
        // links test looks for it.
        Platform::SetHeadless(true);
        preferences = std::make_unique<PreferenceStore>(folder / "prefs.db");
    }
    void TearDown() override {
        // The world goes first, while the store and the libraries its objects may use are still
        // there.
        World::Clear();
        // Closes the store before the temporary folder that holds its file is removed with the
        // fixture.
        preferences.reset();
        Platform::SetHeadless(false);
        Settings::LoadText("{}", "no settings");
        FontLibrary::Reset();
        SpriteLibrary::Reset();
        Resources::Reset();
        UiFixture::TearDown();
    }

    ConsentPopup::Options Options(const std::string& language = "en") const {
        ConsentPopup::Options options;
        // A plain pointer: a popup made from these options must not use the store after the
        // fixture replaces or closes it.
        options.preferences = preferences.get();
        options.applicationId = APP_ID;
        options.language = language;
        return options;
    }
    static Object* Part(const ConsentPopup& popup, const char* path) {
        Object* dialog = popup.GetDialogObject();
        // Null when no dialog is up or it has no such part, so callers check before use.
        return dialog ? dialog->FindChild(path) : nullptr;
    }
    static std::string LabelOf(const ConsentPopup& popup, const char* path) {
        Object* o = Part(popup, path);
        const Text* text = o ? o->GetComponent<Text>() : nullptr;
        // Returns a marker with the path instead of failing, so a mismatch in the comparison tells
        // which label was missing.
        return text ? text->GetText() : "<no label at " + std::string(path) + ">";
    }
    // A tap through the input queue on the middle of the dialog's part.
    static void TapPart(const ConsentPopup& popup, const char* path) {
        Object* o = Part(popup, path);
        // A fatal assertion leaves just this helper: the test goes on without the tap and fails in
        // its later checks too.
        ASSERT_NE(o, nullptr) << path;
        const auto at = SceneQuery::TapPoint(*o);
        ASSERT_TRUE(at.has_value()) << path;
        Tap(*at);
    }

    // Declared before the store, so it is destroyed after it and the folder outlives the open
    // file.
    TemporaryFolder folder;
    std::unique_ptr<PreferenceStore> preferences;
};

TEST_F(ConsentPopupTest, TheDialogSpeaksTheAskedLanguageOrEnglish) {
    struct Case {
        const char* language;
        const char* title;
        const char* accept;
    };
    const Case cases[] = {
        {"en", "Before you play", "Accept"},
        {"fr", "Avant de jouer", "Accepter"},
        {"de", "Bevor du spielst", "Akzeptieren"},
        {"ru", "Перед началом игры", "Принять"},
        {"ja", "プレイする前に", "同意する"},
        {"zh", "开始游戏之前", "接受"},
        // A language the game does not have.
        {"nl", "Before you play", "Accept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ConsentPopup popup(Options(c.language));
        popup.HandleConsent([] {});
        ASSERT_TRUE(popup.IsShowing());
        EXPECT_EQ(LabelOf(popup, "Panel/Title"), c.title);
        EXPECT_EQ(LabelOf(popup, "Panel/ConsentAccept/Label"), c.accept);
        // Title and body must be two texts; one fallback string shown in both places would pass
        // the label checks for neither reason nor language.
        EXPECT_NE(LabelOf(popup, "Panel/Body"), LabelOf(popup, "Panel/Title"));
        // Taken away without an answer, so nothing is stored and the next language gets a dialog
        // instead of an immediate confirmation. The step lets the removal finish before the next
        // one is built.
        World::Destroy(popup.GetDialogObject());
        StepFrames(1);
    }
    // These two are not in the table above but are languages of the game, so they come back
    // unchanged; an unknown or empty one becomes "en".
    EXPECT_EQ(ConsentPopup::LanguageFor("pt"), "pt");
    EXPECT_EQ(ConsentPopup::LanguageFor("ko"), "ko");
    EXPECT_EQ(ConsentPopup::LanguageFor("nl"), "en");
    EXPECT_EQ(ConsentPopup::LanguageFor(""), "en");
}

TEST_F(ConsentPopupTest, AcceptConfirmsOnceKeepsTheAnswerAndTakesTheDialogAway) {
    ConsentPopup popup(Options());
    int confirmed = 0;
    popup.HandleConsent([&confirmed] { ++confirmed; });
    StepFrames(1);
    ASSERT_TRUE(popup.IsShowing());
    EXPECT_EQ(confirmed, 0);
    EXPECT_FALSE(popup.HasConsent());
    // Showing the dialog stores nothing: the key is absent, not present with a 0.
    EXPECT_FALSE(preferences->HasKey(popup.AnswerKey()));

    TapPart(popup, "Panel/ConsentAccept");
    // The callback has run by the time the tap returns, with no further frame.
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(popup.AnswerKey(), std::string(APP_ID) + "." + ConsentPopup::ANSWER_PREF);
    EXPECT_EQ(preferences->GetInt(popup.AnswerKey(), 0), 1);
    EXPECT_TRUE(popup.HasConsent());
    // The popup counts as closed at once, while its objects are looked for only after another
    // frame, when their removal is through.
    EXPECT_FALSE(popup.IsShowing());
    StepFrames(1);
    EXPECT_TRUE(SceneQuery::ByName("ConsentDialog", true).empty());
    // Nothing is left to press, and asking now answers at once.
    Tap({960, 540});
    EXPECT_EQ(confirmed, 1);
    // The same popup asked again finds the stored answer and calls back inside the call, taking
    // the count from 1 to 2.
    popup.HandleConsent([&confirmed] { ++confirmed; });
    EXPECT_EQ(confirmed, 2);
}

TEST_F(ConsentPopupTest, ALaterStartWithTheAnswerKeptConfirmsAtOnceWithoutADialog) {
    {
        // The block ends this popup before the store it points to is closed below.
        ConsentPopup first(Options());
        first.HandleConsent([] {});
        StepFrames(1);
        TapPart(first, "Panel/ConsentAccept");
    }
    StepFrames(1);
    // A new session of the game over the same store file.
    preferences.reset();
    // The old store was reset first because a plain assignment would build the new one while the
    // old still had the file open.
    preferences = std::make_unique<PreferenceStore>(folder / "prefs.db");
    // Another language than the first session: the key holds the application id and no language,
    // so the answer still counts.
    ConsentPopup again(Options("fr"));
    int confirmed = 0;
    again.HandleConsent([&confirmed] { ++confirmed; });
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(again.IsShowing());
    EXPECT_TRUE(SceneQuery::ByName("ConsentDialog", true).empty());

    // A stored value other than the accept does not count as one.
    preferences->SetInt(again.AnswerKey(), 0);
    // The count stays at 1 here, since this popup shows its dialog and waits for a press.
    ConsentPopup unsure(Options());
    unsure.HandleConsent([&confirmed] { ++confirmed; });
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(unsure.IsShowing());
}

TEST_F(ConsentPopupTest, TheDialogIsModalAndAboveEverythingElse) {
    // With a camera in the scene the dialog has no need of its own, which the backdrop check below
    // relies on.
    MakeCamera();
    // A scene button under the dialog, on a layer the content adds above the built-in ones.
    SortingLayers::Add("Toasts");
    Canvas* scene = MakeCanvas("Menu");
    scene->SetSortingLayerName("Toasts");
    scene->SetSortingOrder(30000);
    // Fills the whole reference screen, so a tap that slipped past the dialog anywhere would raise
    // played.
    UiImage* under = MakeImage("Play", scene->GetObject(), {1920, 1080});
    int played = 0;
    under->GetObject()->AddComponent<Button>()->AddListener([&played] { ++played; });

    ConsentPopup popup(Options());
    int confirmed = 0;
    popup.HandleConsent([&confirmed] { ++confirmed; });
    StepFrames(1);
    const Canvas* canvas = popup.GetDialogObject()->GetComponent<Canvas>();
    EXPECT_EQ(canvas->GetRenderMode(), Canvas::RenderMode::OVERLAY);
    // The dialog goes on the last sorting layer, and "Toasts" was added before the popup was
    // shown. Both canvases then share a layer, so the order decides, and the dialog's must exceed
    // 30000.
    EXPECT_EQ(canvas->GetSortingLayerName(), SortingLayers::Names().back());
    EXPECT_EQ(canvas->GetSortingLayerName(), "Toasts");
    EXPECT_GT(canvas->GetSortingOrder(), scene->GetSortingOrder());
    // The scene has its own camera: the dialog's backdrop stays off.
    EXPECT_FALSE(Part(popup, "BackdropCamera")->IsActiveInHierarchy());

    // Corners, the dimmed edge and the panel's empty middle: all caught by the dialog.
    for (Vec2 at : {Vec2{2, 2}, Vec2{1918, 1078}, Vec2{100, 540}, Vec2{960, 700}}) {
        // The raycast shows which canvas is in front at the point, and the tap after it shows that
        // nothing behind reacts. Neither closes the dialog nor counts as consent.
        const auto hits = UiRaycast::RaycastAll(at);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().canvas, canvas) << at.x << "," << at.y;
        Tap(at);
    }
    EXPECT_EQ(played, 0);
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(popup.IsShowing());
}

TEST_F(ConsentPopupTest, OverASceneWithoutACameraTheDialogBringsItsOwn) {
    ConsentPopup popup(Options());
    popup.HandleConsent([] {});
    ASSERT_TRUE(popup.IsShowing());
    const Object* backdrop = Part(popup, "BackdropCamera");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->IsActiveInHierarchy());
    // No camera was made in this test, so the dialog's own is switched on and becomes the main
    // one.
    EXPECT_EQ(Camera::Main(), backdrop->GetComponent<Camera>());
}

TEST_F(ConsentPopupTest, TheLinksOpenTheStoreAndPrivacyAddressesOfTheSettings) {
    ConsentPopup popup(Options());
    int confirmed = 0;
    popup.HandleConsent([&confirmed] { ++confirmed; });
    StepFrames(1);
    struct Case {
        const char* path;
        const char* address;
    };
    const Case cases[] = {{"Panel/TermsLink", STORE}, {"Panel/PrivacyLink", PRIVACY}};
    for (const Case& c : cases) {
        // A fresh capture for each link, so the address logged by the first cannot satisfy the
        // check of the second.
        LogCapture log;
        TapPart(popup, c.path);
        EXPECT_TRUE(log.Contains("PLATFORM", c.address)) << c.path;
    }
    // Reading the terms is not agreeing to them.
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(popup.IsShowing());

    // A build without a privacy address says so instead of opening nothing.
    Settings::LoadText(std::string(R"({"storePageAddress": ")") + STORE + "\"}", "test settings");
    // The settings changed while the dialog was already up, so this press also shows that the
    // address is read when the link is pressed, not when the dialog is built.
    LogCapture log;
    TapPart(popup, "Panel/PrivacyLink");
    EXPECT_TRUE(log.Contains("CONSENT", "privacyPolicyAddress"));
    // No PLATFORM entry at all: the press stopped before asking the platform to open anything.
    EXPECT_FALSE(log.Contains("PLATFORM"));
}

TEST_F(ConsentPopupTest, AskingAgainWhileTheDialogIsUpKeepsOneDialogAndTheNewestCallback) {
    ConsentPopup popup(Options());
    int first = 0;
    int second = 0;
    popup.HandleConsent([&first] { ++first; });
    Object* dialog = popup.GetDialogObject();
    // The second request replaces the waiting callback and leaves the dialog as it is, so after
    // accept first stays 0 and second becomes 1.
    popup.HandleConsent([&second] { ++second; });
    EXPECT_EQ(popup.GetDialogObject(), dialog);
    StepFrames(1);
    EXPECT_EQ(SceneQuery::ByName("ConsentDialog", false).size(), 1u);
    // A second press in the frame the dialog goes away in confirms nothing more.
    Button* accept = dialog->FindChild("Panel/ConsentAccept")->GetComponent<Button>();
    // Pressed directly with no frame between, so the second press reaches a button whose dialog is
    // already closing. The pointer still holds because the objects are removed later.
    accept->Press();
    accept->Press();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ConsentPopupTest, ADialogThatCannotBeBuiltLetsTheGameStartAndAsksAgainNextTime) {
    // A template whose root has no dialog, one without an accept button, and none at all.
    const std::filesystem::path broken = folder / "resources";
    std::filesystem::create_directories(broken / "Consent");
    std::ofstream(broken / "Consent/Plain.template.json")
        << R"({"name": "Plain", "components": [{"type": "Canvas"}]})";
    std::ofstream(broken / "Consent/NoWayOut.template.json")
        << R"({"name": "NoWayOut", "components": [{"type": "Canvas"}, {"type": "ConsentDialog"}]})";
    std::ofstream(broken / "Consent/Garbled.template.json") << R"({"name": "Garbled", "components": [{"type": )";
    // The broken folder becomes the sole root, so the real dialog cannot be found in place of
    // these, and "Consent/Nowhere" has no file behind it.
    Resources::SetRoots({broken});
    for (const char* path : {"Consent/Plain", "Consent/NoWayOut", "Consent/Garbled", "Consent/Nowhere"}) {
        SCOPED_TRACE(path);
        ConsentPopup::Options options = Options();
        // The path is relative to the root and leaves out the ".template.json" ending.
        options.dialogTemplate = path;
        ConsentPopup popup(options);
        LogCapture log;
        int confirmed = 0;
        popup.HandleConsent([&confirmed] { ++confirmed; });
        // A dialog that fails must not block the game, so the callback comes at once, as if
        // accepted.
        EXPECT_EQ(confirmed, 1);
        EXPECT_TRUE(log.Contains("CONSENT", "cannot show the consent dialog"));
        EXPECT_FALSE(popup.IsShowing());
        // Nothing is stored, though: the game starts this time, and the question comes again at
        // the next start.
        EXPECT_FALSE(popup.HasConsent());
        StepFrames(1);
        // Plain and NoWayOut parse and fail later, so this checks that no half-built dialog stays
        // in the world.
        EXPECT_TRUE(World::Roots().empty());
    }
}

TEST_F(ConsentPopupTest, WithoutTextsForItsLanguageTheDialogShowsItsAuthoredWords) {
    // The template alone, without the localized texts.
    const std::filesystem::path onlyTemplate = folder / "resources";
    std::filesystem::create_directories(onlyTemplate / "Consent");
    // Copied under the same relative path, so the popup finds it by its default template name.
    std::filesystem::copy_file(std::filesystem::path(stage::testing::SourceDir()) /
                                   "assets/resources/Consent/ConsentDialog.template.json",
                               onlyTemplate / "Consent/ConsentDialog.template.json");
    // The generated root stays, which leaves the localized texts as the part that is missing.
    Resources::SetRoots({onlyTemplate, std::filesystem::path(HOG_BINARY_DIR) / "generated/resources"});
    // "it" is a language of the game, unlike "nl" above: the log names it rather than "en", so the
    // request was kept and its texts were looked for.
    ConsentPopup popup(Options("it"));
    LogCapture log;
    popup.HandleConsent([] {});
    ASSERT_TRUE(popup.IsShowing());
    EXPECT_TRUE(log.Contains("CONSENT", "no consent texts for \"it\""));
    // This word comes from the template itself, since no text replaced the label.
    EXPECT_EQ(LabelOf(popup, "Panel/ConsentAccept/Label"), "Accept");
}
