/*
 * Checks when a cutscene is picked, what it holds back while it runs and what follows when it
 * ends. A test lays out an episode with BuildEpisode, puts a cutscene under the scene root, and
 * then calls Start, which creates the controller and steps the first frames; a cutscene meant for
 * the opening has to be there before that call. Cutscenes are either HeldCutscene objects that the
 * test ends by hand, or real types built from JSON written to the resources folder. The started
 * flag and the after-cutscene action are static, so they outlive a scene and are reset around each
 * test. Captured log lines show steps that leave nothing to look at in the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/cutscenes/Cutscene.h"
#include "game/cutscenes/IlkaWakingUpCutscene.h"
#include "game/cutscenes/JacobCatchChoiceCutscene.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/story/Conversation.h"
#include "game/story/DialogSystemController.h"
#include "tests/game/episode/LiveEpisode.h"

namespace hog {
namespace {

// A cutscene that holds the scene until the test lets it go, counting its starts.
class HeldCutscene : public Cutscene {
public:
    // Fills in by hand the two fields a template would give. It has to come before Start, because
    // the episode looks for a matching opening cutscene while it starts.
    void Set(int episode, AppearingMoment moment) {
        _episodeNumber = episode;
        _appearingMoment = moment;
    }
    // Hands play back first and then signals the end. Tests that care about what the end leads to
    // call OnCutsceneEnd alone.
    void Release() {
        GivePlayBack();
        OnCutsceneEnd();
    }
    int starts = 0;

protected:
    // Does nothing but count, so the cutscene stays started for as long as the test wants; no
    // timer or conversation can end it.
    void StartCutscene() override { ++starts; }
};

// A running episode (six findable objects, a clue optional) whose chapter carries cutscenes
// built from templates written to the resources folder, as the chapter content carries them.
class CutsceneTest : public testing::LiveEpisode {
protected:
    // The base fixture comes first because the scene it makes is used by all the helpers here. The
    // static cutscene state is reset next, so a flag or action from an earlier test in the same
    // process cannot block taps or run here.
    void SetUp() override {
        LiveEpisode::SetUp();
        Cutscene::ResetStaticState();
        // The sink holds a pointer to this fixture, so it must be taken out again before the
        // fixture goes. Each line is kept as "tag: text", and the tests search it by substring.
        stage::Log::SetSink([this](std::string_view tag, std::string_view text) {
            log.push_back(std::string(tag) + ": " + std::string(text));
        });
    }
    void TearDown() override {
        // Removed before anything else, so lines logged during the rest of the teardown no longer
        // reach the vector in this fixture.
        stage::Log::SetSink(nullptr);
        Cutscene::ResetStaticState();
        LiveEpisode::TearDown();
    }

    // Places five objects in a row at y = 2, 2.5 apart: i = 0 is at x = -5 and i = 3 at -5 + 7.5 =
    // 2.5. The points below the row stay empty, which the miss taps rely on. With a clue there is
    // a sixth object at (5, -1).
    void BuildEpisode(int episode, bool withClue = false) {
        for (int i = 0; i < 5; ++i) {
            objects.push_back(Placement(Group(scene, "g" + std::to_string(i)), "Item" + std::to_string(i), 1, i,
                                        {-5.0f + 2.5f * float(i), 2, 0}));
        }
        std::string members = "\"Time\": 60, \"difficulty_1_wordsCount\": 5";
        if (withClue) {
            clue = Placement(scene.root, "Old Key", 1, 5, {5, -1, 0}, {}, true);
            scene.regions->Configure(scene.findables, {clue}, {});
            // The clue counts as a word, so the total goes from 5 to 6, and ClueId repeats the
            // name given to the placed object. Change the name in both places or neither.
            members = "\"Time\": 60, \"difficulty_1_wordsCount\": 6, \"ClueId\": \"Old Key\"";
        }
        WriteEpisode(1, episode, members);
    }

    // As the fixture's start, with the controller built from content so it holds the words
    // panel's interface object, which cutscenes hide and show.
    void Start(int chapter, int episode) {
        // Progress is stored before the controller exists, so the chapter and episode to play are
        // settled by the time it starts.
        ProgressManager::SetLastPlayedChapterNumber(chapter);
        ProgressManager::SetReachedEpisodeNumber(chapter, episode);
        stage::Object* panelObject = stage::Object::Create("WordsPanel");
        panel = panelObject->AddComponent<WordsPanelController>();
        std::vector<stage::Text*> slots;
        std::vector<stage::UiGraphic*> locks;
        // Four slots serve five or six words, so the panel cannot show them all at once. This is
        // why Findable reads the panel again on each call. The locks start disabled, which leaves
        // the slots free.
        for (int i = 0; i < 4; ++i) {
            stage::Object* slot = stage::Object::Create("Word " + std::to_string(i), panelObject);
            slots.push_back(slot->AddComponent<stage::Text>());
            locks.push_back(stage::Object::Create("Lock", slot)->AddComponent<stage::UiImage>());
            locks.back()->SetEnabled(false);
        }
        panel->SetSlots(slots, locks);
        timer = stage::Object::Create("Timer")->AddComponent<Timer>();
        const std::filesystem::path file = std::filesystem::path(_folder / "resources") / "Test" / "Controller.template.json";
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Instantiate reads it. "#ui" refers to the child by its id, which is
        // how the controller gets its panel object.
        std::ofstream(file) << R"({"id": "g", "name": "GameController",
            "components": [{"type": "GameController", "uiWordsPanel": "#ui"}],
            "children": [{"id": "ui", "name": "WordsPanelUi"}]})";
        stage::Object* controller = stage::Resources::Instantiate("Test/Controller");
        game = controller ? controller->GetComponent<GameController>() : nullptr;
        ASSERT_TRUE(game);
        // Gives the new components their first frames. Opening cutscenes start within these three,
        // so tests can check for them right after Start returns.
        StepFrames(3, FRAME);
    }

    // The template's object under the chapter, as the chapter content holds its cutscenes.
    stage::Object* AddCutscene(const std::string& name, const std::string& json) {
        // The file name carries the ".template.json" ending, while Instantiate is given the path
        // without it. Parenting to the scene root puts the cutscene where the lookup in scene
        // order finds it.
        const std::filesystem::path file = std::filesystem::path(_folder / "resources") / "Cutscenes" / (name + ".template.json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
        return stage::Resources::Instantiate("Cutscenes/" + name, scene.root);
    }

    // Writes the same conversation for English and French, so the outcome does not depend on which
    // of the two is in use.
    void WriteConversation(const std::string& id, const std::string& conversationId) {
        for (const char* language : {"en", "fr"}) {
            // The first character of the id is dropped to make a path relative to the language
            // folder. An empty id would make substr throw.
            const std::filesystem::path file = std::filesystem::path(_folder / "resources") / "languages" / language / (id.substr(1) + ".asset.json");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << R"({"type": "Conversation", "conversationId": ")" << conversationId
                                << R"(", "appearingMoment": "FROM_CUTSCENE", "order": ["nora"], "text": ["Line."]})";
        }
    }

    bool Logged(const std::string& line) const {
        for (const auto& l : log) {
            if (l.find(line) != std::string::npos) return true;
        }
        return false;
    }
    // Counts log lines rather than occurrences, so a line holding the text twice still adds one.
    // Tests use it where a step must happen exactly once.
    int CountLogged(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) n += l.find(line) != std::string::npos ? 1 : 0;
        return n;
    }

    // An object whose word is on the panel and free to find now.
    stage::Object* Findable() {
        // Returns the first generated object that is active, not yet found, and whose word stands
        // in an unlocked slot. The clue is passed over so that tests decide when it is found. Null
        // means that nothing can be found at this moment, which may also be because the matching
        // slots are locked.
        const auto words = PanelWords();
        for (const auto& ref : game->GetGeneratedObjects()) {
            auto* f = ref->GetComponent<FindableObject>();
            for (size_t slot = 0; slot < words.size(); ++slot) {
                if (ref.Get() != clue && !f->IsFounded() && ref->IsActiveSelf() && f->GetWord() == words[slot] &&
                    !game->IsSlotLocked(int(slot))) {
                    return ref.Get();
                }
            }
        }
        return nullptr;
    }

    // Finds every word but the clue's; with `clueToo`, the clue last.
    void FindEverything(bool clueToo) {
        // Eight rounds are a ceiling above the five ordinary words; the loop normally ends when
        // Findable returns null.
        for (int n = 0; n < 8; ++n) {
            stage::Object* o = Findable();
            if (!o) break;
            Tap(o->GetTransform().GetPosition().XY());
            // Findable ignores locked slots and would end the loop early, so the panel gets 2.2
            // seconds to move on after each find.
            Wait(2.2f);
        }
        if (clueToo && clue) {
            Wait(1.6f);
            Tap(clue->GetTransform().GetPosition().XY());
            Wait(2.5f);
        }
    }

    std::vector<std::string> log;
    std::vector<stage::Object*> objects;
    // Stays null unless BuildEpisode was asked for a clue. Findable then excludes nothing, and
    // FindEverything ignores clueToo.
    stage::Object* clue = nullptr;
};

TEST_F(CutsceneTest, TheFirstCutsceneInSceneOrderMatchingEpisodeAndMomentIsTaken) {
    auto add = [&](const std::string& name, int episode, AppearingMoment moment) {
        auto* c = stage::Object::Create(name, scene.root)->AddComponent<HeldCutscene>();
        c->Set(episode, moment);
        return c;
    };
    HeldCutscene* start1 = add("A", 1, AppearingMoment::EPISODE_START);
    HeldCutscene* end2 = add("B", 2, AppearingMoment::EPISODE_END);
    HeldCutscene* end2Later = add("C", 2, AppearingMoment::EPISODE_END);
    EXPECT_EQ(Cutscene::FindCutscene(1, AppearingMoment::EPISODE_START), start1);
    // Both B and C match here, and the one added first wins. The two null results below show that
    // episode and moment must both match.
    EXPECT_EQ(Cutscene::FindCutscene(2, AppearingMoment::EPISODE_END), end2);
    EXPECT_EQ(Cutscene::FindCutscene(1, AppearingMoment::EPISODE_END), nullptr);
    EXPECT_EQ(Cutscene::FindCutscene(2, AppearingMoment::BEFORE_CLUE_DIALOG), nullptr);
    // A hidden cutscene is not in the scene's list: the next one in order answers.
    end2->GetObject()->SetActive(false);
    EXPECT_EQ(Cutscene::FindCutscene(2, AppearingMoment::EPISODE_END), end2Later);
    // The moment handed in must be the configured one.
    start1->CheckCutsceneAvailability(AppearingMoment::EPISODE_END);
    EXPECT_EQ(start1->starts, 0);
    EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
    start1->CheckCutsceneAvailability(AppearingMoment::EPISODE_START);
    EXPECT_EQ(start1->starts, 1);
    EXPECT_TRUE(Cutscene::sIsCutsceneStarted);
}

TEST_F(CutsceneTest, AnOpeningCutsceneHoldsTheEpisodeAndIgnoresEveryTapUntilItGivesPlayBack) {
    BuildEpisode(1);
    auto* cutscene = stage::Object::Create("Opening", scene.root)->AddComponent<HeldCutscene>();
    cutscene->Set(1, AppearingMoment::EPISODE_START);
    // Another episode's opening is left alone.
    auto* other = stage::Object::Create("Other", scene.root)->AddComponent<HeldCutscene>();
    other->Set(2, AppearingMoment::EPISODE_START);
    Start(1, 1);
    ASSERT_EQ(cutscene->starts, 1);
    EXPECT_EQ(other->starts, 0);
    EXPECT_TRUE(Cutscene::sIsCutsceneStarted);
    EXPECT_FALSE(game->IsWordPanelVisible());
    EXPECT_FALSE(timer->GetTimerRunningState());
    EXPECT_TRUE(CameraMovement::Instance->IsBlocked());

    // Taps on an object and on empty scenery do nothing: no find, no miss penalty.
    const float before = timer->GetTimeRemaining();
    // The words are already dealt although the panel is hidden, so a target can be chosen during
    // the cutscene.
    stage::Object* target = Findable();
    ASSERT_TRUE(target);
    Tap(target->GetTransform().GetPosition().XY());
    for (int i = 0; i < 3; ++i) Tap({0, -2});
    Wait(0.5f);
    EXPECT_EQ(game->GetFoundedWordsCount(), 0);
    EXPECT_FALSE(target->GetComponent<FindableObject>()->IsFounded());
    // An unchanged time after half a second of frames proves two things at once: the timer stands
    // still, and the three taps at (0, -2) cost no penalty.
    EXPECT_FLOAT_EQ(timer->GetTimeRemaining(), before);

    // Play back: the panel, the timer, the camera, and taps count again.
    cutscene->Release();
    Wait(0.2f);
    EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
    EXPECT_TRUE(game->IsWordPanelVisible());
    EXPECT_TRUE(timer->GetTimerRunningState());
    EXPECT_FALSE(CameraMovement::Instance->IsBlocked());
    // The same object at the same spot is found now, so the earlier tap failed because of the
    // cutscene and not because it missed.
    Tap(target->GetTransform().GetPosition().XY());
    EXPECT_EQ(game->GetFoundedWordsCount(), 1);
}

TEST_F(CutsceneTest, TheCompletionActionRunsOnceAtTheEndAndIsCleared) {
    auto* cutscene = stage::Object::Create("Any", scene.root)->AddComponent<HeldCutscene>();
    // The episode number does not matter here, since the test calls OnCutsceneStart directly and
    // no episode is running.
    cutscene->Set(0, AppearingMoment::BEFORE_CLUE_DIALOG);
    int runs = 0;
    Cutscene::SetActionAfterCutscene([&] { ++runs; });
    cutscene->OnCutsceneStart();
    EXPECT_EQ(runs, 0);
    cutscene->OnCutsceneEnd();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Cutscene::HasActionAfterCutscene());
    cutscene->OnCutsceneEnd();
    EXPECT_EQ(runs, 1);
    // An action that sets the next one keeps it for the next end.
    Cutscene::SetActionAfterCutscene([&] {
        ++runs;
        // The action has to be taken out before it runs; clearing it afterwards would also wipe
        // the one set here. The count goes from 1 to 2 at the first end, and the kept action makes
        // it 12 at the next.
        Cutscene::SetActionAfterCutscene([&] { runs += 10; });
    });
    cutscene->OnCutsceneEnd();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(Cutscene::HasActionAfterCutscene());
    cutscene->OnCutsceneEnd();
    EXPECT_EQ(runs, 12);
}

TEST_F(CutsceneTest, AnEpisodeStartClearsACutsceneLeftRunningAndItsStaleAction) {
    // The last episode was left from its pause dialog in the middle of a cutscene.
    Cutscene::sIsCutsceneStarted = true;
    bool stale = false;
    Cutscene::SetActionAfterCutscene([&] { stale = true; });
    BuildEpisode(1);
    Start(1, 1);
    EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
    EXPECT_FALSE(Cutscene::HasActionAfterCutscene());
    stage::Object* target = Findable();
    ASSERT_TRUE(target);
    Tap(target->GetTransform().GetPosition().XY());
    // A flag left set would make the episode ignore taps, so this find shows that the clearing
    // really took effect.
    EXPECT_EQ(game->GetFoundedWordsCount(), 1);
    // A later cutscene's end does not run the old action.
    auto* later = stage::Object::Create("Later", scene.root)->AddComponent<HeldCutscene>();
    later->OnCutsceneStart();
    later->Release();
    EXPECT_FALSE(stale);
}

TEST_F(CutsceneTest, AnAppearanceAtTheStartGivesPlayBackWhenItsConversationEnds) {
    {
        BuildEpisode(1);
        stage::Object* root = AddCutscene("Appear", R"({"id": "r", "name": "Appear",
            "components": [{"type": "AnnaAppearCutscene", "_episodeNumber": 1, "_appearingMoment": "EPISODE_START", "_Anna": "#a"}],
            "children": [{"id": "a", "name": "Ada", "active": false}]})");
        ASSERT_TRUE(root);
        Start(1, 1);
        Wait(0.2f);
        EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
        EXPECT_FALSE(root->GetChild(0)->IsActiveSelf()) << "the character leaves again";
        EXPECT_TRUE(game->IsWordPanelVisible());
        EXPECT_TRUE(timer->GetTimerRunningState());
        // By now the character is hidden and the flag is down, just as if no cutscene had run. The
        // log line is what tells the two apart.
        EXPECT_TRUE(Logged("Appear starts"));
    }
}

TEST_F(CutsceneTest, ABeforeClueCutsceneOpensTheClueDialogWhenItEnds) {
    BuildEpisode(4, true);
    auto* cutscene = stage::Object::Create("BeforeClue", scene.root)->AddComponent<HeldCutscene>();
    cutscene->Set(4, AppearingMoment::BEFORE_CLUE_DIALOG);
    Start(1, 4);
    FindEverything(true);
    ASSERT_EQ(game->GetFoundedWordsCount(), 6) << "the clue was found last";
    EXPECT_EQ(cutscene->starts, 1);
    EXPECT_TRUE(Cutscene::sIsCutsceneStarted);
    EXPECT_FALSE(game->IsWordPanelVisible());
    // The clue dialog waits for the cutscene (this scene has no dialog manager: the line says so).
    EXPECT_FALSE(Logged("the clue dialog is not shown"));
    EXPECT_FALSE(Logged("episode completed"));
    cutscene->OnCutsceneEnd();
    Wait(0.2f);
    // Once each: the end of the cutscene leads through the clue dialog step to completion, and
    // neither step is repeated.
    EXPECT_EQ(CountLogged("the clue dialog is not shown"), 1);
    EXPECT_EQ(CountLogged("episode completed"), 1);
}

TEST_F(CutsceneTest, AnEndCutsceneTakesTheEndAndShowsTheVictoryOnceItsScriptIsDone) {
    BuildEpisode(4);
    stage::Object* root = AddCutscene("Gather", R"({"id": "r", "name": "Gather",
        "components": [{"type": "AnnaEdwardConstableAppearCutscene", "_episodeNumber": 4, "_appearingMoment": "EPISODE_END",
                        "_Anna": "#a", "_Edward": "#e", "_Richardson": "#c"}],
        "children": [{"id": "a", "name": "Ada", "active": false}, {"id": "e", "name": "Bram", "active": false},
                     {"id": "c", "name": "Pike", "active": false}]})");
    ASSERT_TRUE(root);
    Start(1, 4);
    EXPECT_FALSE(Logged("Gather starts")) << "not at the start of the episode";
    // There is no clue in this build, so the fifth word completes the episode and brings on the
    // end cutscene.
    FindEverything(false);
    EXPECT_TRUE(game->GetGameStatus());
    EXPECT_TRUE(Logged("Gather starts"));
    // Unlike the appearance at an episode's start, this one leaves its characters in the scene
    // when it is over.
    for (size_t i = 0; i < root->GetChildCount(); ++i) EXPECT_TRUE(root->GetChild(i)->IsActiveSelf()) << root->GetChild(i)->GetName();
    EXPECT_EQ(CountLogged("episode completed"), 1);
    EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
}

TEST_F(CutsceneTest, TheWakingUpSceneIsStagedOnceAndAReplayStartsPlayAtOnce) {
    BuildEpisode(0);
    const std::string json = R"({"id": "r", "name": "Waking",
        "components": [{"type": "IlkaWakingUpCutscene", "_episodeNumber": 0, "_appearingMoment": "EPISODE_START",
                        "_IlkaIsWakingUpAnim": "#w", "_Scarface": "#s", "_closedDoor": "#d"}],
        "children": [{"id": "w", "name": "Eyes", "active": false}, {"id": "s", "name": "Guard", "active": false},
                     {"id": "d", "name": "Door", "active": false}]})";
    stage::Object* root = AddCutscene("Waking", json);
    ASSERT_TRUE(root);
    stage::Object* guard = root->GetChild(1);
    stage::Object* door = root->GetChild(2);
    Start(1, 0);
    EXPECT_TRUE(Cutscene::sIsCutsceneStarted);
    EXPECT_TRUE(guard->IsActiveSelf());
    EXPECT_FALSE(door->IsActiveSelf());
    EXPECT_FALSE(game->IsWordPanelVisible());
    // Checks both sides of the waking time: still running one second before it is up, and over 0.2
    // seconds after it (-1 + 1.2).
    Wait(IlkaWakingUpCutscene::WAKING_SECONDS - 1);
    EXPECT_TRUE(Cutscene::sIsCutsceneStarted) << "still waking up";
    Wait(1.2f);
    EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
    EXPECT_FALSE(guard->IsActiveSelf());
    EXPECT_TRUE(door->IsActiveSelf());
    EXPECT_TRUE(game->IsWordPanelVisible());
    // This stored mark is what makes the second run below a replay, so the store must not be wiped
    // between the two.
    EXPECT_TRUE(GamePreferences::Has(PrefKeys::BASEMENT_WAKINGG_UP_CUTSCENE_IS_PASSED));

    // The replay: the door is shut and play starts in the first frames.
    stage::World::Destroy(game->GetObject());
    stage::World::Destroy(timer->GetObject());
    stage::World::Destroy(panel->GetObject());
    stage::World::Destroy(root);
    // Start makes a new controller, timer and panel, and the template is added again. The old ones
    // get some frames to go away first, so that two sets do not live side by side.
    Wait(0.1f);
    root = AddCutscene("Waking", json);
    // The earlier pointers belong to the destroyed root, so both children are fetched again.
    guard = root->GetChild(1);
    door = root->GetChild(2);
    Start(1, 0);
    EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
    EXPECT_FALSE(guard->IsActiveSelf());
    EXPECT_TRUE(door->IsActiveSelf());
    EXPECT_TRUE(game->IsWordPanelVisible());
    EXPECT_TRUE(timer->GetTimerRunningState());
}

TEST_F(CutsceneTest, TheLightsOffSceneIsSkippedOnceTheElectricalBoxWasSolved) {
    struct Case {
        bool solvedBefore;
        bool jacobShown;
        float secondsToPlay;  // until play is given back
    };
    // Unsolved: the flicker (0.8 s) and 4.5 s under the light circle; without the box in the scene
    // the lights come back by themselves.
    const Case cases[] = {{true, false, 0.2f}, {false, false, 5.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solvedBefore ? "solved before" : "first time");
        stage::FrameLoop::ResetForTests();
        // The set-up runs again inside the test so that the second case does not continue in the
        // first one's scene. Objects is cleared as well, because BuildEpisode appends to it.
        SetUp();
        Store().DeleteAll();
        // Written straight to the store after the wipe, under the key that GamePreferences::Has
        // reads at the end of the loop. Wiping later would turn this case into a first visit.
        if (c.solvedBefore) Store().SetInt(PrefKeys::Global(PrefKeys::SURGERY_MINIGAME_IS_PASSED.name), 1);
        objects.clear();
        BuildEpisode(2);
        stage::Object* root = AddCutscene("LightsOff", R"({"id": "r", "name": "LightsOff",
            "components": [{"type": "JacobLightsOffCutscene", "_episodeNumber": 2, "_appearingMoment": "EPISODE_START",
                            "_lightsOffAnim": "#l", "_lightCircle": "#c", "_Jacob": "#j", "_darkImage": "#d"}],
            "children": [{"id": "l", "name": "LightsOffAnim"}, {"id": "c", "name": "LightCircle"},
                         {"id": "j", "name": "Silas"},
                         {"id": "d", "name": "Dark", "components": [{"type": "SpriteRenderer", "color": "#000000B3"}]}]})");
        ASSERT_TRUE(root);
        stage::Object* jacob = root->GetChild(2);
        Start(1, 2);
        if (!c.solvedBefore) {
            EXPECT_TRUE(Cutscene::sIsCutsceneStarted);
            Wait(1.0f);
            const auto* dark = root->GetChild(3)->GetComponent<stage::SpriteRenderer>();
            // The template's colour ends in B3, an alpha of 179/255 or about 0.7, so full opacity
            // can only come from the cutscene.
            EXPECT_FLOAT_EQ(dark->GetColor().a, 1.0f) << "after the flicker the room is black";
            EXPECT_TRUE(root->GetChild(1)->IsActiveSelf()) << "the light circle shows the box";
        }
        // In the first-time case 1.0 second has already passed, so the check comes at 6.8 seconds.
        // Flicker and light circle take 0.8 + 4.5 = 5.3, which leaves 1.5 for the lights to
        // return.
        Wait(c.secondsToPlay);
        EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
        EXPECT_EQ(jacob->IsActiveSelf(), c.jacobShown);
        EXPECT_TRUE(game->IsWordPanelVisible());
        EXPECT_TRUE(timer->GetTimerRunningState());
        // Without the puzzle the box is not marked solved.
        EXPECT_EQ(GamePreferences::Has(PrefKeys::SURGERY_MINIGAME_IS_PASSED), c.solvedBefore);
    }
}

TEST_F(CutsceneTest, TheChoiceStoresTheVersionPressedAndTellsItsBranch) {
    WriteConversation(JacobCatchChoiceCutscene::LET_HIM_GO, "let_him_go");
    WriteConversation(JacobCatchChoiceCutscene::CATCH_HIM, "catch_him");
    auto* story = stage::Object::Create("Story")->AddComponent<DialogSystemController>();
    // Gives the dialog controller a frame to start before a choice asks it for a conversation.
    stage::FrameLoop::Step(FRAME);
    BuildEpisode(4);
    stage::Object* root = AddCutscene("Choice", R"({"id": "r", "name": "Choice",
        "components": [{"type": "JacobCatchChoiceCutscene", "_episodeNumber": 4, "_appearingMoment": "EPISODE_END"}]})");
    ASSERT_TRUE(root);
    auto* choice = root->GetComponent<JacobCatchChoiceCutscene>();
    struct Case {
        int pressed;
        int stored;
        const char* branch;
    };
    // Version 7 is neither of the two choices and is treated as the first: it stores 1 and tells
    // let_him_go. It comes after the case that stored 2, so the 1 must have been written anew.
    const Case cases[] = {{1, 1, "let_him_go"}, {2, 2, "catch_him"}, {7, 1, "let_him_go"}};
    for (const Case& c : cases) {
        choice->OnCutsceneStart();
        choice->UserChoosedVersion(c.pressed);
        // The default of 0 is not an expected value in any case, so a choice that was never stored
        // fails here.
        EXPECT_EQ(Store().GetInt(PrefKeys::Choice(JacobCatchChoiceCutscene::CHOICE_PREFIX), 0), c.stored) << c.pressed;
        ASSERT_TRUE(story->GetCurrConversation());
        EXPECT_EQ(story->GetCurrConversation()->GetConversationId(), c.branch) << c.pressed;
        EXPECT_FALSE(Cutscene::sIsCutsceneStarted) << "the branch's end ends the cutscene";
    }
    // Reads the last case back through the story's own accessor, which shows that the cutscene and
    // the dialogs agree on the key.
    EXPECT_EQ(DialogSystemController::GetChoice(JacobCatchChoiceCutscene::CHOICE_PREFIX), 1);
}

}  // namespace
}  // namespace hog
