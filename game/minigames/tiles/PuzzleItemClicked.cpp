/*
 * Passes a press on a tile to the board above it and places the tile on a cell when the board
 * asks. The tile keeps only its number; where it lies and whether it may move is the board's
 * knowledge.
 */
#include "game/minigames/tiles/PuzzleItemClicked.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/tiles/PuzzleBoard.h"

namespace hog {

void PuzzleItemClicked::Describe(stage::Schema<PuzzleItemClicked>& s) { s.Field("number", &PuzzleItemClicked::number); }

PuzzleBoard* PuzzleItemClicked::Board() const {
    // The search starts at the parent and takes the nearest board, so a tile outside a board
    // ignores presses and moves.
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* board = o->GetComponent<PuzzleBoard>()) return board;
    }
    return nullptr;
}

void PuzzleItemClicked::MoveToPosition(int row, int column) {
    PuzzleBoard* board = Board();
    const stage::Collider2D* cell = board ? board->GetCellCollider(row, column) : nullptr;
    if (!cell) return;
    stage::Vec3 centre = cell->GetBounds().Center();
    centre.z = 0;
    GetTransform().SetPosition(centre);
    // Row 1, column 2 gives 3 + 2 + 4 = 9; the nine cells take 4 to 12, one each.
    if (auto* sprite = GetComponent<stage::SpriteRenderer>()) sprite->SetSortingOrder(3 * row + column + 4);
}

void PuzzleItemClicked::OnPointerDown(const stage::Pointer&) {
    if (PuzzleBoard* board = Board()) board->ClickedOnCellWithNumber(number);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PuzzleItemClicked, "PuzzleItemClicked")
