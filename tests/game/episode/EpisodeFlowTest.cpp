#include <gtest/gtest.h>

#include "LiveEpisode.h"
#include "game/episode/BackgroundScaler.h"
#include "game/episode/GameModel.h"
#include "game/episode/UnavailableEpisodeNotice.h"
#include "game/flow/LevelLoaderManager.h"
#include "engine/core/Log.h"

namespace hog {
namespace {

// Holds the camera where the last scene left it, every frame, as the loading screen does until
// the episode is ready.
class CameraHolder : public stage::Component {
public:
    stage::Vec3 at;

protected:
    void LateUpdate() override {
        if (stage::Camera* camera = stage::Camera::Main()) camera->GetTransform().SetPosition(at);
    }
};

class EpisodeFlowTest : public testing::LiveEpisode {
protected:
    void BuildEpisode(int count, float time = 60) {
        for (int i = 0; i < count; ++i) {
            Placement(Group(scene, "g" + std::to_string(i)), "Item" + std::to_string(i), 1, i % 6,
                      {-5.0f + 2 * float(i % 6), i < 6 ? 2.0f : -1.0f, 0});
        }
        WriteEpisode(1, 0, "\"Time\": " + std::to_string(int(time)) + ", \"difficulty_1_wordsCount\": " +
                               std::to_string(count));
    }
    stage::Object* ObjectOfSlot(int slot) {
        for (const auto& ref : game->GetGeneratedObjects()) {
            auto* f = ref->GetComponent<FindableObject>();
            if (f->GetWord() == PanelWords()[size_t(slot)] && !f->IsFounded()) return ref.Get();
        }
        return nullptr;
    }
};

TEST(TimerFormat, ShowsMinutesAndSecondsWithTwoDigitsEach) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {{125.3f, "02:05"}, {1800, "30:00"}, {59.99f, "00:59"}, {0, "00:00"}, {-4, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(Timer::FormatTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(EpisodeFlowTest, TheEpisodeFailsOnTheFirstFrameThatStartsWithNoTimeLeft) {
    BuildEpisode(6, 1);
    Start();
    ASSERT_TRUE(timer->GetTimerRunningState());
    // Frames of 0.05 s: the countdown reaches zero or below on some frame and keeps running.
    int frames = 0;
    while (timer->GetTimeRemaining() > 0 && frames < 100) {
        stage::FrameLoop::Step(FRAME);
        ++frames;
    }
    EXPECT_LE(timer->GetTimeRemaining(), 0.0f);
    EXPECT_TRUE(timer->GetTimerRunningState());
    EXPECT_FALSE(game->GetTimeIsUp());
    // The next frame starts with no time left: the episode fails.
    stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(timer->GetTimerRunningState());
    EXPECT_EQ(timer->GetTimeRemaining(), 0.0f);
    EXPECT_TRUE(game->GetTimeIsUp());
    // Taps on the scene now do nothing.
    Tap(game->GetGeneratedObjects()[0]->GetTransform().GetPosition().XY());
    EXPECT_EQ(game->GetFoundedWordsCount(), 0);
}

TEST_F(EpisodeFlowTest, LowTimeWarningStartsAtTwentySecondsAndEndsWhenTimeIsAdded) {
    BuildEpisode(6, 60);
    Start();
    timer->SetTimerTime(25);
    // Three blind taps take ten seconds: 15 left, the warning is on.
    Tap({0, -2});
    Tap({0, -2});
    Tap({0, -2});
    EXPECT_NEAR(timer->GetTimeRemaining(), 15 - 3 * FRAME, 0.01f);
    stage::FrameLoop::Step(FRAME);
    EXPECT_TRUE(timer->IsLowTimeWarningOn());
    timer->SetTimerTime(12);
    timer->AddSecondsFromHint();
    EXPECT_NEAR(timer->GetTimeRemaining(), 32, 0.01f);
    stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(timer->IsLowTimeWarningOn());
}

TEST_F(EpisodeFlowTest, CollectionTakesItsTimedPhasesAndBringsTheNextWordIntoTheSlot) {
    BuildEpisode(6);
    Start();
    const auto words = game->GetGameModel()->GetEpisodeWords();
    stage::Object* found = ObjectOfSlot(2);
    ASSERT_TRUE(found);
    Tap(found->GetTransform().GetPosition().XY());
    // Pop: 0.3 s with the elapsed seconds as the factor, so it grows by 0.3 × 0.7.
    Wait(0.3f - FRAME);
    EXPECT_NEAR(found->GetTransform().GetLocalScale().x, 1.21f, 0.02f);
    // Shrink, then the object is hidden.
    Wait(0.35f);
    EXPECT_FALSE(found->IsActiveSelf());
    EXPECT_EQ(PanelWords()[2], words[2]);
    // Flight 0.6 s, word out 0.4 s, next word in 0.4 s: the fifth word is in slot 2.
    Wait(0.6f + 0.4f + 0.45f);
    EXPECT_EQ(PanelWords()[2], words[4]);
    EXPECT_NEAR(game->GetPanelWords()[2]->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(game->GetPanelWords()[2]->GetColor(), game->GetAvailableColor());
    // The new word's object became tappable when its word came in.
    stage::Object* fifth = game->GetGeneratedObjects()[4].Get();
    EXPECT_TRUE(fifth->GetComponent<stage::BoxCollider2D>()->IsEnabled());
}

TEST_F(EpisodeFlowTest, SixWordsEndWhenTheLastSlotIsEmptied) {
    BuildEpisode(6);
    Start();
    const auto words = game->GetGameModel()->GetEpisodeWords();
    // Two finds bring words five and six in; four more leave their slots empty.
    for (int n = 0; n < 6; ++n) {
        int slot = 0;
        while (PanelWords()[size_t(slot)].empty()) ++slot;
        stage::Object* o = ObjectOfSlot(slot);
        ASSERT_TRUE(o) << n;
        Tap(o->GetTransform().GetPosition().XY());
        EXPECT_EQ(game->GetFoundedWordsCount(), n + 1);
        Wait(2.2f);
        if (n == 1) {
            EXPECT_NE(std::find(PanelWords().begin(), PanelWords().end(), words[5]), PanelWords().end());
        }
    }
    EXPECT_TRUE(game->GetGameStatus());
    EXPECT_TRUE(game->LastWordAnimationCompleted());
    EXPECT_FALSE(timer->GetTimerRunningState());
    // Six finds are past the four slots: the range of objects on the panel is empty, not reversed.
    EXPECT_TRUE(game->GetFindableObjects().empty());
}

TEST_F(EpisodeFlowTest, APlacementWhoseWordFailedToLoadIsLeftOutAndTheEpisodeIsWinnable) {
    BuildEpisode(5);
    // One placement's word data did not load.
    stage::Object* broken = Placement(Group(scene, "g5"), "Broken", 1, 5, {5, -1, 0});
    broken->GetComponent<FindableObject>()->Configure(nullptr, 1, PlacementRegion::REGION_F);
    WriteEpisode(1, 0, "\"Time\": 60, \"difficulty_1_wordsCount\": 6");
    stage::LogCapture log;
    Start();
    const auto words = game->GetGameModel()->GetEpisodeWords();
    ASSERT_EQ(words.size(), 5u);
    for (const std::string& w : words) EXPECT_FALSE(w.empty());
    EXPECT_FALSE(broken->IsActiveInHierarchy());
    EXPECT_TRUE(log.Contains("REGIONS", "placement Broken has no word in the player's language; left out"));
    for (int n = 0; n < 5; ++n) {
        int slot = 0;
        while (PanelWords()[size_t(slot)].empty()) ++slot;
        stage::Object* o = ObjectOfSlot(slot);
        ASSERT_TRUE(o) << n;
        Tap(o->GetTransform().GetPosition().XY());
        Wait(2.2f);
    }
    EXPECT_TRUE(game->GetGameStatus());
}

TEST_F(EpisodeFlowTest, AnEpisodeWithNothingToDrawGoesBackToThePackagesScreenWithANotice) {
    for (int i = 0; i < 3; ++i) {
        stage::Object* o = Placement(Group(scene, "g" + std::to_string(i)), "Item" + std::to_string(i), 1, i);
        o->GetComponent<FindableObject>()->Configure(nullptr, 1, PlacementRegion(i));
    }
    WriteEpisode(1, 0, "\"Time\": 60, \"difficulty_1_wordsCount\": 3");
    stage::Object::Create("Flow")->AddComponent<LevelLoaderManager>();
    stage::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("EPISODE", "back to the packages screen")) << log.Lines().size();
    const auto* notice = stage::World::FindObjectOfType<UnavailableEpisodeNotice>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->GetMessage(), "This episode could not be loaded. Please try again later.");
    // The timer never started: there is nothing to find.
    EXPECT_FALSE(timer->GetTimerRunningState());
    Wait(float(UnavailableEpisodeNotice::SHOW_SECONDS) + 0.2f);
    EXPECT_FALSE(stage::World::FindObjectOfType<UnavailableEpisodeNotice>());
}

TEST_F(EpisodeFlowTest, AWordFoundForASlotOutsideThePanelChangesNothing) {
    BuildEpisode(6);
    Start();
    stage::Object* o = game->GetGeneratedObjects()[0].Get();
    for (int slot : {-1, 4, 100}) EXPECT_FALSE(game->WordFounded(slot, o)) << slot;
    EXPECT_EQ(game->GetFoundedWordsCount(), 0);
    EXPECT_EQ(game->GetToolWordIndex(), -1);
    // The range of objects on the panel never runs past the end.
    EXPECT_EQ(game->GetFindableObjects().size(), 4u);
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

class ClueEpisodeTest : public testing::LiveEpisode {};

TEST_F(ClueEpisodeTest, TheClueWordUnlocksWhenItIsTheLastWordLeftAndShowsASecondLater) {
    for (int i = 0; i < 4; ++i) {
        Placement(Group(scene, "g" + std::to_string(i)), "Item" + std::to_string(i), 1, i, {-5.0f + 2.5f * float(i), 2, 0});
    }
    stage::Object* clue = Placement(scene.root, "Old Key", 1, 5, {5, -1, 0}, {}, true);
    scene.regions->Configure(scene.findables, {clue}, {});
    WriteEpisode(1, 0, "\"Time\": 60, \"difficulty_1_wordsCount\": 5, \"ClueId\": \"Old Key\"");
    Start();
    ASSERT_EQ(game->GetGameModel()->GetEpisodeWords().back(), "Old Key");
    auto slotOf = [&](const std::string& word) {
        const auto words = PanelWords();
        return int(std::find(words.begin(), words.end(), word) - words.begin());
    };
    // While other words are on the panel the clue's word is locked and its object cannot be taken.
    for (int n = 0; n < 3; ++n) {
        stage::Object* o = nullptr;
        for (const auto& ref : game->GetGeneratedObjects()) {
            auto* f = ref->GetComponent<FindableObject>();
            // A collected object is hidden (which clears its found flag).
            if (ref.Get() != clue && ref->IsActiveSelf() && !f->IsFounded() && slotOf(f->GetWord()) < 4) o = ref.Get();
        }
        ASSERT_TRUE(o);
        Tap(o->GetTransform().GetPosition().XY());
        Wait(2.2f);
        const int clueSlot = slotOf("Old Key");
        if (clueSlot < 4) {
            EXPECT_TRUE(game->IsSlotLocked(clueSlot)) << n;
            EXPECT_FALSE(game->WordFounded(clueSlot, clue));
        }
    }
    // The last other word found: the clue's word is the only one left and unlocks.
    stage::Object* last = nullptr;
    for (const auto& ref : game->GetGeneratedObjects()) {
        if (ref.Get() != clue && ref->IsActiveSelf() && !ref->GetComponent<FindableObject>()->IsFounded()) last = ref.Get();
    }
    ASSERT_TRUE(last);
    Tap(last->GetTransform().GetPosition().XY());
    Wait(2.0f);
    const int clueSlot = slotOf("Old Key");
    ASSERT_LT(clueSlot, 4);
    stage::Text* text = game->GetPanelWords()[size_t(clueSlot)];
    EXPECT_EQ(text->GetColor(), game->GetAvailableColor());
    Wait(1.6f);
    EXPECT_TRUE(text->IsEnabled());
    EXPECT_FALSE(game->IsSlotLocked(clueSlot));
    Tap({5, -1});
    EXPECT_TRUE(clue->GetComponent<FindableObject>()->IsFounded());
    Wait(2.5f);
    EXPECT_TRUE(game->GetThereIsAClueObject());
    EXPECT_TRUE(game->GetGameStatus());
}

TEST_F(EpisodeFlowTest, PlacementsAreJudgedAgainstTheFittedViewNotTheHeldCamera) {
    // A 17.6 x 10.8 drawing whose area fits it to the screen's width: the fitted camera looks at
    // y 0, while the camera is held one unit higher until the episode is ready.
    const uint8_t wall[4] = {200, 170, 130, 255};
    stage::Image image(176, 108);
    image.Fill(wall);
    const auto drawing = stage::Sprite::FromTexture(stage::Texture::FromImage(image, "drawing"), 10);
    scene.root->AddComponent<stage::SpriteRenderer>()->SetSprite(drawing);
    stage::Object* area = stage::Object::Create("FindableObjectsArea", scene.root);
    area->GetTransform().SetLocalScale({0.9f, 0.9f, 1});
    area->AddComponent<stage::SpriteRenderer>()->SetSprite(drawing);
    area->GetComponent<stage::SpriteRenderer>()->SetEnabled(false);
    scene.root->AddComponent<BackgroundScaler>()->SetFindableObjectsArea(area);
    auto* holder = stage::Object::Create("Loading")->AddComponent<CameraHolder>();
    holder->at = {0, 1, -10};
    // Near the top: outside the fitted view, inside the held one. Near the bottom: the other way.
    Placement(Group(scene, "top"), "Top", 1, 0, {0, 4.75f, 0});
    Placement(Group(scene, "bottom"), "Bottom", 1, 3, {0, -4.25f, 0});
    WriteEpisode(1, 0, "\"Time\": 60, \"difficulty_1_wordsCount\": 1");
    Start();
    ASSERT_EQ(game->GetGeneratedObjects().size(), 1u);
    EXPECT_EQ(game->GetGeneratedObjects()[0]->GetName(), "Bottom");
    EXPECT_FALSE(scene.findables->FindChild("top")->FindChild("Top")->IsActiveSelf()) << "never drawn";
}

}  // namespace
}  // namespace hog
