#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/minigames/Minigame.h"

namespace stage {
class AudioSource;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class SafePicRotatedPart;

// The wall safe behind three picture rings: when all three pictures stand upright the wheel
// turns, the door opens and a file lies inside; the file, once read and talked over, hands over
// the clue it holds.
class SafeOpener : public Minigame {
public:
    static void Describe(stage::Schema<SafeOpener>& s);

    static constexpr float OPENING_SECONDS = 1.2f;
    // How far the wheel turns while the door unlocks, when it has no animation of its own.
    static constexpr float WHEEL_TURN_DEGREES = -270.0f;

    void Rotated();
    bool CheckState() const;
    // The door opens (also the skip): the rings stop turning.
    void CompleteMinigame();
    void SkipMinigame() { CompleteMinigame(); }
    // The file in the open safe was tapped.
    void FileOpened(stage::Object* file, stage::Object* clue);
    void CollectFileClue(stage::Object* file, stage::Object* clue);
    void CloseMinigame();

    bool IsOpen() const { return _open; }
    SafePicRotatedPart* GetRing(int index) const;

protected:
    void Start() override;

private:
    stage::Routine Open();

    // Configuration
    stage::Ref<stage::Object> rotatedPart_1;
    stage::Ref<stage::Object> rotatedPart_2;
    stage::Ref<stage::Object> rotatedPart_3;
    stage::Ref<stage::Object> vintObject;
    stage::Ref<stage::Object> openedSafe;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _safeLockTurning;
    stage::Ref<stage::AudioSource> _safeOpening;

    // Run-time state
    bool _open = false;
};

}  // namespace hog
