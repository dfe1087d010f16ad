#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/minigames/Minigame.h"

namespace stage {
class AudioSource;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The torn flyer: the player drags paper pieces until they form one sheet. Pieces that meet join
// a group that moves as one; when one group is left the finished flyer fades in over them, the
// glow flares and fades, the flyer shrinks away and is collected as the episode's clue.
class PuzzleManager : public Minigame {
public:
    static void Describe(stage::Schema<PuzzleManager>& s);

    static constexpr float FADE_SPEED = 1.1f;   // alpha per second
    static constexpr float SHRINK_SECONDS = 0.7f;
    static constexpr float SHRUNK_SCALE = 0.05f;

    // The group holding piece, with piece moved to its front; empty when piece is in none.
    std::vector<stage::Object*> GetAllConnectedPieces(stage::Object* piece);
    // Joins part1's group into part2's; completes the puzzle when one group is left.
    void SetConnected(stage::Object* part1, stage::Object* part2);
    bool GetCompletedStatus() const { return setOfPieces.size() == 1; }
    void PuzzlePartDragStarted();
    void SkipMinigame();
    void Completed();

    const std::vector<stage::Ref<stage::Object>>& GetParts() const { return parts; }
    size_t GroupCount() const { return setOfPieces.size(); }
    stage::Object* GetFlyer() const { return Flyer.Get(); }

protected:
    void Start() override;

private:
    stage::Routine ShowFlyer();
    stage::Routine FlareAndCollect();

    // Configuration
    std::vector<stage::Ref<stage::Object>> parts;
    stage::Ref<stage::Object> Flyer;
    stage::Ref<stage::Object> FlyerEffect;
    stage::Ref<stage::Object> ParentForFlyer;
    stage::Ref<stage::Object> Background;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _paperDragSound;
    stage::Ref<stage::AudioSource> _paperConnectedSound;
    stage::Ref<stage::AudioSource> _winSound;

    // Run-time state
    std::vector<std::vector<stage::Ref<stage::Object>>> setOfPieces;
    stage::Vec3 startPosition;
};

}  // namespace hog
