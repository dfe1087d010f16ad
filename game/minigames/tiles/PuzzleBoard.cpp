/*
 * Plays the sliding tiles on top of SlidingBoard, which holds the rules, while the tile objects
 * hold the pictures. Start builds the deal, places each tile on its cell and registers the skip. A
 * press on a tile arrives in ClickedOnCellWithNumber, which moves the picture and the board
 * together and then checks for the solved state. Solving and skipping both go through
 * StartCompletion, so the ending animation starts once, and CompleteLevel hands over the label
 * afterwards. The cell colliders are listed row by row and give the tiles their places.
 */
#include "game/minigames/tiles/PuzzleBoard.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/NumberFormat.h"
#include "game/minigames/tiles/PuzzleItemClicked.h"

namespace hog {

namespace {

void SetShown(stage::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void PuzzleBoard::Describe(stage::Schema<PuzzleBoard>& s) {
    s.Field("BoardColliders", &PuzzleBoard::BoardColliders);
    s.Field("BoardItems", &PuzzleBoard::BoardItems);
    s.Field("frameNeedToDisable", &PuzzleBoard::frameNeedToDisable);
    s.Field("frameNeedToEnable", &PuzzleBoard::frameNeedToEnable);
    s.Field("CapObject", &PuzzleBoard::CapObject);
    s.Field("ClosedCap", &PuzzleBoard::ClosedCap);
    s.Field("LabelAJ", &PuzzleBoard::LabelAJ);
    s.Field("_minigame", &PuzzleBoard::_minigame);
    s.Field("_selectSound", &PuzzleBoard::_selectSound);
    s.Field("_winSound", &PuzzleBoard::_winSound);
    s.Field("shuffleSeed", &PuzzleBoard::shuffleSeed);
    s.State("emptyCellI", &PuzzleBoard::emptyCellI);
    s.State("emptyCellJ", &PuzzleBoard::emptyCellJ);
    s.State("emptyCellPos", &PuzzleBoard::emptyCellPos);
    s.State("animationStarted", &PuzzleBoard::animationStarted);
    s.Method("SkipMinigame", &PuzzleBoard::SkipMinigame);
    s.Method("CompleteLevel", &PuzzleBoard::CompleteLevel);
}

PuzzleItemClicked* PuzzleBoard::GetTile(int number) const {
    // Searches by the number the tile carries, not by its place in the list, so BoardItems may be
    // in another order than the numbers. With a repeated number the first one found wins.
    for (const auto& ref : BoardItems) {
        auto* tile = ref.Get() ? ref->GetComponent<PuzzleItemClicked>() : nullptr;
        if (tile && tile->GetNumber() == number) return tile;
    }
    return nullptr;
}

const stage::Collider2D* PuzzleBoard::GetCellCollider(int row, int column) const {
    const size_t index = size_t(row * SlidingBoard::SIZE + column);
    // Row and column are checked on their own, not just the index: row 0, column 3 would give
    // index 3, which is the first cell of row 1. A negative value may wrap the index, but it is
    // rejected before the list is read.
    if (row < 0 || column < 0 || row >= SlidingBoard::SIZE || column >= SlidingBoard::SIZE || index >= BoardColliders.size()) {
        return nullptr;
    }
    return BoardColliders[index].Get();
}

const stage::Collider2D* PuzzleBoard::GetEmptyCellCollider() const {
    const SlidingBoard::Cell empty = _board.GetEmptyCell();
    return GetCellCollider(empty.row, empty.column);
}

SlidingBoard::Cells PuzzleBoard::BuildCells() const {
    SlidingBoard::Cells cells{};
    for (int i = 0; i < SlidingBoard::SIZE * SlidingBoard::SIZE; ++i) {
        // The layout names entries of BoardItems, not tile numbers. If entries 0 to 7 carry 1 to
        // 8, the cells become 8, 6, 5, 3, 4, 1, 2, 7, empty, with 20 pairs out of order; that is
        // even, so the deal is kept.
        const int entry = START_LAYOUT[i];
        const stage::Object* item = entry >= 0 && size_t(entry) < BoardItems.size() ? BoardItems[size_t(entry)].Get() : nullptr;
        const auto* tile = item ? item->GetComponent<PuzzleItemClicked>() : nullptr;
        cells[size_t(i)] = tile ? tile->GetNumber() : SlidingBoard::EMPTY;
    }
    // A missing item or one without a tile component counts as empty, so it makes a second empty
    // cell and the deal fails here. This check comes first because an invalid deal would also fail
    // IsSolvable and be shuffled instead.
    if (!SlidingBoard::IsValid(cells)) {
        stage::Log::Write("MINIGAME", GetObject()->GetName() + ": the tiles are not numbered 1 to 8 once each; the board starts solved");
        return SlidingBoard::Solved();
    }
    if (!SlidingBoard::IsSolvable(cells)) {
        stage::Log::Write("MINIGAME", GetObject()->GetName() + ": the tiles' numbering cannot be solved (" +
                                          stage::NumberFormat::ToDecimal(SlidingBoard::Inversions(cells)) +
                                          " pairs out of order); a solvable deal is used instead");
        return SlidingBoard::Shuffled(std::uint32_t(shuffleSeed));
    }
    return cells;
}

void PuzzleBoard::Start() {
    SetShown(LabelAJ.Get(), false);
    _board = SlidingBoard(BuildCells());
    for (int row = 0; row < SlidingBoard::SIZE; ++row) {
        for (int column = 0; column < SlidingBoard::SIZE; ++column) {
            // The empty cell holds 0, for which no tile is found as long as the tiles are numbered
            // from 1.
            if (PuzzleItemClicked* tile = GetTile(_board.At(row, column))) tile->MoveToPosition(row, column);
        }
    }
    const SlidingBoard::Cell empty = _board.GetEmptyCell();
    emptyCellI = empty.row;
    emptyCellJ = empty.column;
    // The last cell's centre is recorded whatever the deal is, and later moves do not update it.
    if (const stage::Collider2D* cell = GetCellCollider(SlidingBoard::SIZE - 1, SlidingBoard::SIZE - 1)) {
        emptyCellPos = cell->GetBounds().Center();
    }
    stage::Ref<PuzzleBoard> self(this);
    BeginMinigame([self] {
        if (PuzzleBoard* board = self.Get()) board->SkipMinigame();
    });
}

void PuzzleBoard::ClickedOnCellWithNumber(int number) {
    if (animationStarted || !AcceptsInput() || !_board.CanMove(number)) return;
    PuzzleItemClicked* tile = GetTile(number);
    const SlidingBoard::Cell empty = _board.GetEmptyCell();
    // Both are checked before anything changes: MoveToPosition does nothing without a cell, and
    // the board would then move on without its picture.
    if (!tile || !GetCellCollider(empty.row, empty.column)) return;
    tile->MoveToPosition(empty.row, empty.column);
    // The board moves after the picture, since the move changes the empty cell; the target was
    // copied above. If tile 1 lies at row 1, column 2 with the empty cell at row 2, column 2, the
    // tile goes down and row 1, column 2 becomes empty.
    _board.Move(number);
    emptyCellI = _board.GetEmptyCell().row;
    emptyCellJ = _board.GetEmptyCell().column;
    PlaySound(_selectSound);
    if (CheckGameState()) StartCompletion();
}

void PuzzleBoard::SkipMinigame() { StartCompletion(); }

void PuzzleBoard::StartCompletion() {
    // The flag is tested first, so BeginCompletion is not asked again once the animation has
    // started.
    if (animationStarted || !BeginCompletion()) return;
    animationStarted = true;
    SetBusy(true);
    StartRoutine(CompletionAnimation());
}

stage::Routine PuzzleBoard::CompletionAnimation() {
    // The routine spans many frames, so it keeps handles and asks them again after each wait; the
    // frame or the cap may be gone by then, and the rest still plays.
    stage::Ref<stage::SpriteRenderer> frame = frameNeedToDisable;
    if (stage::SpriteRenderer* renderer = frame.Get()) renderer->SetEnabled(false);
    SetShown(frameNeedToEnable.Get(), true);
    const stage::Vec3 frameScale = frame.Get() ? frame->GetTransform().GetLocalScale() : stage::Vec3{1, 1, 1};
    // The pulse is added to the frame's own scale: from 1 it grows to 1.3 in the first 0.4 seconds
    // and shrinks back in the next.
    const stage::Vec3 pulsed = frameScale + stage::Vec3{PULSE, PULSE, PULSE};
    stage::Ref<stage::Object> cap = CapObject;
    const stage::Vec3 capStart = cap.Get() ? cap->GetTransform().GetLocalPosition() : stage::Vec3{};
    const stage::Vec3 capUp = capStart + stage::Vec3{0, CAP_RISE, 0};

    for (float elapsed = 0; elapsed < PHASE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        if (frame.Get()) frame->GetTransform().SetLocalScale(stage::Mathf::Lerp(frameScale, pulsed, elapsed / PHASE_SECONDS));
        co_await stage::NextFrame();
    }
    for (float elapsed = 0; elapsed < PHASE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        const float t = elapsed / PHASE_SECONDS;
        if (frame.Get()) frame->GetTransform().SetLocalScale(stage::Mathf::Lerp(pulsed, frameScale, t));
        // The cap rises while the frame shrinks, both on the same t: after 0.2 seconds t is 0.5
        // and the cap is 11 of its 22 units up.
        if (cap.Get()) cap->GetTransform().SetLocalPosition(stage::Mathf::Lerp(capStart, capUp, t));
        co_await stage::NextFrame();
    }
    if (frame.Get()) frame->GetTransform().SetLocalScale(frameScale);
    // The sprite changes between the rise and the fall, so the cap is already sealed on its way
    // down.
    if (auto* capSprite = cap.Get() ? cap->GetComponent<stage::SpriteRenderer>() : nullptr) {
        if (auto closed = ClosedCap.Get()) capSprite->SetSprite(closed);
        capSprite->SetSortingOrder(CLOSED_CAP_ORDER);
    }
    SetShown(LabelAJ.Get(), true);
    // The fall begins at exactly capUp, which makes up for the rise loop stopping just short of
    // it.
    for (float elapsed = 0; elapsed < PHASE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        if (cap.Get()) cap->GetTransform().SetLocalPosition(stage::Mathf::Lerp(capUp, capStart, elapsed / PHASE_SECONDS));
        co_await stage::NextFrame();
    }
    if (cap.Get()) cap->GetTransform().SetLocalPosition(capStart);
    PlaySound(_winSound);
    // A fresh handle for the callback, which may be called after this routine has ended and the
    // board has gone.
    stage::Ref<PuzzleBoard> self(this);
    EndMinigame([self] {
        if (PuzzleBoard* board = self.Get()) board->CompleteLevel();
    });
}

void PuzzleBoard::CompleteLevel() {
    stage::Object* root = _minigame.Get() ? _minigame.Get() : GetObject();
    HandOverPrize(root, LabelAJ.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PuzzleBoard, "PuzzleBoard")
