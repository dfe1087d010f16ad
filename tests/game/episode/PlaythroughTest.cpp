#include "PlaythroughFixture.h"

namespace hog {
namespace {

using testing::PlaythroughTest;

TEST_F(PlaythroughTest, ChapterOneEpisodeZeroPlaysFromTheFirstTapToTheEnd) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenChapterOne(1280, 720)) << Lines(quiet);
    GameController& game = *GameController::Instance;
    EXPECT_EQ(game.GetChapterNumber(), 1);
    EXPECT_EQ(game.GetEpisodeNumber(), 0);
    const auto words = game.GetGameModel()->GetEpisodeWords();
    ASSERT_EQ(words.size(), 9u);  // 1 + 3 + 5 by difficulty
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    ASSERT_TRUE(timer);
    // The chapter opens with its conversation: the timer and the words panel wait for it.
    ASSERT_TRUE(DialogSystemController::isConversationShows) << Lines(quiet);
    EXPECT_FALSE(timer->GetTimerRunningState());
    EXPECT_FALSE(game.IsWordPanelVisible());
    stage::FrameLoop::Advance(1, FRAME);
    EXPECT_FALSE(timer->GetTimerRunningState());
    const float heldTime = timer->GetTimeRemaining();
    // Five lines, each pressed once to complete it and once to go on.
    EXPECT_EQ(TapThroughConversation(), 10);
    // No time went by while the conversation showed; it runs again once the panel has gone.
    EXPECT_NEAR(timer->GetTimeRemaining(), heldTime, FRAME);
    EXPECT_TRUE(timer->GetTimerRunningState());
    EXPECT_TRUE(game.IsWordPanelVisible());
    // The camera settles over the fitted picture before the player looks.
    stage::FrameLoop::Advance(0.5, FRAME);
    stage::Backend::RequestScreenshot(Shot("episode_16x9_start"));
    stage::FrameLoop::Step(FRAME);

    // Blind taps first: three within a second cost ten seconds.
    const float before = timer->GetTimeRemaining();
    for (int i = 0; i < 3; ++i) TapWorld({0.05f, -2.6f, 0});
    EXPECT_NEAR(before - timer->GetTimeRemaining(), 10 + 6 * FRAME, 0.05f);

    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    ASSERT_TRUE(wallet);
    const int coinsBefore = wallet->GetCoinsCount();
    int remainingAtEnd = 0;
    int found = 0;
    while (!game.GetGameStatus() && found < 20) {
        stage::Object* target = NextTarget(game);
        if (!target) {
            for (int i = 0; i < 4; ++i) ADD_FAILURE() << "slot " << i << " '" << game.GetWords()[size_t(i)] << "' locked " << game.IsSlotLocked(i);
            for (const auto& ref : game.GetGeneratedObjects()) ADD_FAILURE() << ref->GetName() << " active " << ref->IsActiveInHierarchy() << " word " << ref->GetComponent<FindableObject>()->GetWord();
        }
        ASSERT_TRUE(target) << "nothing findable after " << found << " finds";
        const int foundBefore = FoundCount(game);
        TapWorld(target->GetTransform().GetPosition());
        // Where another asked object lies over the target, the tap takes that one, as it would
        // for a player; the target stays on the panel for the next tap.
        ASSERT_EQ(FoundCount(game), foundBefore + 1) << target->GetName();
        remainingAtEnd = timer->GetRemainingTime();
        ++found;
        if (found == 3) {
            stage::FrameLoop::Advance(0.4, FRAME);
            stage::Backend::RequestScreenshot(Shot("episode_16x9_collecting"));
        }
        stage::FrameLoop::Advance(2.2, FRAME);
    }
    EXPECT_EQ(found, 9);
    EXPECT_TRUE(game.GetGameStatus());
    EXPECT_TRUE(game.LastWordAnimationCompleted());
    EXPECT_FALSE(timer->GetTimerRunningState());
    // 25 coins and one more for every ten seconds left; chapter 1 gives no star.
    EXPECT_EQ(wallet->GetCoinsCount() - coinsBefore, 25 + remainingAtEnd / 10);
    // The scene flow recorded the episode: the next one of chapter 1 is reached.
    EXPECT_EQ(ProgressManager::GetReachedEpisodeNumber(1), 1);
    const auto& actions = LevelLoaderManager::Instance->GetLastActions();
    EXPECT_NE(std::find(actions.begin(), actions.end(), PlayersActions::EPISODE_COMPLETED), actions.end());

    // The episode's end conversation comes before the victory.
    ASSERT_TRUE(DialogSystemController::isConversationShows) << Lines(quiet);
    EXPECT_FALSE(Shown(VICTORY));
    EXPECT_EQ(TapThroughConversation(), 4);

    // The victory dialog is up over the episode and counts up to exactly the coins granted;
    // chapter 1 grants no star and shows none.
    ASSERT_TRUE(Shown(VICTORY)) << Lines(quiet);
    {
        // The time left runs down while a trail flies from the timer to the dialog's coin icon.
        EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return TextAt("EpisodeCanvas/Timer/Time") == "00:00"; },
                                               int(3.5f / FRAME), FRAME));
        const stage::Object* trail = stage::World::FindByPath("TimerTrail", true);
        const auto* victory = stage::World::FindObjectOfType<EpisodeCompletedDialog>();
        ASSERT_TRUE(trail && victory && victory->GetCoinsImage());
        EXPECT_TRUE(trail->IsActiveInHierarchy());
        const stage::UiImage* icon = victory->GetCoinsImage();
        const stage::Vec2 iconPixel = icon->GetCanvas()->WorldToScreen(icon->GetTransform().GetPosition());
        const stage::Vec3 trailPixel = stage::Camera::Main()->WorldToScreen(trail->GetTransform().GetPosition());
        EXPECT_NEAR(trailPixel.x, iconPixel.x, 2);
        EXPECT_NEAR(trailPixel.y, iconPixel.y, 2);
        EXPECT_EQ(TextAt("EpisodeCanvas/Timer/Time"), "00:00");
        stage::Backend::RequestScreenshot(Shot("episode_victory_time_to_coins"));
        stage::FrameLoop::Step(FRAME);
    }
    stage::FrameLoop::Advance(2, FRAME);
    EXPECT_EQ(TextAt(std::string(VICTORY) + "/Body/CoinsCount"), "+" + std::to_string(25 + remainingAtEnd / 10));
    EXPECT_FALSE(Shown(std::string(VICTORY) + "/Body/StarReward"));
    const std::string victoryShot = Shot("episode_16x9_victory");
    stage::Backend::RequestScreenshot(victoryShot);
    stage::FrameLoop::Step(FRAME);
    stage::Image picture;
    EXPECT_TRUE(stage::Image::LoadPng(victoryShot, picture)) << victoryShot;

    // Its button leaves for the packages screen.
    TapElement(std::string(VICTORY) + "/Body/ContinueButton");
    EXPECT_TRUE(stage::FrameLoop::RunUntil(
        [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME; }, 300, FRAME))
        << Lines(quiet);
}

TEST_F(PlaythroughTest, TimeUpShowsTheBannerThenTheFailureDialogAndBoughtTimeResumesThePlay) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenChapterOne(1280, 720)) << Lines(quiet);
    GameController& game = *GameController::Instance;
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    ASSERT_TRUE(timer);
    TapThroughConversation();
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    ASSERT_TRUE(wallet);
    const int coins = wallet->GetCoinsCount();
    if (coins > 600) {
        ASSERT_TRUE(wallet->UseCoins(coins - 600));
    }
    if (coins < 600) wallet->AddCoins(600 - coins, true);
    ASSERT_EQ(wallet->GetCoinsCount(), 600);

    // The countdown runs out: the banner comes first, with no dialog yet.
    // Long frames until the last second, which runs at the normal frame time.
    stage::FrameLoop::Advance(timer->GetTimeRemaining() - 1, 0.25f);
    stage::FrameLoop::Advance(timer->GetTimeRemaining(), FRAME);
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return game.GetTimeIsUp(); }, 10, FRAME));
    EXPECT_EQ(timer->GetRemainingTime(), 0);
    EXPECT_FALSE(timer->GetTimerRunningState());
    stage::FrameLoop::Advance(0.6, FRAME);
    EXPECT_TRUE(Shown("EpisodeCanvas/YourTimeIsUp"));
    EXPECT_FALSE(Shown(FAILURE));
    {
        // The banner has slid down from above the screen to a third of the way up from the
        // centre, where the layout leaves it, and says so in the player's language.
        const stage::Camera* camera = stage::Camera::Main();
        const stage::Object* banner = stage::World::FindByPath("EpisodeCanvas/YourTimeIsUp/Banner", true);
        ASSERT_TRUE(banner && camera);
        // Two thirds of the way up the screen (the camera has settled since the slide began,
        // and the canvas follows it).
        auto screenShare = [&] { return camera->WorldToScreen(banner->GetTransform().GetPosition()).y / 720; };
        EXPECT_TRUE(stage::FrameLoop::RunUntil([&] { return std::abs(screenShare() - 2.0f / 3) < 0.03f; }, 20, FRAME))
            << screenShare();
        const float settled = screenShare();
        stage::FrameLoop::Advance(0.3, FRAME);
        EXPECT_NEAR(screenShare(), settled, 0.002f) << "it stays where the slide left it";
        EXPECT_EQ(TextAt("EpisodeCanvas/YourTimeIsUp/Banner/Label"), "Time's up!");
        stage::Backend::RequestScreenshot(Shot("episode_time_up_banner"));
        stage::FrameLoop::Step(FRAME);
    }
    // The banner slides in, stays, slides out; a free magnifier hint shows where a missing
    // object was, and 2.5 s later the failure dialog follows.
    const int lupeStock = wallet->GetLupeHintCount();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("LupeHintSparkle"); }, int(4 / FRAME), FRAME)) << Lines(quiet);
    EXPECT_FALSE(Shown("EpisodeCanvas/YourTimeIsUp"));
    EXPECT_FALSE(Shown(FAILURE));
    EXPECT_EQ(wallet->GetLupeHintCount(), lupeStock) << "the hint after a failure is free";
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(FAILURE); }, int(3 / FRAME), FRAME)) << Lines(quiet);
    stage::FrameLoop::Advance(1, FRAME);
    EXPECT_EQ(TextAt(std::string(FAILURE) + "/Body/Wallet"), "600");

    // 600 coins buy 30 seconds: the dialog closes and the countdown runs again from 30 s.
    TapElement(std::string(FAILURE) + "/Body/AddTimeButton");
    EXPECT_EQ(wallet->GetCoinsCount(), 0);
    EXPECT_FALSE(game.GetTimeIsUp());
    EXPECT_TRUE(timer->GetTimerRunningState());
    EXPECT_NEAR(timer->GetTimeRemaining(), 30, 2 * FRAME + 0.001f);
    stage::FrameLoop::Advance(1, FRAME);
    EXPECT_FALSE(Shown(FAILURE));
    EXPECT_EQ(stage::World::FindObjectOfType<DialogsController>()->GetOpenedDialogsCount(), 0);
    EXPECT_NEAR(timer->GetTimeRemaining(), 29, 0.05f);
}

TEST_F(PlaythroughTest, AtFifteenSecondsTheTimerWarnsAndThePenaltyLabelRisesFromTheTap) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenChapterOne(1280, 720)) << Lines(quiet);
    TapThroughConversation();
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    ASSERT_TRUE(timer);
    stage::FrameLoop::Advance(0.5, FRAME);
    timer->SetTimerTime(25);
    stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(timer->IsLowTimeWarningOn());
    EXPECT_FALSE(Shown("EpisodeCanvas/Timer/WarningPanel"));

    // Three blind taps on the ceiling within a second cost 10 seconds (pixels count up from
    // the bottom, as the camera gives them).
    const stage::Vec2 pixel{640, 696};
    const stage::Camera* camera = stage::Camera::Main();
    const stage::Vec3 tap = camera->ScreenToWorld({pixel.x, pixel.y, 10});
    for (int i = 0; i < 3; ++i) {
        stage::InputQueue::PushMouseDown(pixel);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(pixel);
        stage::FrameLoop::Step(FRAME);
    }
    EXPECT_NEAR(timer->GetTimeRemaining(), 15, 0.2f);
    EXPECT_TRUE(timer->IsLowTimeWarningOn());

    // The label starts at the tap (one frame of its rise) and the layout leaves it there.
    const stage::Object* label = stage::World::FindByPath("EpisodeCanvas/Timer/Penalty", true);
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->IsActiveInHierarchy());
    const stage::Vec3 start = label->GetTransform().GetPosition();
    EXPECT_NEAR(start.x, tap.x, 0.01f);
    EXPECT_GE(start.y, tap.y - 0.001f);
    EXPECT_LT(start.y, tap.y + 0.1f);
    stage::Backend::RequestScreenshot(Shot("episode_penalty_label"));
    stage::FrameLoop::Advance(0.25, FRAME);
    EXPECT_NEAR(label->GetTransform().GetPosition().y, tap.y + 0.5f, 0.1f) << "it rises one unit in half a second";
    EXPECT_NEAR(label->GetTransform().GetPosition().x, tap.x, 0.01f);
    stage::FrameLoop::Advance(0.4, FRAME);
    EXPECT_FALSE(label->IsActiveInHierarchy());

    // Below 20 seconds the stopwatch races and the warning panel pulses; time added ends it.
    EXPECT_TRUE(timer->IsLowTimeWarningOn());
    EXPECT_TRUE(Shown("EpisodeCanvas/Timer/WarningPanel"));
    auto* watch = stage::World::FindByPath("EpisodeCanvas/Timer/Stopwatch", true)->GetComponent<stage::SkeletonGraphic>();
    ASSERT_TRUE(watch && watch->GetCurrent(0) && watch->GetCurrent(0)->animation);
    EXPECT_EQ(watch->GetCurrent(0)->animation->name, "end");
    stage::Backend::RequestScreenshot(Shot("episode_timer_15s"));
    stage::FrameLoop::Step(FRAME);
    timer->AddSecondsFromHint();
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_FALSE(timer->IsLowTimeWarningOn());
    EXPECT_FALSE(Shown("EpisodeCanvas/Timer/WarningPanel"));
    EXPECT_EQ(watch->GetCurrent(0)->animation->name, "idle_1");
}

TEST_F(PlaythroughTest, ThePauseButtonHoldsTheTimerUntilThePlayerContinues) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenChapterOne(1280, 720)) << Lines(quiet);
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    ASSERT_TRUE(timer);
    TapThroughConversation();
    stage::FrameLoop::Advance(1, FRAME);
    ASSERT_TRUE(timer->GetTimerRunningState());
    TapElement("EpisodeCanvas/PauseButton");
    stage::FrameLoop::Advance(1, FRAME);
    ASSERT_TRUE(Shown("DialogsCanvas/LevelPausedDialog")) << Lines(quiet);
    EXPECT_FALSE(timer->GetTimerRunningState());
    const float held = timer->GetTimeRemaining();
    stage::FrameLoop::Advance(2, FRAME);
    EXPECT_EQ(timer->GetTimeRemaining(), held);
    EXPECT_TRUE(Shown("DialogsCanvas/LevelPausedDialog/Body/PackagesButton")) << "chapter 1 may leave for the packages screen";

    TapElement("DialogsCanvas/LevelPausedDialog/Body/ContinueButton");
    stage::FrameLoop::Advance(1, FRAME);
    EXPECT_FALSE(Shown("DialogsCanvas/LevelPausedDialog"));
    EXPECT_TRUE(timer->GetTimerRunningState());
    EXPECT_LT(timer->GetTimeRemaining(), held);
}

TEST_F(PlaythroughTest, EpisodesPlayedInOrderNeverRepeatAPlacementOfThePreviousOneAtAnyAspect) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{1024, 768}, {1280, 720}, {1680, 720}};
    for (int chapter : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("chapter " + std::to_string(chapter) + " at " + std::to_string(c.width) + "x" +
                         std::to_string(c.height));
            stage::LogCapture quiet;
            stage::FrameLoop::ResetForTests();
            Store().DeleteAll();
            stage::Resources::Reset();
            stage::SpriteLibrary::Reset();
            stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                        std::string(HOG_BINARY_DIR) + "/generated/resources"});
            ASSERT_TRUE(OpenChapter(chapter, c.width, c.height)) << Lines(quiet);
            Chapter* scene = stage::World::FindObjectOfType<Chapter>();
            ASSERT_TRUE(scene);
            // The game's own draw, with its stored history, as a player goes through the chapter
            // again and again (episodes 5, 6 and 7 share their data).
            const int episodes = chapter == 0 ? 2 : 8;
            std::set<std::string> previous;
            int repeats = 0;
            std::string first;
            for (int round = 0; round < 12; ++round) {
                for (int e = 0; e < episodes; ++e) {
                    std::set<std::string> drawn;
                    for (stage::Object* o : scene->SetChapterAndEpisodeNumber(chapter, e)) {
                        const auto* f = o->GetComponent<FindableObject>();
                        if (f && !f->IsClue()) drawn.insert(o->GetName());
                    }
                    for (const std::string& name : drawn) {
                        if (previous.count(name) && ++repeats == 1) {
                            first = "episode " + std::to_string(e) + " drew " + name + " again";
                        }
                    }
                    previous = drawn;
                }
            }
            EXPECT_EQ(repeats, 0) << first;
            stage::Backend::Stop();
        }
    }
}

TEST_F(PlaythroughTest, TheEpisodeScreenFitsEveryAspect) {
    struct Case {
        int width, height;
        const char* name;
    };
    const Case cases[] = {{1280, 720, "16x9"}, {1024, 768, "4x3"}, {1680, 720, "21x9"}};
    for (int chapter : {0, 1})
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(chapter) + " at " + c.name);
        stage::LogCapture quiet;
        stage::FrameLoop::ResetForTests();
        Store().DeleteAll();
        // Pictures belong to the output they were made for: a new output loads them again.
        stage::Resources::Reset();
        stage::SpriteLibrary::Reset();
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources"});
        ASSERT_TRUE(OpenChapter(chapter, c.width, c.height)) << c.name;
        // The room as the player searches it, once the opening conversation has been read.
        TapThroughConversation();
        stage::FrameLoop::Advance(0.5, FRAME);
        const std::string path = Shot("episode_ch" + std::to_string(chapter) + "_" + c.name);
        stage::Backend::RequestScreenshot(path);
        stage::FrameLoop::Step(FRAME);
        stage::Image picture;
        ASSERT_TRUE(stage::Image::LoadPng(path, picture)) << path;
        EXPECT_EQ(picture.Width(), c.width);
        // Every placement shown, findable or decoration, lies wholly inside the fitted view above
        // the words panel (judged with the camera the episode shows, not the loading screen's).
        const stage::Camera* camera = stage::Camera::Main();
        const stage::Object* panel = stage::World::FindByPath("EpisodeCanvas/WordsPanel/Background", true);
        ASSERT_NE(panel, nullptr);
        stage::Vec3 corners[4];
        panel->GetComponent<stage::RectTransform>()->GetWorldCorners(corners);
        const float panelTop = camera->WorldToScreen(corners[2]).y;
        ASSERT_FALSE(GameController::Instance->GetGeneratedObjects().empty());
        const stage::Object* placements = GameController::Instance->GetGeneratedObjects()[0]->GetParent()->GetParent();
        int shown = 0;
        for (size_t g = 0; g < placements->GetChildCount(); ++g) {
            const stage::Object* group = placements->GetChild(g);
            for (size_t i = 0; i < group->GetChildCount(); ++i) {
                const stage::Object* o = group->GetChild(i);
                const auto* sprite = o->GetComponent<stage::SpriteRenderer>();
                if (!o->IsActiveInHierarchy() || !sprite || !sprite->IsEnabled()) continue;
                ++shown;
                const stage::Bounds b = sprite->GetBounds();
                const stage::Vec3 lo = camera->WorldToScreen(b.Min()), hi = camera->WorldToScreen(b.Max());
                EXPECT_GT(lo.x, -0.5f) << c.name << " " << o->GetName();
                EXPECT_LT(hi.x, c.width + 0.5f) << c.name << " " << o->GetName();
                EXPECT_GT(lo.y, panelTop - 0.5f) << c.name << " " << o->GetName();
                EXPECT_LT(hi.y, c.height + 0.5f) << c.name << " " << o->GetName();
            }
        }
        EXPECT_GE(shown, int(GameController::Instance->GetGeneratedObjects().size())) << c.name;
        stage::Backend::Stop();
    }
}

}  // namespace
}  // namespace hog
