#include <gtest/gtest.h>

#include "LiveEpisode.h"
#include "engine/core/Log.h"
#include "game/episode/ClueComponent.h"
#include "game/flow/GamePreferences.h"

namespace hog {
namespace {

class ClicksTest : public testing::LiveEpisode {
protected:
    // Six level-1 placements well apart, one per region, and a 60-second episode.
    void BuildEpisode(const std::string& extra = {}) {
        for (int i = 0; i < 6; ++i) {
            objects.push_back(Placement(Group(scene, "g" + std::to_string(i)), "Item" + std::to_string(i), 1, i,
                                        {-5.0f + 2 * float(i), 2, 0}));
        }
        WriteEpisode(1, 0, "\"Time\": 60, \"difficulty_1_wordsCount\": 6" + extra);
    }
    std::vector<stage::Object*> objects;
    static constexpr stage::Vec2 BLIND{0, -2};
};

TEST_F(ClicksTest, ThreeBlindTapsWithinOneSecondCostTenSeconds) {
    struct Case {
        std::vector<float> gaps;  // seconds between taps
        float lost;
    };
    const Case cases[] = {
        {{0.45f, 0.45f}, 10},        // 0.9 s in all: penalty
        {{0.75f, 0.75f}, 0},         // 1.5 s in all: none
        {{0.6f, 0.6f, 0.3f}, 10},    // the fourth is judged against the second: 0.9 s
        {{0.3f, 0.3f, 0.3f, 0.3f}, 10},  // one penalty, then the count starts again
    };
    for (const Case& c : cases) {
        stage::FrameLoop::ResetForTests();
        SetUp();
        Store().DeleteAll();
        objects.clear();
        BuildEpisode();
        Start();
        const float before = timer->GetTimeRemaining();
        Tap(BLIND);
        float waited = FRAME;
        for (float gap : c.gaps) {
            Wait(gap - FRAME);
            Tap(BLIND);
            waited += gap;
        }
        EXPECT_NEAR(before - timer->GetTimeRemaining(), c.lost + waited, 0.02f) << c.gaps.size() << " gaps";
        EXPECT_EQ(game->GetFoundedWordsCount(), 0);
    }
}

TEST_F(ClicksTest, APressThatMovesPastFifteenPixelsIsADragNotAMiss) {
    BuildEpisode();
    Start();
    struct Case {
        float move;  // pixels
        size_t misses;
    };
    for (const Case& c : {Case{20, 0}, Case{10, 1}}) {
        detector->WordFounded();
        const stage::Vec2 start = Pixel(BLIND);
        stage::InputQueue::PushMouseDown(start);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseMove({start.x + c.move, start.y});
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp({start.x + c.move, start.y});
        stage::FrameLoop::Step(FRAME);
        EXPECT_EQ(detector->GetClickTimes().size(), c.misses) << c.move << " px";
    }
}

TEST_F(ClicksTest, TapOnAnObjectOfThePanelCollectsItAndResetsTheMissCount) {
    BuildEpisode();
    Start();
    const auto words = PanelWords();
    ASSERT_EQ(words.size(), 4u);
    Tap(BLIND);
    EXPECT_EQ(detector->GetClickTimes().size(), 1u);
    // The object of the second word.
    stage::Object* target = game->GetGeneratedObjects()[1].Get();
    ASSERT_EQ(target->GetComponent<FindableObject>()->GetWord(), words[1]);
    Wait(0.2f);
    Tap(target->GetTransform().GetPosition().XY());
    EXPECT_TRUE(target->GetComponent<FindableObject>()->IsFounded());
    EXPECT_EQ(game->GetFoundedWordsCount(), 1);
    EXPECT_EQ(game->GetWordsIndex(), 5);
    EXPECT_TRUE(detector->GetClickTimes().empty());
    // A second tap on it while it is being collected does nothing.
    Tap(target->GetTransform().GetPosition().XY());
    EXPECT_EQ(game->GetFoundedWordsCount(), 1);
}

TEST_F(ClicksTest, TapOnAnObjectNotAskedForCollectsTheAskedObjectUnderIt) {
    BuildEpisode();
    Start();
    // Item words 4 and 5 are not on the panel yet; put the fifth object over the first one.
    stage::Object* under = game->GetGeneratedObjects()[0].Get();
    stage::Object* over = game->GetGeneratedObjects()[4].Get();
    over->GetComponent<stage::BoxCollider2D>()->SetEnabled(true);
    over->GetComponent<stage::SpriteRenderer>()->SetSortingOrder(5);
    over->GetTransform().SetPosition(under->GetTransform().GetPosition() + stage::Vec3(0.1f, 0, 0));
    Tap(under->GetTransform().GetPosition().XY());
    EXPECT_FALSE(over->GetComponent<FindableObject>()->IsFounded());
    EXPECT_TRUE(under->GetComponent<FindableObject>()->IsFounded());
    EXPECT_EQ(game->GetFoundedWordsCount(), 1);
}

TEST_F(ClicksTest, TapOnTheClueRecordsItForTheChapterEvenBeforeItsWordIsShown) {
    BuildEpisode(", \"ClueId\": \"Old Key\"");
    stage::Object* clue = Placement(scene.root, "Old Key", 1, 0, {6, -1, 0}, {}, true);
    scene.regions->Configure(scene.findables, {clue}, {});
    Start();
    // The clue's word comes last and stays locked while other words are on the panel.
    ASSERT_EQ(game->GetGeneratedObjects().back().Get(), clue);
    clue->GetComponent<stage::BoxCollider2D>()->SetEnabled(true);
    Tap({6, -1});
    EXPECT_FALSE(clue->GetComponent<FindableObject>()->IsFounded());
    EXPECT_TRUE(Store().HasKey(PrefKeys::ClueFound("Old Key", 1)));
}

TEST_F(ClicksTest, TheClueRecordServesTheDrawInEveryLanguage) {
    GamePreferences::Set(PrefKeys::LANGUAGE, "RU");
    BuildEpisode(", \"ClueId\": \"Old Key\"");
    stage::Object* clue = Placement(scene.root, "Old Key", 1, 0, {6, -1, 0}, {}, true);
    stage::ContentReport report;
    auto word = std::dynamic_pointer_cast<WordInfo>(stage::ContentLoader::LoadDataAsset(
        "word", R"({"type": "WordInfo", "word_en": "old key", "word_ru": "старый ключ"})", report, "Words/old_key", "old_key"));
    ASSERT_TRUE(word);
    clue->GetComponent<FindableObject>()->Configure(word, 1, PlacementRegion::REGION_A);
    scene.regions->Configure(scene.findables, {clue}, {});
    Start();
    ASSERT_EQ(game->GetGeneratedObjects().back().Get(), clue);
    clue->GetComponent<stage::BoxCollider2D>()->SetEnabled(true);
    Tap({6, -1});
    // Under the word the player saw, and under the English word the episode data names.
    EXPECT_TRUE(Store().HasKey(PrefKeys::ClueFound("Старый Ключ", 1)));
    EXPECT_TRUE(Store().HasKey(PrefKeys::ClueFound("Old Key", 1)));
    // So the next episode of the chapter is drawn without the clue.
    auto info = Info("\"difficulty_1_wordsCount\": 3, \"ClueId\": \"Old Key\"");
    const auto set = scene.regions->GenerateCurrentEpisodeWordsSet(*info, 1);
    EXPECT_EQ(std::find(set.findable.begin(), set.findable.end(), clue), set.findable.end());
}

}  // namespace
}  // namespace hog
