#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "DownloadedMinigamePlaythrough.h"
#include "game/minigames/tiles/PuzzleBoard.h"
#include "game/minigames/tiles/PuzzleItemClicked.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_4/SlidingTilesMinigame";

std::uint64_t Key(const SlidingBoard::Cells& c) {
    std::uint64_t k = 0;
    for (int v : c) k = k * 9 + std::uint64_t(v);
    return k;
}

// The shortest run of tile numbers that slides this board to its solved order.
std::vector<int> Solution(const SlidingBoard& start) {
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, int>> from{{Key(start.GetCells()), {0, 0}}};
    std::unordered_map<std::uint64_t, SlidingBoard> boards{{Key(start.GetCells()), start}};
    std::deque<SlidingBoard> open{start};
    while (!open.empty()) {
        const SlidingBoard board = open.front();
        open.pop_front();
        if (board.IsSolved()) {
            std::vector<int> moves;
            for (std::uint64_t k = Key(board.GetCells()); from.at(k).second != 0; k = from.at(k).first) moves.insert(moves.begin(), from.at(k).second);
            return moves;
        }
        for (int n = 1; n <= 8; ++n) {
            SlidingBoard next = board;
            if (!next.Move(n) || from.count(Key(next.GetCells()))) continue;
            from[Key(next.GetCells())] = {Key(board.GetCells()), n};
            open.push_back(next);
        }
    }
    return {};
}

// Chapter 4 episode 4: the puzzle box's lid slides back into the perfumer's window card; the
// bottle's cap jumps off, comes back sealed with a label, and after the end conversation the
// label is collected.
class SlidingTilesPlaythroughTest : public testing::DownloadedMinigamePlaythrough {
protected:
    void Open() {
        ASSERT_TRUE(OpenMinigame(4, 4, ROOT)) << Lines(quiet);
        board = stage::World::FindObjectOfType<PuzzleBoard>();
        ASSERT_TRUE(board);
    }
    void TapTile(int number) {
        PuzzleItemClicked* tile = board->GetTile(number);
        ASSERT_TRUE(tile);
        TapWorld(tile->GetTransform().GetPosition());
        stage::FrameLoop::Advance(0.1, FRAME);
    }

    stage::LogCapture quiet;
    PuzzleBoard* board = nullptr;
};

TEST_F(SlidingTilesPlaythroughTest, SlidingTheTilesInOrderHandsOverTheLabelAfterTheEndConversation) {
    Open();
    // The lid's deal: 8 6 5 / 3 4 1 / 2 7 and the empty cell.
    EXPECT_EQ(board->GetBoard().GetCells(), (SlidingBoard::Cells{8, 6, 5, 3, 4, 1, 2, 7, SlidingBoard::EMPTY}));
    Screenshot("sliding_tiles_start");
    // Only the tiles beside the empty cell move.
    const SlidingBoard::Cells before = board->GetBoard().GetCells();
    TapTile(8);
    TapTile(4);
    EXPECT_EQ(board->GetBoard().GetCells(), before);
    const std::vector<int> moves = Solution(board->GetBoard());
    ASSERT_FALSE(moves.empty());
    for (size_t i = 0; i < moves.size(); ++i) {
        TapTile(moves[i]);
        // Each tile lands in the middle of its new cell.
        const SlidingBoard::Cell at = board->GetBoard().Find(moves[i]);
        const stage::Vec3 centre = board->GetCellCollider(at.row, at.column)->GetBounds().Center();
        EXPECT_NEAR(board->GetTile(moves[i])->GetTransform().GetPosition().x, centre.x, 1e-3f);
        if (i + 1 < moves.size()) {
            EXPECT_FALSE(board->IsCompleted()) << "move " << i;
        }
        if (i == moves.size() / 2) Screenshot("sliding_tiles_midway");
    }
    // Solved on that very move: nothing more is accepted.
    EXPECT_TRUE(board->IsCompleted());
    EXPECT_TRUE(board->IsAnimationStarted());
    const SlidingBoard::Cells solved = board->GetBoard().GetCells();
    TapTile(8);
    EXPECT_EQ(board->GetBoard().GetCells(), solved);
    // The frame pulses, the cap jumps off and comes back sealed; then the end conversation.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows; }, int(4 / FRAME), FRAME))
        << Lines(quiet);
    EXPECT_TRUE(Shown(std::string(ROOT) + "/Perfume Label")) << "the label waits on the bottle";
    stage::FrameLoop::Advance(0.8, FRAME);
    Screenshot("sliding_tiles_solved");
    TapThroughConversation();
    ExpectVictory(quiet);
}

TEST_F(SlidingTilesPlaythroughTest, SkippingRunsTheSameCompletionFromTheCurrentLayout) {
    Open();
    TapTile(7);
    const SlidingBoard::Cells moved = board->GetBoard().GetCells();
    ASSERT_NE(moved[8], SlidingBoard::EMPTY);
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    const int coins = wallet->GetCoinsCount();
    SkipWithCoins();
    EXPECT_EQ(wallet->GetCoinsCount(), coins - 500);
    EXPECT_TRUE(board->IsAnimationStarted());
    EXPECT_EQ(board->GetBoard().GetCells(), moved) << "the tiles stay where the player left them";
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows; }, int(4 / FRAME), FRAME))
        << Lines(quiet);
    TapThroughConversation();
    ExpectVictory(quiet);
}

}  // namespace
}  // namespace hog
