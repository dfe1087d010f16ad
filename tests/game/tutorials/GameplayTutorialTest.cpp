#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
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
    bool BootIntoEpisode(int width = 1280, int height = 720, const char* systemLanguage = "en") {
        stage::Backend::Stop();
        stage::FrameLoop::ResetForTests();
        UseGameResources();
        setenv("LANGUAGE", systemLanguage, 1);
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
            LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, _chapter);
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
    void StoreProgress(int chapter, int episode) {
        _chapter = chapter;
        const auto part1 = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
        ProgressManager::SetReachedChapterNumber(std::max(chapter, 1) + 1, part1.get());
        for (int c = 0; c < chapter; ++c) ProgressManager::SetReachedEpisodeNumber(c, c == 0 ? 2 : 8, part1.get());
        ProgressManager::SetReachedEpisodeNumber(chapter, episode, part1.get());
    }
    int _chapter = 0;

    static std::string Lines(const stage::LogCapture& log) {
        std::string out = "scene " + stage::SceneManager::CurrentSceneName() + "\n";
        for (const auto& line : log.Lines()) out += line + "\n";
        return out;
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

namespace hog::testing {

// Chapter 1 opens with the timer lesson: the clock waits until the bubble is pressed.
TEST_F(GameplayTutorialTest, TheTimerLessonHoldsTheClockUntilItsBubbleIsPressed) {
    stage::LogCapture quiet;
    StoreProgress(1, 0);
    ASSERT_TRUE(BootIntoEpisode()) << Lines(quiet);
    PressConversationOnly();
    ASSERT_TRUE(Lessons()->IsTutorialShown());
    EXPECT_EQ(Lessons()->GetTutorialInfo()->GetType(), TutorialTypes::TIMER_TUT);
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    ASSERT_TRUE(timer);
    const int before = timer->GetRemainingTime();
    Advance(3);
    EXPECT_EQ(timer->GetRemainingTime(), before) << "held while the lesson shows";
    EXPECT_FALSE(Shown("EpisodeCanvas/WordsPanel"));
    TapElement(BUBBLE);
    EXPECT_FALSE(Lessons()->IsTutorialShown());
    EXPECT_TRUE(Shown("EpisodeCanvas/WordsPanel"));
    Advance(3);
    EXPECT_LT(timer->GetRemainingTime(), before);
}

}  // namespace hog::testing

namespace hog::testing {

// The second episode's magnifier lesson: only the magnifier counts until it is used, its first
// hint is free and points at the lesson's object; without magnifiers there is no lesson.
TEST_F(GameplayTutorialTest, TheMagnifierLessonsFirstHintIsFreeAndWithoutStockThereIsNoLesson) {
    for (const int stock : {4, 0}) {
        stage::LogCapture quiet;
        Store().DeleteAll();
        StoreProgress(0, 1);
        Store().SetInt(Global("lupe_hint_pref"), stock);
        ASSERT_TRUE(BootIntoEpisode()) << Lines(quiet);
        Advance(0.5f);
        ASSERT_EQ(CurrenciesController::Instance->GetLupeHintCount(), stock);
        EXPECT_FALSE(LetterObject() && LetterObject()->IsActiveInHierarchy()) << "no letter in the second episode";
        const std::vector<stage::Object*> objects = Manager()->GetEpisodeObjects();
        ASSERT_EQ(objects.size(), 6u);
        stage::Object* any = objects[0] == Manager()->GetHintWord() ? objects[1] : objects[0];
        if (stock == 0) {
            EXPECT_FALSE(Shown("EpisodeCanvas/LupeHand"));
            EXPECT_FALSE(Lessons()->IsTutorialShown()) << "no lesson without a magnifier";
            TapObject(any);
            EXPECT_TRUE(IsFound(any));
            continue;
        }
        EXPECT_TRUE(Shown("EpisodeCanvas/LupeHand"));
        EXPECT_TRUE(Lessons()->IsTutorialShown());
        TapObject(any);
        EXPECT_FALSE(IsFound(any)) << "only the magnifier counts";
        TapElement("EpisodeCanvas/LupeHintButton");
        EXPECT_EQ(CurrenciesController::Instance->GetLupeHintCount(), stock) << "the lesson's hint is free";
        EXPECT_FALSE(Shown("EpisodeCanvas/LupeHand"));
        EXPECT_FALSE(Lessons()->IsTutorialShown());
        EXPECT_EQ(HintsManager::Instance->GetLupeHintWord(),
                  Manager()->GetHintWord()->GetComponent<FindableObject>()->GetWord());
        Advance(1.5f);
        TapObject(any);
        EXPECT_TRUE(IsFound(any));
        // The next hint is paid as any other.
        Advance(2.5f);
        TapObject(Manager()->GetHintWord());
        Advance(2.5f);
        TapElement("EpisodeCanvas/LupeHintButton");
        EXPECT_EQ(CurrenciesController::Instance->GetLupeHintCount(), stock - 1);
    }
}

}  // namespace hog::testing

namespace hog::testing {

// After the third word the hand stays away for seven idle seconds, then shows the next word.
TEST_F(GameplayTutorialTest, TheIdleHandComesAfterSevenSecondsAndNotBefore) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootIntoEpisode());
    PastTheGuidedWords();
    Pinch();
    const std::vector<stage::Object*> objects = Manager()->GetEpisodeObjects();
    ASSERT_EQ(Manager()->GetHandTarget(), objects[2]);
    // Zoomed back out, the whole room in view again.
    Pinch(-10);
    Advance(0.5f);
    TapObject(objects[2]);
    ASSERT_TRUE(IsFound(objects[2])) << "the first tap after a pinch is a tap";
    EXPECT_EQ(Manager()->GetHandTarget(), nullptr);
    // The idle time counts from the end of the collection, about two seconds after the tap: the
    // hand is due some nine seconds after it.
    Advance(8.3f);
    EXPECT_EQ(Manager()->GetHandTarget(), nullptr) << "not before seven seconds";
    Advance(1.2f);
    EXPECT_EQ(Manager()->GetHandTarget(), objects[3]);
}

// The hourglass lesson gives one hourglass to a player without any and none to one who has
// some; the clock waits until the hourglass is used.
TEST_F(GameplayTutorialTest, TheHourglassLessonGivesAnHourglassOnlyToAPlayerWithoutOne) {
    for (const int stock : {0, 2}) {
        stage::LogCapture quiet;
        Store().DeleteAll();
        StoreProgress(1, 4);
        Store().SetInt(Global("time_hint_pref"), stock);
        ASSERT_TRUE(BootIntoEpisode()) << Lines(quiet);
        PressConversationOnly();
        ASSERT_TRUE(Lessons()->IsTutorialShown()) << stock;
        EXPECT_EQ(Lessons()->GetTutorialInfo()->GetType(), TutorialTypes::HOURGLASS_HINT_TUT);
        EXPECT_EQ(CurrenciesController::Instance->GetTimeHintCount(), stock == 0 ? 1 : stock);
        EXPECT_TRUE(Shown("EpisodeCanvas/HourglassHand"));
        Timer* timer = stage::World::FindObjectOfType<Timer>();
        const int held = timer->GetRemainingTime();
        Advance(2);
        EXPECT_EQ(timer->GetRemainingTime(), held);
        TapElement("EpisodeCanvas/HourglassHintButton");
        EXPECT_FALSE(Lessons()->IsTutorialShown());
        EXPECT_FALSE(Shown("EpisodeCanvas/HourglassHand"));
        EXPECT_EQ(CurrenciesController::Instance->GetTimeHintCount(), stock == 0 ? 0 : stock - 1);
        EXPECT_TRUE(timer->GetTimerRunningState());
        EXPECT_NEAR(timer->GetRemainingTime(), held + 20, 1);
    }
}

}  // namespace hog::testing

namespace hog::testing {

// Every lesson at a wide and a nearly square screen: its bubble lies wholly on the screen, and a
// picture of it is kept to be looked at.
TEST_F(GameplayTutorialTest, EveryLessonsBubbleLiesOnTheScreenAt16x9And4x3) {
    struct Size {
        int width, height;
        const char* name;
    };
    const auto bubbleOnScreen = [](const Size& size, const std::string& lesson) {
        const stage::Object* bubble = stage::World::FindByPath(BUBBLE, true);
        ASSERT_TRUE(bubble && bubble->IsActiveInHierarchy()) << lesson << " " << size.name;
        stage::Vec3 corners[4];
        bubble->GetComponent<stage::RectTransform>()->GetWorldCorners(corners);
        const stage::Camera* camera = stage::Camera::Main();
        const stage::Vec3 lo = camera->WorldToScreen(corners[0]), hi = camera->WorldToScreen(corners[2]);
        EXPECT_GE(lo.x, -0.5f) << lesson << " " << size.name;
        EXPECT_GE(lo.y, -0.5f) << lesson << " " << size.name;
        EXPECT_LE(hi.x, float(size.width) + 0.5f) << lesson << " " << size.name;
        EXPECT_LE(hi.y, float(size.height) + 0.5f) << lesson << " " << size.name;
        TakeShot("tutorial_" + lesson + "_" + size.name);
    };
    for (const Size& size : {Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}}) {
        stage::LogCapture quiet;
        Store().DeleteAll();
        ASSERT_TRUE(BootIntoEpisode(size.width, size.height));
        TakeShot(std::string("tutorial_letter_") + size.name);
        TapLetter();
        Advance(3.4f);
        TakeShot(std::string("tutorial_letter_open_") + size.name);
        TapLetter();
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows; }, 300, FRAME));
        PressConversationOnly();
        bubbleOnScreen(size, "find_from_list");
        TapElement(BUBBLE);
        Advance(0.8f);
        bubbleOnScreen(size, "guided_word");
        for (int i = 0; i < 2; ++i) {
            TapObject(Manager()->GetHandTarget());
            Advance(2.5f);
        }
        bubbleOnScreen(size, "zoom");

        Store().DeleteAll();
        StoreProgress(0, 1);
        ASSERT_TRUE(BootIntoEpisode(size.width, size.height));
        Advance(1);
        bubbleOnScreen(size, "magnifier");

        Store().DeleteAll();
        StoreProgress(1, 0);
        ASSERT_TRUE(BootIntoEpisode(size.width, size.height));
        PressConversationOnly();
        bubbleOnScreen(size, "timer");

        Store().DeleteAll();
        StoreProgress(1, 4);
        ASSERT_TRUE(BootIntoEpisode(size.width, size.height));
        PressConversationOnly();
        Advance(0.5f);
        bubbleOnScreen(size, "hourglass");
    }
}

}  // namespace hog::testing

namespace hog::testing {

// On a system in any of the ten languages the letter is written in that language and the guided
// steps speak it, and the player is led just the same.
TEST_F(GameplayTutorialTest, EveryLanguageGetsItsOwnLetterAndStepsAndIsLedTheSameWay) {
    const std::pair<const char*, const char*> systems[] = {
        {"en_GB.UTF-8", "en"}, {"de_DE.UTF-8", "de"}, {"es_ES.UTF-8", "es"}, {"fr_FR.UTF-8", "fr"},
        {"it_IT.UTF-8", "it"}, {"ja_JP.UTF-8", "ja"}, {"ko_KR.UTF-8", "ko"}, {"pt_BR.UTF-8", "pt"},
        {"ru_RU.UTF-8", "ru"}, {"zh_CN.UTF-8", "zh"}};
    for (const auto& [system, code] : systems) {
        stage::LogCapture quiet;
        Store().DeleteAll();
        // A Chinese system starts in English: this player chose Chinese in the settings.
        if (std::string(code) == "zh") Store().SetString(Global("LANGUAGE_PREF"), "ZH");
        ASSERT_TRUE(BootIntoEpisode(1280, 720, system)) << system;
        auto* figure = stage::World::FindByPath("Chapter_0/Letter/OpenLetter", true)->GetComponent<stage::SkeletonAnimation>();
        ASSERT_TRUE(figure && figure->GetPose()) << system;
        EXPECT_EQ(figure->GetPose()->GetSkin(), code) << system;
        PastTheLetter();
        const auto step = stage::Resources::Load<TutorialGameplayDialog>(std::string("languages/") + code +
                                                                          "/TutorialsInfo/Part_1/chapter_0_episode_0_0");
        ASSERT_TRUE(step) << code;
        EXPECT_EQ(TextAt(std::string(BUBBLE) + "/Text"), step->GetDialogText()) << code;
        TapElement(BUBBLE);
        Advance(0.2f);
        for (int i = 0; i < 2; ++i) {
            stage::Object* target = Manager()->GetHandTarget();
            ASSERT_TRUE(target) << code << " word " << i;
            TapObject(target);
            EXPECT_TRUE(IsFound(target)) << code << " word " << i;
            Advance(2.5f);
        }
        EXPECT_TRUE(Manager()->IsZoomTutorialStarted()) << code;
    }
}

}  // namespace hog::testing

namespace hog::testing {

// A new player without a single magnifier starts the first episode as if the hint were used:
// the guided words still point, but nothing waits for them.
TEST_F(GameplayTutorialTest, WithoutMagnifiersTheFirstEpisodeTakesAnyObject) {
    stage::LogCapture quiet;
    Store().SetInt(Global("lupe_hint_pref"), 0);
    ASSERT_TRUE(BootIntoEpisode());
    EXPECT_FALSE(Manager()->NeedToBlockOtherObjectsClick());
    GuidingTheFirstWord();
    const std::vector<stage::Object*> objects = Manager()->GetEpisodeObjects();
    EXPECT_EQ(Manager()->GetHandTarget(), objects[0]);
    TapObject(objects[3]);
    EXPECT_TRUE(IsFound(objects[3]));
}

// The pointing hand bobs 0.2 units down and back up, 0.7 s each way; the arrow over the words
// panel 20 units, half a second each way.
TEST_F(GameplayTutorialTest, TheHandAndTheArrowBobAtTheirOwnPace) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootIntoEpisode());
    PastTheLetter();
    stage::Object* arrow = stage::World::FindByPath("EpisodeCanvas/WordsTutorialArrow", true);
    ASSERT_TRUE(arrow && arrow->IsActiveInHierarchy()) << "the arrow shows the words panel";
    auto* rect = arrow->GetComponent<stage::RectTransform>();
    // Wherever the bob is now, it spans 20 units within a second.
    float lowest = 1e9f, highest = -1e9f;
    for (float t = 0; t < 1.0f; t += FRAME) {
        stage::FrameLoop::Step(FRAME);
        lowest = std::min(lowest, rect->GetAnchoredPosition().y);
        highest = std::max(highest, rect->GetAnchoredPosition().y);
    }
    EXPECT_NEAR(highest - lowest, 20, 1);

    TapElement(BUBBLE);
    EXPECT_FALSE(arrow->IsActiveInHierarchy()) << "the hand takes over";
    stage::Object* hand = stage::World::FindByPath("Chapter_0/TutorialHand", true);
    ASSERT_TRUE(hand && hand->IsActiveInHierarchy());
    const float top = hand->GetTransform().GetPosition().y;
    Advance(0.7f);
    EXPECT_NEAR(hand->GetTransform().GetPosition().y, top - 0.2f, 0.02f);
    Advance(0.7f);
    EXPECT_NEAR(hand->GetTransform().GetPosition().y, top, 0.02f);
}

}  // namespace hog::testing
