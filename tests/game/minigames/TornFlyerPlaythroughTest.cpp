#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "MinigamePlaythrough.h"
#include "engine/render/SpriteRenderer.h"
#include "game/economy/CurrenciesController.h"
#include "game/episode/Timer.h"
#include "game/minigames/puzzle/PuzzleManager.h"
#include "game/minigames/puzzle/PuzzlePart.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_2/TornFlyerMinigame";

// Chapter 2 episode 4: the paper scraps in the porter's wastebasket open the torn flyer, whose
// pieces are dragged together until the flyer is whole and collected as the chapter's clue.
class TornFlyerPlaythroughTest : public testing::MinigamePlaythrough {
protected:
    void OpenTheFlyer() {
        ASSERT_TRUE(OpenEpisode(1280, 720, 2, 4)) << Lines(quiet);
        TapThroughConversation();
        GameController& game = *GameController::Instance;
        ASSERT_EQ(game.GetEpisodeNumber(), 4);
        stage::FrameLoop::Advance(0.5, FRAME);
        ASSERT_TRUE(FindUntilMinigameOpens(game, ROOT)) << Lines(quiet);
        stage::FrameLoop::Advance(0.5, FRAME);
        puzzle = stage::World::FindObjectOfType<PuzzleManager>();
        ASSERT_TRUE(puzzle);
        ASSERT_TRUE(game.IsMinigameRunning());
        for (const auto& ref : puzzle->GetParts()) pieces.push_back(ref.Get());
        ASSERT_EQ(pieces.size(), 6u);
    }

    // Where each piece lies in the finished sheet (in the pieces' own space), laid out from the
    // first piece.
    std::map<stage::Object*, stage::Vec3> SolvedPositions() const {
        std::map<stage::Object*, stage::Vec3> placed{{pieces[0], pieces[0]->GetTransform().GetLocalPosition()}};
        for (size_t round = 0; round < pieces.size(); ++round) {
            for (stage::Object* p : pieces) {
                if (placed.count(p)) continue;
                const auto* part = p->GetComponent<PuzzlePart>();
                for (size_t k = 0; part && k < part->JointCount(); ++k) {
                    auto it = placed.find(part->GetNeighbour(k));
                    if (it == placed.end()) continue;
                    placed[p] = it->second + part->GetNeighbourOffset(k);
                    break;
                }
            }
        }
        return placed;
    }

    void DragIntoPlace(stage::Object* piece, stage::Vec3 local) {
        const stage::Vec3 target = piece->GetParent()->GetTransform().TransformPoint(local);
        const stage::Vec3 grab = FreePointOn(*piece, pieces);
        const stage::Vec3 position = piece->GetTransform().GetPosition();
        // A little off, as a hand would drop it: within the joint's reach.
        DragWorld(grab, {target.x - position.x + 0.15f, target.y - position.y - 0.2f, 0});
    }

    stage::LogCapture quiet;
    PuzzleManager* puzzle = nullptr;
    std::vector<stage::Object*> pieces;
};

TEST_F(TornFlyerPlaythroughTest, DraggingThePiecesTogetherCollectsTheFlyerAsTheClue) {
    OpenTheFlyer();
    GameController& game = *GameController::Instance;
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    ASSERT_TRUE(timer);
    const float before = timer->GetRemainingTime();
    EXPECT_TRUE(Shown("DialogsCanvas/SkipMinigameDialog/DisabledSkipButton")) << "the skip fills while the puzzle runs";
    Screenshot("torn_flyer_start");

    const auto solved = SolvedPositions();
    ASSERT_EQ(solved.size(), pieces.size());
    for (size_t i = 1; i < pieces.size(); ++i) {
        DragIntoPlace(pieces[i], solved.at(pieces[i]));
        if (i == 2) {
            EXPECT_EQ(puzzle->GroupCount(), pieces.size() - 2) << "two pieces have joined the first";
            Screenshot("torn_flyer_midway");
        }
    }
    // The last join completes the puzzle at once: the sheet lies where the first piece began.
    ASSERT_TRUE(puzzle->IsCompleted()) << Lines(quiet);
    for (stage::Object* p : pieces) {
        const stage::Vec3 at = p->GetTransform().GetLocalPosition();
        EXPECT_NEAR(at.x, solved.at(p).x, 1e-3f) << p->GetName();
        EXPECT_NEAR(at.y, solved.at(p).y, 1e-3f) << p->GetName();
    }
    EXPECT_FALSE(game.IsMinigameRunning());
    EXPECT_FALSE(Shown("DialogsCanvas/SkipMinigameDialog/DisabledSkipButton"));
    stage::FrameLoop::Advance(0.6, FRAME);
    Screenshot("torn_flyer_solved");
    // The timer stood still while the minigame ran.
    EXPECT_NEAR(timer->GetRemainingTime(), before, 0.05f);

    // The flyer shrinks away, is collected, and its clue dialog opens before the victory.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/ClueFoundedDialog"); }, int(8 / FRAME), FRAME))
        << Lines(quiet);
    EXPECT_TRUE(game.GetGameStatus());
    EXPECT_TRUE(game.GetThereIsAClueObject());
    EXPECT_NE(TextAt("DialogsCanvas/ClueFoundedDialog/Body/Description").find("Blue Anchor"), std::string::npos);
    stage::FrameLoop::Advance(1.0, FRAME);
    Screenshot("torn_flyer_clue_dialog");
    TapElement("DialogsCanvas/ClueFoundedDialog/Body/CloseButton");
    stage::FrameLoop::Advance(0.5, FRAME);
    TapThroughConversation();
    EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(VICTORY); }, int(4 / FRAME), FRAME)) << Lines(quiet);
}

TEST_F(TornFlyerPlaythroughTest, SkippingWithCoinsHandsOverTheSameClueWithoutAnyJoin) {
    OpenTheFlyer();
    GameController& game = *GameController::Instance;
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    ASSERT_TRUE(wallet);
    const int coins = wallet->GetCoinsCount();
    ASSERT_GE(coins, 500);
    // One piece moved, none joined: the skip works from any state.
    DragWorld(FreePointOn(*pieces[3], pieces), {0.5f, 0.3f, 0});
    SkipWithCoins();
    EXPECT_EQ(wallet->GetCoinsCount(), coins - 500);
    EXPECT_TRUE(puzzle->IsCompleted());
    EXPECT_FALSE(game.IsMinigameRunning());
    for (stage::Object* p : pieces) EXPECT_FALSE(p->IsActiveInHierarchy()) << p->GetName();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/ClueFoundedDialog"); }, int(8 / FRAME), FRAME))
        << Lines(quiet);
    EXPECT_TRUE(game.GetGameStatus());
    // A second skip that lands late (an advertisement watched to its end) changes nothing.
    const int afterEpisode = wallet->GetCoinsCount();
    game.SkipMinigame();
    EXPECT_EQ(wallet->GetCoinsCount(), afterEpisode);
    EXPECT_TRUE(Shown("DialogsCanvas/ClueFoundedDialog"));
    TapElement("DialogsCanvas/ClueFoundedDialog/Body/CloseButton");
    stage::FrameLoop::Advance(0.5, FRAME);
    TapThroughConversation();
    EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(VICTORY); }, int(4 / FRAME), FRAME)) << Lines(quiet);

    // The opening with the chapter, the paid skip with the episode.
    const std::string log = AnalyticsEvents();
    const size_t opened = log.find("minigame_opened_");
    ASSERT_NE(opened, std::string::npos) << log;
    EXPECT_NE(log.find("\"2\"", opened), std::string::npos);
    const size_t skipped = log.find("minigame_skipped_with_coins");
    ASSERT_NE(skipped, std::string::npos) << log;
    EXPECT_NE(log.find("ch_2_ep_4", skipped), std::string::npos);
}

}  // namespace
}  // namespace hog
