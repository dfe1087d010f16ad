#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "game/economy/CurrenciesController.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/FindableObject.h"
#include "game/episode/GameController.h"
#include "game/episode/HintsManager.h"
#include "game/episode/Timer.h"
#include "game/story/DialogSystemController.h"
#include "game/support/BootedGame.h"
#include "game/tutorials/ClickableArea.h"
#include "game/tutorials/TutorialDialogsController.h"
#include "game/tutorials/TutorialManager.h"

namespace hog::testing {

// The real game, headless, as a new player meets its tutorial: the letter, the guided words,
// the zoom lesson and the idle hand in the first episode, the magnifier lesson in the second,
// and chapter 1's timer and hourglass lessons.
class GameplayTutorialTest : public BootedGame {
protected:
    static constexpr const char* BUBBLE = "TutorialCanvas/TutorialDialog";

    // A fresh store (a new player unless progress is written first), up to the episode it opens.
    bool BootIntoEpisode(int width = 1280, int height = 720) {
        stage::Backend::Stop();
        stage::FrameLoop::ResetForTests();
        UseGameResources();
        setenv("LANGUAGE", "en", 1);
        if (!stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, width, height})) return false;
        if (!stage::SceneManager::LoadScene("Consent")) return false;
        // A returning player lands on the packages screen and plays on from there.
        stage::FrameLoop::RunUntil(
            [] {
                const std::string scene = stage::SceneManager::CurrentSceneName();
                return scene == LevelLoaderManager::GAMEPLAY_SCENE_NAME || scene == LevelLoaderManager::PACKAGES_SCENE_NAME;
            },
            900, FRAME);
        if (stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME) {
            LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, ProgressManager::GetLastPlayedChapterNumber());
        }
        return stage::FrameLoop::RunUntil(
            [] {
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::GAMEPLAY_SCENE_NAME &&
                       GameController::sInstantiated && GameController::Instance &&
                       !GameController::Instance->GetWords().empty() &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            900, FRAME);
    }
    // A returning player at this episode of part one (earlier chapters done).
    static void StoreProgress(int chapter, int episode) {
        const auto part1 = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
        ProgressManager::SetReachedChapterNumber(std::max(chapter, 1) + 1, part1.get());
        for (int c = 0; c < chapter; ++c) ProgressManager::SetReachedEpisodeNumber(c, c == 0 ? 2 : 8, part1.get());
        ProgressManager::SetReachedEpisodeNumber(chapter, episode, part1.get());
        ProgressManager::SetLastPlayedChapterNumber(chapter);
    }

    static TutorialManager* Manager() { return stage::World::FindObjectOfType<TutorialManager>(); }
    static TutorialDialogsController* Lessons() { return stage::World::FindObjectOfType<TutorialDialogsController>(); }
    static ClickableArea* Letter() { return stage::World::FindObjectOfType<ClickableArea>(); }
    static stage::Object* LetterObject() { return stage::World::FindByPath("Chapter_0/Letter", true); }
    static void TapLetter() { TapWorld(LetterObject()->GetTransform().GetPosition()); }
    static void Advance(float seconds) { stage::FrameLoop::Advance(seconds, FRAME); }
    static bool IsFound(stage::Object* o) { return o->GetComponent<FindableObject>()->IsFounded(); }
    static void TapObject(stage::Object* o) { TapWorld(o->GetComponent<stage::Collider2D>()->GetBounds().Center()); }

    // The letter read and skipped, the opening conversation pressed through.
    void PastTheLetter() {
        TapLetter();
        Advance(3.5f);
        TapLetter();
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows; }, 300, FRAME));
        PressThroughConversation();
        ASSERT_TRUE(Shown(BUBBLE)) << "the first guided step";
    }
    // Past the letter and the first step: the hand shows the first guided object.
    void GuidingTheFirstWord() {
        PastTheLetter();
        TapElement(BUBBLE);
        Advance(0.2f);
    }
    // Both guided words found: the zoom lesson is on.
    void PastTheGuidedWords() {
        GuidingTheFirstWord();
        for (int i = 0; i < 2; ++i) {
            TapObject(Manager()->GetHandTarget());
            Advance(2.5f);
        }
    }
    // Presses through the conversation on screen, and only that.
    static void PressConversationOnly() {
        for (int i = 0; i < 60 && DialogSystemController::isConversationShows; ++i) {
            const GraphicConversation* panel = DialogSystemController::Instance->GetGraphicConversation();
            if (!panel) break;
            TapWorld(panel->GetTransform().GetPosition());
        }
        stage::FrameLoop::RunUntil([] { return !DialogSystemController::isConversationShows; }, 120, FRAME);
    }
    // A two-finger spread through the input queue, as a touchscreen reports it.
    static void Pinch(float step = 20) {
        const stage::Vec2 centre{640, 360};
        stage::InputQueue::PushTouchDown(1, centre - stage::Vec2{60, 0});
        stage::InputQueue::PushTouchDown(2, centre + stage::Vec2{60, 0});
        stage::FrameLoop::Step(FRAME);
        for (int i = 1; i <= 5; ++i) {
            stage::InputQueue::PushTouchMove(1, centre - stage::Vec2{60.0f + step * float(i), 0});
            stage::InputQueue::PushTouchMove(2, centre + stage::Vec2{60.0f + step * float(i), 0});
            stage::FrameLoop::Step(FRAME);
        }
        stage::InputQueue::PushTouchUp(1, centre - stage::Vec2{60 + 5 * step, 0});
        stage::InputQueue::PushTouchUp(2, centre + stage::Vec2{60 + 5 * step, 0});
        stage::FrameLoop::Step(FRAME);
    }
};

TEST_F(GameplayTutorialTest, ANewPlayerStartsOnTheLetterWithoutTimerOrWords) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootIntoEpisode());
    EXPECT_TRUE(LetterObject()->IsActiveInHierarchy());
    EXPECT_FALSE(Shown("EpisodeCanvas/Timer"));
    EXPECT_FALSE(Shown("EpisodeCanvas/WordsPanel"));
    EXPECT_FALSE(DialogSystemController::isConversationShows) << "the letter comes before the conversation";
}

// The skip button fills from 1.7 s to 3.2 s after the letter opens: taps before do nothing but
// count, a tap after closes it, and the conversation follows the closing.
TEST_F(GameplayTutorialTest, TheLetterClosesOnATapOnlyOnceItsSkipButtonHasFilled) {
    struct Case {
        float secondTapAt;
        bool closes;
    };
    const Case cases[] = {{0.5f, false}, {2.5f, false}, {3.1f, false}, {3.4f, true}};
    for (const Case& c : cases) {
        stage::LogCapture quiet;
        Store().DeleteAll();
        ASSERT_TRUE(BootIntoEpisode());
        TapLetter();
        Advance(c.secondTapAt);
        TapLetter();
        EXPECT_EQ(Letter()->GetStep(), 2) << c.secondTapAt;
        EXPECT_EQ(Letter()->IsClosing(), c.closes) << c.secondTapAt;
        Advance(1.9f);
        EXPECT_EQ(DialogSystemController::isConversationShows, c.closes) << c.secondTapAt;
    }
}

TEST_F(GameplayTutorialTest, AnUntouchedLetterClosesByItselfAndTheConversationFollows) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootIntoEpisode());
    TapLetter();
    Advance(10.2f);
    EXPECT_FALSE(Letter()->IsClosing());
    Advance(0.3f);
    EXPECT_TRUE(Letter()->IsClosing());
    EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows; }, 150, FRAME));
}

// While the first step forbids touches nothing is found; then only the guided object is, in
// its turn; after the second guided word every object takes taps.
TEST_F(GameplayTutorialTest, OnlyTheGuidedObjectTakesATapUntilBothGuidedWordsAreFound) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootIntoEpisode());
    PastTheLetter();
    const std::vector<stage::Object*> objects = Manager()->GetEpisodeObjects();
    ASSERT_EQ(objects.size(), 6u);
    TapObject(objects[0]);
    EXPECT_FALSE(IsFound(objects[0])) << "the first step's bubble forbids touches";

    TapElement(BUBBLE);
    Advance(0.2f);
    EXPECT_EQ(Manager()->GetHandTarget(), objects[0]);
    EXPECT_EQ(Manager()->GetCurrWord(), objects[0]->GetComponent<FindableObject>()->GetWord());
    TapObject(objects[1]);
    EXPECT_FALSE(IsFound(objects[1])) << "out of turn";
    TapObject(objects[3]);
    EXPECT_FALSE(IsFound(objects[3])) << "not guided";
    TapObject(objects[0]);
    EXPECT_TRUE(IsFound(objects[0]));
    Advance(2.5f);
    EXPECT_EQ(Manager()->GetHandTarget(), objects[1]);
    TapObject(objects[3]);
    EXPECT_FALSE(IsFound(objects[3]));
    TapObject(objects[1]);
    EXPECT_TRUE(IsFound(objects[1]));
    Advance(2.5f);
    EXPECT_EQ(Manager()->GetCurrWordIndex(), -1);
    EXPECT_TRUE(Manager()->IsZoomTutorialStarted());
    ASSERT_TRUE(Lessons()->GetTutorialInfo());
    EXPECT_EQ(Lessons()->GetTutorialInfo()->GetType(), TutorialTypes::ZOOM_IN);
    // Any word on the panel now.
    for (stage::Object* o : {objects[2], objects[3]}) {
        TapObject(o);
        EXPECT_TRUE(IsFound(o)) << o->GetName();
    }
}

// The zoom lesson ends at the first pinch on a touchscreen, and at the first wheel turn on a
// desktop, and the hand comes straight back to the next word.
TEST_F(GameplayTutorialTest, TheFirstPinchOrWheelTurnEndsTheZoomLessonAndTheHandReturns) {
    for (const bool wheel : {false, true}) {
        stage::LogCapture quiet;
        Store().DeleteAll();
        ASSERT_TRUE(BootIntoEpisode());
        PastTheGuidedWords();
        ASSERT_TRUE(Shown("Chapter_0/ZoomHand"));
        EXPECT_EQ(Manager()->GetHandTarget(), nullptr);
        if (wheel) {
            stage::InputQueue::PushWheel(2);
            stage::FrameLoop::Step(FRAME);
        } else {
            Pinch();
        }
        EXPECT_FALSE(Shown("Chapter_0/ZoomHand")) << wheel;
        EXPECT_FALSE(Lessons()->IsTutorialShown()) << wheel;
        EXPECT_LT(stage::Camera::Main()->GetOrthographicSize(), CameraMovement::MAX_SIZE) << "it zoomed in";
        EXPECT_EQ(Manager()->GetHandTarget(), Manager()->GetEpisodeObjects()[2]) << wheel;
    }
}

// Without its opening conversation the letter still leads into the guided words.
TEST_F(GameplayTutorialTest, AMissingOpeningConversationStillStartsTheGuidedWords) {
    stage::LogCapture quiet;
    // The chapter's first episode as a content fault would leave it: no conversation named.
    const std::filesystem::path override = _folder / "override";
    const std::filesystem::path episode = override / "Part1/EpisodesInfo/Chapter_0_Episodes/Episode_0.asset.json";
    std::filesystem::create_directories(episode.parent_path());
    std::ifstream in(stage::testing::SourceDir() + "/assets/resources/Part1/EpisodesInfo/Chapter_0_Episodes/Episode_0.asset.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("\"Basement_Wakeup\"");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, std::string("\"Basement_Wakeup\"").size());
    std::ofstream(episode) << text;
    stage::Backend::Stop();
    stage::FrameLoop::ResetForTests();
    stage::Resources::Reset();
    stage::SpriteLibrary::Reset();
    stage::Resources::SetRoots({override.string(), stage::testing::SourceDir() + "/assets/resources",
                                std::string(HOG_BINARY_DIR) + "/generated/resources"});
    setenv("LANGUAGE", "en", 1);
    ASSERT_TRUE(stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, 1280, 720}));
    ASSERT_TRUE(stage::SceneManager::LoadScene("Consent"));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return GameController::sInstantiated && LetterObject(); }, 900, FRAME));
    Advance(1);
    TapLetter();
    Advance(3.5f);
    TapLetter();
    Advance(2.0f);
    EXPECT_FALSE(DialogSystemController::isConversationShows);
    EXPECT_TRUE(Shown("EpisodeCanvas/WordsPanel"));
    EXPECT_EQ(Manager()->GetCurrWordIndex(), 0);
    EXPECT_TRUE(Shown(BUBBLE));
}

// A lesson belongs to its episode: once the store says the episode is behind the player, a new
// start of the game does not show it again.
TEST_F(GameplayTutorialTest, ALessonPlayedIsNotShownAgainAfterARestart) {
    struct Case {
        int chapter, episode;
        bool letter;
        bool dialog;
    };
    const Case cases[] = {{0, 0, true, false}, {0, 1, false, true}, {1, 0, false, true}, {1, 1, false, false}};
    for (const Case& c : cases) {
        stage::LogCapture quiet;
        Store().DeleteAll();
        if (c.chapter || c.episode) StoreProgress(c.chapter, c.episode);
        ASSERT_TRUE(BootIntoEpisode());
        PressConversationOnly();
        const stage::Object* letter = LetterObject();
        EXPECT_EQ(letter && letter->IsActiveInHierarchy(), c.letter) << c.chapter << "/" << c.episode;
        const TutorialDialogsController* lessons = Lessons();
        EXPECT_EQ(lessons && lessons->IsTutorialShown(), c.dialog) << c.chapter << "/" << c.episode;
    }
}

}  // namespace hog::testing
