/*
 * Opens and closes dialogs through their manager and checks what this does to the rest of the
 * screen: the count of open dialogs, the game controls, the episode timer, the words panel, the
 * blurred backdrop and the sounds. The fixture builds a small scene with fakes that record calls,
 * each test adds the dialogs it needs, and the manager receives them through its registered
 * fields. A frame is stepped after this wiring and before the first request, so the manager starts
 * up with its configuration in place. Animations and delays are then followed by stepping fixed
 * frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/backend/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/IDialogsManager.h"
#include "game/flow/PrefKeys.h"
#include "game/menus/DialogsController.h"
#include "game/menus/IDialogSounds.h"
#include "game/menus/IEpisodeTimer.h"
#include "game/menus/IEpisodeWordsPanel.h"
#include "game/menus/IMarketHeader.h"
#include "game/support/GameFixture.h"

namespace hog {
namespace {

// The episode's timer, words panel and sounds as the dialog manager sees them.
class FakeEpisode : public stage::Component, public IEpisodeTimer, public IEpisodeWordsPanel, public IDialogSounds {
public:
    bool GetTimerRunningState() const override { return running; }
    void PauseTimer() override { running = false; }
    // Resumptions are counted because the running flag alone cannot tell a timer that was resumed
    // from one that was not touched.
    void ContinueTimer() override {
        running = true;
        ++continues;
    }
    bool IsWordPanelVisible() const override { return panelVisible; }
    // The argument reads the other way round from the flag: true hides the panel, false shows it.
    // Each call is counted, even one that leaves the panel as it was, so a redundant request shows
    // up in the tests.
    void HideBottomWordsPanel(bool active) override {
        panelVisible = !active;
        ++panelChanges;
    }
    void PlayTimeUpSound() override { sounds.push_back("time up"); }
    void PlayClueFoundSound() override { sounds.push_back("clue found"); }

    bool running = true;
    int continues = 0;
    bool panelVisible = true;
    int panelChanges = 0;
    std::vector<std::string> sounds;
};

// Notes which layout the market asked for, in order, so a test can check both the choice and that
// it was made once.
class RecordingMarketHeader : public stage::Component, public IMarketHeader {
public:
    void MarketOpenedFromGameplay() override { layouts.push_back("gameplay"); }
    void MarketOpenedFromPackages() override { layouts.push_back("packages"); }
    std::vector<std::string> layouts;
};

class DialogsControllerTest : public testing::GameFixture {
protected:
    static constexpr float FRAME = 0.02f;
    // Away from the origin, so that a body left at a default position or at the start of its slide
    // is noticed.
    static constexpr stage::Vec2 BODY_REST{0, 40};

    void SetUp() override {
        GameFixture::SetUp();
        stage::Screen::Reset();
        // A static setting, not one of this scene, so TearDown switches it back off.
        stage::Platform::SetHeadless(true);
        canvas = stage::Object::Create("Canvas");
        canvas->AddComponent<stage::Canvas>();
        canvas->AddComponent<stage::CanvasScaler>();
        blur = MakeImage("Blur", canvas);
        // Starts hidden so that the tests can see an opening dialog bring it up and the last
        // closing one take it away.
        blur->GetObject()->SetActive(false);
        controls = stage::Object::Create("Controls", canvas);
        hintButton = stage::Object::Create("Hint button", controls);
        pauseButton = stage::Object::Create("Pause button", controls);
        alreadyHidden = stage::Object::Create("Tool panel", controls);
        // Hidden before any dialog opens, yet listed for the manager with the two buttons. It
        // shows whether closing restores the earlier state or simply activates everything in the
        // list.
        alreadyHidden->SetActive(false);
        // Not handed to the manager by any field: it stands on an object of its own in the scene,
        // and the manager has to reach it from there.
        episode = stage::Object::Create("Episode")->AddComponent<FakeEpisode>();
    }
    void TearDown() override {
        stage::Platform::SetHeadless(false);
        GameFixture::TearDown();
    }

    static stage::UiImage* MakeImage(const std::string& name, stage::Object* parent) {
        stage::Object* o = stage::Object::Create(name, parent);
        o->AddComponent<stage::RectTransform>()->SetSizeDelta({200, 100});
        return o->AddComponent<stage::UiImage>();
    }
    // A hidden dialog: a dimmed background whose first child is the body.
    stage::Object* MakeDialog(const std::string& name) {
        stage::UiImage* background = MakeImage(name, canvas);
        // The unusual colour lets a test tell a fade that changes only the alpha from one that
        // overwrites the whole colour.
        background->SetColor({0.1f, 0.2f, 0.3f, 1});
        stage::UiImage* body = MakeImage(name + " body", background->GetObject());
        body->GetComponent<stage::RectTransform>()->SetAnchoredPosition(BODY_REST);
        // The group carries the body's alpha apart from the background's, so the two can fade at
        // different times.
        body->GetObject()->AddComponent<stage::CanvasGroup>();
        background->GetObject()->SetActive(false);
        // The background stands for the dialog as a whole. The helpers below reach the body with
        // GetChild(0), so it has to stay the first child.
        return background->GetObject();
    }
    // The manager with the dialogs named; every other dialog is absent from the scene.
    DialogsController* MakeManager(const std::vector<std::pair<std::string, stage::Object*>>& dialogs) {
        stage::Object* object = stage::Object::Create("Dialogs");
        auto* manager = object->AddComponent<DialogsController>();
        // The names are those of registered fields, not of scene objects. Further references can
        // still be set after this returns, as long as that happens before the first frame is
        // stepped.
        for (const auto& [field, dialog] : dialogs) Set(manager, field, dialog);
        SetRef(manager, "blurImage", blur);
        SetList(manager, "NeedToGoneWhenAnyDialogIsShows", {hintButton, pauseButton, alreadyHidden});
        return manager;
    }
    // Configuration goes in through the registered fields, as content sets it.
    static void* Field(DialogsController* manager, const std::string& name) {
        // Gives the untyped address of the field inside this manager. A misspelt or unregistered
        // name fails the test here and yields null, on which the setters write nothing.
        const stage::TypeInfo* type = stage::TypeRegistry::Find("DialogsController");
        const stage::FieldInfo* field = type ? type->FindField(name) : nullptr;
        EXPECT_NE(field, nullptr) << name;
        return field ? field->access(static_cast<stage::Component*>(manager)) : nullptr;
    }
    static void Set(DialogsController* manager, const std::string& name, stage::Object* object) {
        if (void* at = Field(manager, name)) *static_cast<stage::Ref<stage::Object>*>(at) = object;
    }
    template <class T>
    static void SetRef(DialogsController* manager, const std::string& name, T* component) {
        // The cast from void* is unchecked, so T has to be the type the field was declared with.
        // Passing a pointer to a base or derived component would pick another Ref type for the
        // same memory.
        if (void* at = Field(manager, name)) *static_cast<stage::Ref<T>*>(at) = component;
    }
    static void SetList(DialogsController* manager, const std::string& name, std::vector<stage::Object*> objects) {
        auto* list = static_cast<std::vector<stage::Ref<stage::Object>>*>(Field(manager, name));
        if (!list) return;
        // Replaces whatever the list held, so the manager hides just the objects given here.
        list->clear();
        for (stage::Object* o : objects) list->emplace_back(o);
    }

    // Rounded to whole frames: 0.25 s is 12.5 frames and becomes 13, so checks after a Run allow
    // for a small surplus of time.
    static void Run(double seconds) { StepFrames(static_cast<int>(seconds / FRAME + 0.5), FRAME); }
    static stage::Vec2 BodyPosition(stage::Object* dialog) {
        return dialog->GetChild(0)->GetComponent<stage::RectTransform>()->GetAnchoredPosition();
    }
    static float BodyAlpha(stage::Object* dialog) { return dialog->GetChild(0)->GetComponent<stage::CanvasGroup>()->GetAlpha(); }
    // Not the opposite of ControlsHidden: with one button shown and the other hidden, both return
    // false. A half-restored state therefore fails either check.
    bool ControlsShown() const { return hintButton->IsActiveSelf() && pauseButton->IsActiveSelf(); }
    bool ControlsHidden() const { return !hintButton->IsActiveSelf() && !pauseButton->IsActiveSelf(); }

    stage::Object* canvas = nullptr;
    stage::UiImage* blur = nullptr;
    stage::Object* controls = nullptr;
    stage::Object* hintButton = nullptr;
    stage::Object* pauseButton = nullptr;
    stage::Object* alreadyHidden = nullptr;
    FakeEpisode* episode = nullptr;
};

TEST_F(DialogsControllerTest, NestedDialogsCountBothAndShowTheControlsAgainOnlyWhenTheLastCloses) {
    stage::Object* hints = MakeDialog("Hints");
    stage::Object* market = MakeDialog("Market");
    // Sits on the market's body, not on its root, so the manager has to look below the dialog
    // object to find it.
    auto* header = market->GetChild(0)->AddComponent<RecordingMarketHeader>();
    DialogsController* dialogs = MakeManager({{"buyHintsDialog", hints}, {"marketDialog", market}});
    StepFrames(1, FRAME);

    dialogs->ShowBuyHintsDialog(true);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 1);
    EXPECT_TRUE(ControlsHidden());
    EXPECT_FALSE(episode->running);

    // The hint dialog sends the player on to the market.
    dialogs->ShowMarketDialog(true, true);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 2);
    EXPECT_EQ(header->layouts, std::vector<std::string>{"gameplay"});
    // Lets the entrance of both dialogs finish, so the closing below starts from a settled screen.
    Run(1);

    dialogs->ShowMarketDialog(false, true);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 1);
    EXPECT_FALSE(market->IsActiveSelf());
    EXPECT_TRUE(ControlsHidden()) << "the hint dialog is still up";
    EXPECT_FALSE(episode->running);
    EXPECT_TRUE(dialogs->GetThereIsAnOpenedDialog());

    dialogs->ShowBuyHintsDialog(false);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(alreadyHidden->IsActiveSelf()) << "what was hidden before stays hidden";
    EXPECT_TRUE(episode->running);
    // One resumption for two closings: the market closed first and left the timer paused, since
    // the hint dialog was still counted.
    EXPECT_EQ(episode->continues, 1);
    EXPECT_FALSE(dialogs->GetThereIsAnOpenedDialog());
    EXPECT_FALSE(blur->GetObject()->IsActiveSelf());

    // A second close of a dialog already closed undoes nothing further.
    dialogs->ShowBuyHintsDialog(false);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
    EXPECT_TRUE(ControlsShown());
}

// The state of the timer at the change from no dialog to one decides whether the last closing
// resumes it. Both cases are played through, first with the timer already held, then with it
// running.
TEST_F(DialogsControllerTest, ClosingTheLastDialogLeavesATimerHeldElsewhereHeld) {
    stage::Object* pause = MakeDialog("Pause");
    stage::Object* market = MakeDialog("Market");
    stage::Object* skip = MakeDialog("Skip");
    DialogsController* dialogs =
        MakeManager({{"pauseStateDialog", pause}, {"marketDialog", market}, {"skipMinigameDialog", skip}});
    StepFrames(1, FRAME);

    // A minigame holds the timer; its skip offer is not counted as a dialog.
    episode->running = false;
    dialogs->ShowSkipMinigameDialog(true);
    // The offer is on screen but the count stays 0, so the market opened next is the first counted
    // dialog and the one at which the timer's state matters.
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
    dialogs->ShowMarketDialog(true, true);
    dialogs->ShowPauseStateDialog(true);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 2);
    dialogs->ShowPauseStateDialog(false);
    dialogs->ShowMarketDialog(false, true);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
    EXPECT_FALSE(episode->running);
    // The flag alone would not show a resumption followed by another pause; the counter does.
    EXPECT_EQ(episode->continues, 0);

    // With the timer running at the first opening, the last closing lets it go on, even when
    // a later opening found it held already.
    episode->running = true;
    dialogs->ShowPauseStateDialog(true);
    dialogs->ShowMarketDialog(true, true);
    dialogs->ShowMarketDialog(false, true);
    // The market found the timer already paused by the pause dialog. Its closing brings the count
    // from 2 to 1, which is not yet the moment to resume.
    EXPECT_FALSE(episode->running);
    dialogs->ShowPauseStateDialog(false);
    EXPECT_TRUE(episode->running);
}

TEST_F(DialogsControllerTest, ASecondPauseRequestChangesNothing) {
    stage::Object* pause = MakeDialog("Pause");
    DialogsController* dialogs = MakeManager({{"pauseStateDialog", pause}});
    StepFrames(1, FRAME);

    dialogs->ShowPauseStateDialog(true);
    EXPECT_TRUE(dialogs->IsGamePaused());
    EXPECT_FALSE(episode->panelVisible);
    dialogs->ShowPauseStateDialog(true);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 1);
    // A second hiding would mean the repeated request was carried out again, at a time when the
    // panel is already hidden and its earlier state can no longer be read from it.
    EXPECT_EQ(episode->panelChanges, 1);

    dialogs->ShowPauseStateDialog(false);
    EXPECT_FALSE(dialogs->IsGamePaused());
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
    EXPECT_TRUE(episode->panelVisible);
    EXPECT_TRUE(ControlsShown());
    EXPECT_TRUE(episode->running);

    // A panel hidden before the pause stays hidden after it.
    episode->HideBottomWordsPanel(true);
    dialogs->ShowPauseStateDialog(true);
    dialogs->ShowPauseStateDialog(false);
    EXPECT_FALSE(episode->panelVisible);
}

TEST_F(DialogsControllerTest, DialogsTheSceneDoesNotHaveAreSkipped) {
    DialogsController* dialogs = MakeManager({});
    StepFrames(1, FRAME);
    EXPECT_EQ(stage::World::FindObjectOfType<IDialogsManager>(), dialogs) << "the scene flow finds it for its replay";
    // Opening and closing are both tried, and the checks run after each round. A missing dialog
    // must not be counted on opening, or the count would be 1 here with nothing on screen to
    // close.
    for (bool visible : {true, false}) {
        dialogs->ShowMarketDialog(visible, true);
        dialogs->ShowMarketDialogFromPackagesScreen(visible);
        dialogs->ShowBuyHintsDialog(visible);
        dialogs->ShowSettingsDialog(visible);
        dialogs->ShowRateDialog(visible);
        dialogs->ShowFollowUsDialog(visible);
        dialogs->ShowLevelCompletedDialog(visible);
        dialogs->ShowLevelFailedDialog(visible);
        dialogs->ShowClueFoundedDialog(visible, "Key", 1);
        dialogs->ShowPauseStateDialog(visible);
        dialogs->ShowSkipMinigameDialog(visible);
        dialogs->ShowSkipMinigameButton(visible);
        EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
        EXPECT_TRUE(episode->running);
        EXPECT_TRUE(ControlsShown());
    }
    dialogs->HideClueFoundedDialog();
    EXPECT_FALSE(dialogs->IsGamePaused());
    // The clue and failure dialogs play a sound when they open; without the dialog there must be
    // none.
    EXPECT_TRUE(episode->sounds.empty());
}

TEST_F(DialogsControllerTest, TheEntranceFadesTheBackgroundSlidesTheBodyUpAndRaisesTheBackdrop) {
    stage::Object* rate = MakeDialog("Rate");
    DialogsController* dialogs = MakeManager({{"rateDialog", rate}});
    StepFrames(1, FRAME);

    dialogs->ShowRateDialog(true);
    EXPECT_TRUE(rate->IsActiveSelf());
    EXPECT_TRUE(blur->GetObject()->IsActiveSelf());
    // Checked before any frame has run: the dialog is already active but fully transparent, so it
    // does not flash at full strength before the fade begins.
    EXPECT_FLOAT_EQ(rate->GetComponent<stage::UiImage>()->GetColor().a, 0);
    EXPECT_FLOAT_EQ(BodyAlpha(rate), 0);

    Run(0.2);
    // Ten frames at 1.1 per second give 0.22. The tolerance of 0.03 leaves room for one frame's
    // step of 0.022 either way.
    EXPECT_NEAR(rate->GetComponent<stage::UiImage>()->GetColor().a, 1.1f * 0.2f, 0.03f);
    EXPECT_NEAR(blur->GetColor().a, 0.5f, 0.06f);
    EXPECT_FLOAT_EQ(BodyAlpha(rate), 0) << "the body waits a quarter second";

    Run(0.25);  // 0.2 s into the slide
    // The slide starts at -10, which is 50 below the rest height of 40, and halfway it is at 15.
    // Run made 23 frames in all, 0.46 s, of which the first 0.25 s were the wait, hence the
    // tolerance.
    EXPECT_NEAR(BodyPosition(rate).y, -10 + 50 * 0.5f, 3);
    EXPECT_NEAR(BodyAlpha(rate), 0.5f, 0.06f);

    // Shown again mid-slide: counted once, and the body still comes to rest where it belongs.
    dialogs->ShowRateDialog(true);
    // The body is near 15 at the second request. If that were taken as its place of rest, the
    // position checks below would fail against 40.
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 1);
    Run(1);
    const stage::Color background = rate->GetComponent<stage::UiImage>()->GetColor();
    // The fade ends on the first step that reaches 0.8, not exactly on it. With steps of 0.022, 36
    // of them give 0.792 and 37 give 0.814, so the result is given as a range.
    EXPECT_GE(background.a, 0.8f);
    EXPECT_LT(background.a, 0.85f);
    EXPECT_FLOAT_EQ(background.r, 0.1f) << "the colour keeps its hue";
    EXPECT_FLOAT_EQ(BodyPosition(rate).x, BODY_REST.x);
    EXPECT_FLOAT_EQ(BodyPosition(rate).y, BODY_REST.y);
    EXPECT_FLOAT_EQ(BodyAlpha(rate), 1);
    EXPECT_FLOAT_EQ(blur->GetColor().a, 1);

    dialogs->ShowRateDialog(false);
    // Closing has no exit animation to wait for: the dialog and the backdrop are gone without a
    // frame being stepped.
    EXPECT_FALSE(rate->IsActiveSelf());
    EXPECT_FALSE(blur->GetObject()->IsActiveSelf());
    dialogs->ShowRateDialog(true);
    Run(1);
    // Opening again after a close must end at the same height, so offsets from earlier slides may
    // not add up.
    EXPECT_FLOAT_EQ(BodyPosition(rate).y, BODY_REST.y);
}

TEST_F(DialogsControllerTest, RateOpensTheStorePageAndFollowFallsBackToTheWebPageUnlessTheAppTookOver) {
    stage::Settings::OverrideString("storePageAddress", "https://store.example/app/com.test.cases");
    stage::Settings::OverrideString("socialAppLink", "https://social.example/app/maker");
    // The web address is not contained in the app link, so a search of the log for one cannot
    // match the other.
    stage::Settings::OverrideString("socialWebAddress", "https://social.example/maker");
    // No dialogs are needed: both requests go to the platform, and with the headless setting the
    // test reads them from the log.
    DialogsController* dialogs = MakeManager({});
    StepFrames(1, FRAME);

    {
        // Each block has a capture of its own, so an address opened in one block cannot satisfy or
        // spoil the checks of the next.
        stage::LogCapture log;
        dialogs->RateApp();
        EXPECT_TRUE(log.Contains("PLATFORM", "https://store.example/app/com.test.cases"));
    }
    {
        stage::LogCapture log;
        dialogs->FollowUs();
        EXPECT_TRUE(log.Contains("PLATFORM", "https://social.example/app/maker"));
        // Brackets the delay before the fallback: 45 frames bring it to 0.9 s with nothing opened,
        // and 10 more to 1.1 s, by which time the web page has been requested.
        Run(0.9);
        EXPECT_FALSE(log.Contains("PLATFORM", "https://social.example/maker"));
        Run(0.2);
        EXPECT_TRUE(log.Contains("PLATFORM", "https://social.example/maker")) << "no app took over";
    }
    {
        stage::LogCapture log;
        dialogs->FollowUs();
        // The pause is how the game learns that another app came to the front. It arrives after
        // the press and within the wait, which cancels the fallback; the 1.5 s stepped in all go
        // well past the delay.
        stage::World::BroadcastApplicationPause(true);
        Run(0.5);
        stage::World::BroadcastApplicationPause(false);
        Run(1);
        EXPECT_TRUE(log.Contains("PLATFORM", "https://social.example/app/maker"));
        EXPECT_FALSE(log.Contains("PLATFORM", "https://social.example/maker")) << "the social app opened";
    }
    {
        // A pause long before the press does not count as the app taking over.
        stage::World::BroadcastApplicationPause(true);
        stage::World::BroadcastApplicationPause(false);
        stage::LogCapture log;
        dialogs->FollowUs();
        Run(1.1);
        EXPECT_TRUE(log.Contains("PLATFORM", "https://social.example/maker"));
    }
}

TEST_F(DialogsControllerTest, TheClueDialogShowsTheCluesTextInThePlayersLanguageAndPlaysItsSound) {
    const std::filesystem::path root = _folder / "resources";
    // The description is pasted into the JSON as it stands, so it may not contain quotes or
    // backslashes.
    const auto write = [&](const std::string& language, const std::string& description) {
        const std::filesystem::path folder = root / "languages" / language / "Test/CluesInfo/Chapter_3";
        std::filesystem::create_directories(folder);
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete on disk before the dialog reads it. The clue is looked up by this file name,
        // not by the clueName inside, which differs on purpose of the check below.
        std::ofstream(folder / "Old Key.asset.json")
            << R"({"type": "ClueInfo", "clueName": "Key", "description": ")" << description << "\"}";
    };
    write("en", "A rusty key.");
    write("fr", "Une vieille clef.");
    stage::Resources::SetRoots({root});
    // The stored code is upper case while the folder is lower case, so on a case-sensitive file
    // system the lookup works only if the manager converts it.
    GamePreferences::Set(PrefKeys::LANGUAGE, "FR");
    MakePackagesController();

    stage::Object* clue = MakeDialog("Clue");
    DialogsController* dialogs = MakeManager({{"clueFoundedDialog", clue}});
    auto* description = stage::Object::Create("Clue text", clue->GetChild(0))->AddComponent<stage::Text>();
    // Both references point into the dialog built above and are set before the first frame, like
    // the rest of the configuration.
    SetRef(dialogs, "clueDescriptionText", description);
    SetRef(dialogs, "clueImage", clue->GetChild(0)->GetComponent<stage::UiImage>());
    StepFrames(1, FRAME);

    // The 3 selects the folder Chapter_3. English data exists as well, so the French text shows
    // that the language was respected and not merely that some file was found.
    dialogs->ShowClueFoundedDialog(true, "Old Key", 3);
    EXPECT_EQ(description->GetText(), "Une vieille clef.");
    EXPECT_EQ(episode->sounds, std::vector<std::string>{"clue found"});
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 1);
    dialogs->ShowClueFoundedDialog(false, "Old Key", 3);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 1) << "only the close button hides it";
    dialogs->HideClueFoundedDialog();
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
    EXPECT_FALSE(clue->IsActiveSelf());

    // A clue without data leaves an empty text and a diagnostic, never a crash.
    stage::LogCapture log;
    dialogs->ShowClueFoundedDialog(true, "Umbrella", 3);
    // The French text from the first opening was still in the component, so it has to be cleared
    // actively; otherwise the player would read about the wrong clue.
    EXPECT_EQ(description->GetText(), "");
    EXPECT_TRUE(log.Contains("DIALOGS", "Umbrella"));
}

TEST_F(DialogsControllerTest, TheFailureDialogSoundsTheTimeUpAndTheSkipOfferIsNotCounted) {
    stage::Object* failed = MakeDialog("Failed");
    stage::Object* skip = MakeDialog("Skip");
    stage::Object* disabledButton = stage::Object::Create("Skip disabled", skip->GetChild(0));
    stage::Object* activeButton = stage::Object::Create("Skip active", skip->GetChild(0));
    DialogsController* dialogs = MakeManager({{"levelFailedDialog", failed}, {"skipMinigameDialog", skip}});
    Set(dialogs, "disabledSkipMinigameButton", disabledButton);
    Set(dialogs, "activeSkipMinigameButton", activeButton);
    StepFrames(1, FRAME);

    dialogs->ShowLevelFailedDialog(true);
    EXPECT_EQ(episode->sounds, std::vector<std::string>{"time up"});
    dialogs->ShowLevelFailedDialog(false);
    EXPECT_FALSE(failed->IsActiveSelf());

    // Brings up the skip object with only the disabled button showing, a step before the offer
    // itself is opened.
    dialogs->ShowSkipMinigameButton(true);
    EXPECT_TRUE(skip->IsActiveSelf());
    EXPECT_TRUE(disabledButton->IsActiveSelf());
    EXPECT_FALSE(activeButton->IsActiveSelf());
    dialogs->ShowSkipMinigameDialog(true);
    Run(1);
    // Fetched while the offer is open and kept, so the same group can be checked again after the
    // closing.
    stage::CanvasGroup* body = skip->GetChild(0)->GetComponent<stage::CanvasGroup>();
    EXPECT_TRUE(skip->GetComponent<stage::UiImage>()->IsEnabled());
    EXPECT_TRUE(body->IsInteractable());
    EXPECT_FLOAT_EQ(body->GetAlpha(), 1);
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
    // Since the offer is not counted, it does not pause the episode either.
    EXPECT_TRUE(episode->running);

    dialogs->ShowSkipMinigameDialog(false);
    // The offer is closed piece by piece: the background image is disabled, the group made
    // transparent and unresponsive, and the body deactivated. The checks look at these parts
    // instead of the root's active flag, which the other dialogs use.
    EXPECT_FALSE(skip->GetComponent<stage::UiImage>()->IsEnabled());
    EXPECT_FALSE(body->IsInteractable());
    EXPECT_FLOAT_EQ(body->GetAlpha(), 0);
    EXPECT_FALSE(skip->GetChild(0)->IsActiveSelf());
    EXPECT_FALSE(blur->GetObject()->IsActiveSelf());
}

}  // namespace
}  // namespace hog
