/*
 * Carries the safe from the ring puzzle to the handed-over clue. Each ring turn arrives through
 * Rotated, which compares the angles and, when all are upright, calls CompleteMinigame; a skip
 * enters at the same place. Open then turns the wheel for a fixed time and swaps the closed safe
 * for the open one. After that FileOpened shows the file, and the callback given to EndMinigame
 * runs CollectFileClue, which gives out the clue. _open separates the two halves: it stops a
 * second opening and lets the file be taken.
 */
#include "game/minigames/safe/SafeOpener.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/safe/RingTurn.h"
#include "game/minigames/safe/SafePicRotatedPart.h"

namespace hog {

namespace {

// Accepts null, so callers can pass objects that were left unset.
void SetShown(stage::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void SafeOpener::Describe(stage::Schema<SafeOpener>& s) {
    s.Field("rotatedPart_1", &SafeOpener::rotatedPart_1);
    s.Field("rotatedPart_2", &SafeOpener::rotatedPart_2);
    s.Field("rotatedPart_3", &SafeOpener::rotatedPart_3);
    s.Field("vintObject", &SafeOpener::vintObject);
    s.Field("openedSafe", &SafeOpener::openedSafe);
    s.Field("_minigame", &SafeOpener::_minigame);
    s.Field("_safeLockTurning", &SafeOpener::_safeLockTurning);
    s.Field("_safeOpening", &SafeOpener::_safeOpening);
    s.State("_open", &SafeOpener::_open);
    s.Method("CompleteMinigame", &SafeOpener::CompleteMinigame);
    s.Method("CloseMinigame", &SafeOpener::CloseMinigame);
}

// Indices run from 0 to 2; any other index, an unset object or one without the ring component
// gives null.
SafePicRotatedPart* SafeOpener::GetRing(int index) const {
    const stage::Ref<stage::Object>* rings[] = {&rotatedPart_1, &rotatedPart_2, &rotatedPart_3};
    if (index < 0 || index >= 3) return nullptr;
    stage::Object* o = rings[index]->Get();
    return o ? o->GetComponent<SafePicRotatedPart>() : nullptr;
}

void SafeOpener::Start() {
    // The wheel's animation is held back here until Open switches it on.
    if (auto* animator = vintObject.Get() ? vintObject->GetComponent<stage::Animator>() : nullptr) animator->SetEnabled(false);
    stage::Ref<SafeOpener> self(this);
    BeginMinigame([self] {
        if (SafeOpener* safe = self.Get()) safe->CompleteMinigame();
    });
}

bool SafeOpener::CheckState() const {
    std::array<int, RingTurn::RING_COUNT> angles{};
    for (int i = 0; i < RingTurn::RING_COUNT; ++i) {
        const SafePicRotatedPart* ring = GetRing(i);
        // A missing ring cannot hold the door shut.
        angles[size_t(i)] = ring ? ring->GetRotationZ() : 0;
    }
    return RingTurn::AllUpright(angles);
}

void SafeOpener::Rotated() {
    PlaySound(_safeLockTurning);
    if (CheckState()) CompleteMinigame();
}

void SafeOpener::CompleteMinigame() {
    // _open is set as the opening starts, not when it ends, so a skip during the wheel's turn does
    // not play it twice.
    if (_open) return;
    _open = true;
    SetBusy(true);
    for (int i = 0; i < RingTurn::RING_COUNT; ++i) {
        if (SafePicRotatedPart* ring = GetRing(i)) {
            // With the collider off the picture takes no more taps. Its object is still needed:
            // Open finds the rings' parent through rotatedPart_1.
            if (auto* collider = ring->GetComponent<stage::Collider2D>()) collider->SetEnabled(false);
            stage::World::Destroy(ring);
        }
    }
    PlaySound(_safeOpening);
    StartRoutine(Open());
}

stage::Routine SafeOpener::Open() {
    stage::Ref<stage::Object> wheel = vintObject;
    auto* animator = wheel.Get() ? wheel->GetComponent<stage::Animator>() : nullptr;
    if (animator) animator->SetEnabled(true);
    const float from = wheel.Get() ? wheel->GetTransform().GetLocalRotation() : 0;
    for (float elapsed = 0; elapsed < OPENING_SECONDS; elapsed += stage::Time::DeltaTime()) {
        // Only a wheel without an animator is turned by hand: after 0.6 of the 1.2 s it stands 135
        // degrees clockwise of its start.
        if (!animator && wheel.Get()) wheel->GetTransform().SetLocalRotation(from + WHEEL_TURN_DEGREES * elapsed / OPENING_SECONDS);
        co_await stage::NextFrame();
    }
    // The rings are hidden together through the first one's parent, so they have to share it.
    stage::Object* ringsParent = rotatedPart_1.Get() ? rotatedPart_1->GetParent() : nullptr;
    SetShown(ringsParent, false);
    SetShown(wheel.Get(), false);
    SetShown(openedSafe.Get(), true);
    // The file is the player's now.
    SetBusy(false);
}

void SafeOpener::FileOpened(stage::Object* file, stage::Object* clue) {
    // Completion begins with the file, not with the door: an open safe is not yet a finished
    // minigame.
    if (!_open || !BeginCompletion()) return;
    SetShown(file, true);
    stage::Ref<SafeOpener> self(this);
    stage::Ref<stage::Object> fileRef(file);
    stage::Ref<stage::Object> clueRef(clue);
    // The file stays in view until this callback runs. It holds handles, since the safe, file or
    // clue may be gone by then.
    EndMinigame([self, fileRef, clueRef] {
        if (SafeOpener* safe = self.Get()) safe->CollectFileClue(fileRef.Get(), clueRef.Get());
    });
}

void SafeOpener::CollectFileClue(stage::Object* file, stage::Object* clue) {
    SetShown(file, false);
    ShowPrizeAsClue(clue);
    CloseMinigame();
    // Without a _minigame object the safe's own object stands in for it.
    HandOverPrize(_minigame.Get() ? _minigame.Get() : GetObject(), clue);
}

void SafeOpener::CloseMinigame() { SetShown(GetObject(), false); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SafeOpener, "SafeOpener")
