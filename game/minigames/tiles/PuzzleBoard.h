#pragma once
#include <cstdint>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/tiles/SlidingBoard.h"

namespace stage {
class AudioSource;
class Collider2D;
class Object;
class SpriteRenderer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PuzzleItemClicked;

// The sliding tiles on the box lid: eight tiles and an empty cell on a 3 x 3 board. A tile next
// to the empty cell slides into it; when the tiles read 1 to 8, the frame pulses, the bottle's
// cap jumps off and comes back sealed, and after the end conversation the label is handed over.
class PuzzleBoard : public Minigame {
public:
    static void Describe(stage::Schema<PuzzleBoard>& s);

    // The deal of BoardItems entries per cell, row by row; -1 is the empty cell.
    static constexpr int START_LAYOUT[9] = {7, 5, 4, 2, 3, 0, 1, 6, -1};
    static constexpr float PHASE_SECONDS = 0.4f;
    static constexpr float PULSE = 0.3f;
    // In the cap's parent's units.
    static constexpr float CAP_RISE = 22.0f;
    static constexpr int CLOSED_CAP_ORDER = 20;

    void ClickedOnCellWithNumber(int number);
    const stage::Collider2D* GetCellCollider(int row, int column) const;
    const stage::Collider2D* GetEmptyCellCollider() const;
    SlidingBoard::Cell GetEmptyCellPosition() const { return _board.GetEmptyCell(); }
    bool CheckGameState() const { return _board.IsSolved(); }
    void SkipMinigame();
    // After the end conversation: the label is collected.
    void CompleteLevel();

    const SlidingBoard& GetBoard() const { return _board; }
    bool IsAnimationStarted() const { return animationStarted; }
    PuzzleItemClicked* GetTile(int number) const;

protected:
    void Start() override;

private:
    // Tile numbers per cell from the authored deal; an unsolvable deal is replaced by a seeded
    // solvable one, so the lid can always be finished.
    SlidingBoard::Cells BuildCells() const;
    void StartCompletion();
    stage::Routine CompletionAnimation();

    // Configuration
    std::vector<stage::Ref<stage::Collider2D>> BoardColliders;
    std::vector<stage::Ref<stage::Object>> BoardItems;
    stage::Ref<stage::SpriteRenderer> frameNeedToDisable;
    stage::Ref<stage::Object> frameNeedToEnable;
    stage::Ref<stage::Object> CapObject;
    stage::AssetRef<stage::Sprite> ClosedCap;
    stage::Ref<stage::Object> LabelAJ;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _selectSound;
    stage::Ref<stage::AudioSource> _winSound;
    int shuffleSeed = 26;

    // Run-time state
    SlidingBoard _board;
    int emptyCellI = 2;
    int emptyCellJ = 2;
    stage::Vec3 emptyCellPos;
    bool animationStarted = false;
};

}  // namespace hog
