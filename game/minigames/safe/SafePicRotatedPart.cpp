/*
 * Keeps one ring's angle in whole degrees, turns it on a tap and tells the SafeOpener above it.
 * The transform is written from rotationZ and never read back, so rounding cannot spoil the exact
 * upright test.
 */
#include "game/minigames/safe/SafePicRotatedPart.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/minigames/safe/RingTurn.h"
#include "game/minigames/safe/SafeOpener.h"

namespace hog {

void SafePicRotatedPart::Describe(stage::Schema<SafePicRotatedPart>& s) {
    s.Field("startRotZ", &SafePicRotatedPart::startRotZ);
    s.State("rotationZ", &SafePicRotatedPart::rotationZ);
}

void SafePicRotatedPart::Awake() {
    // A start of 72 comes upright in two taps (36, 0), while 50 goes to 14 and then -22 and misses
    // 0 for good.
    if (startRotZ % RingTurn::STEP != 0) {
        stage::Log::Write("MINIGAME", GetObject()->GetName() + ": a start angle off the 36-degree steps never comes upright");
    }
    rotationZ = startRotZ;
    GetTransform().SetLocalRotation(float(rotationZ));
}

bool SafePicRotatedPart::IsUpright() const { return RingTurn::IsUpright(rotationZ); }

// The search begins at the parent and takes the nearest opener; a ring outside a safe gets null
// and ignores taps.
SafeOpener* SafePicRotatedPart::Opener() const {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* opener = o->GetComponent<SafeOpener>()) return opener;
    }
    return nullptr;
}

void SafePicRotatedPart::Turn() {
    rotationZ = RingTurn::Next(rotationZ);
    GetTransform().SetLocalRotation(float(rotationZ));
}

void SafePicRotatedPart::OnPointerUp(const stage::Pointer&) {
    SafeOpener* opener = Opener();
    if (!opener || !opener->AcceptsInput()) return;
    // Turn comes first because Rotated reads the new angle to decide whether the safe opens.
    Turn();
    opener->Rotated();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SafePicRotatedPart, "SafePicRotatedPart")
