/*
 * Turns a press on a flask into one pour and plays the flask's movement for it. The pour is
 * reported to the controller at the start of the movement, not when the flask is tipped. From then
 * until the flask is back, _away blocks further presses, so one trip counts as one pour.
 */
#include "game/minigames/draught/Flask.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/minigames/draught/SleepingDrugCntrl.h"

namespace hog {

void Flask::Describe(stage::Schema<Flask>& s) {
    s.Field("flaskID", &Flask::flaskID);
    s.Field("selectedPosition", &Flask::selectedPosition);
    s.Field("flaskColor", &Flask::flaskColor);
    s.State("startPosition", &Flask::startPosition);
}

// The resting pose is kept because each trip starts from it and ends by restoring it exactly.
void Flask::Awake() {
    startPosition = GetTransform().GetLocalPosition();
    _startRotation = GetTransform().GetLocalRotation();
}

// The search starts at the parent and takes the nearest ancestor with the component; null makes
// the flask ignore presses.
SleepingDrugCntrl* Flask::Controller() const {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* draught = o->GetComponent<SleepingDrugCntrl>()) return draught;
    }
    return nullptr;
}

void Flask::OnPointerDown(const stage::Pointer&) {
    SleepingDrugCntrl* draught = Controller();
    if (!draught || _away || !draught->AcceptsInput() || draught->IsMixingAnimationStarted()) return;
    // The controller is given a single character, so an empty or longer ID cannot be poured.
    if (flaskID.size() != 1) return;
    draught->AddFlask(flaskID[0], flaskColor);
    _away = true;
    StartRoutine(PourAndReturn());
}

stage::Routine Flask::PourAndReturn() {
    // Over the glass and tipped: it stays tipped while the stream runs into the glass.
    stage::Vec3 selected = selectedPosition;
    // Depth stays that of the resting place; only x and y come from selectedPosition.
    selected.z = startPosition.z;
    for (float elapsed = 0; elapsed < LIFT_SECONDS; elapsed += stage::Time::DeltaTime()) {
        const float t = elapsed / LIFT_SECONDS;
        GetTransform().SetLocalPosition(stage::Mathf::Lerp(startPosition, selected, t));
        GetTransform().SetLocalRotation(_startRotation + TIP_DEGREES * t);
        co_await stage::NextFrame();
    }
    GetTransform().SetLocalPosition(selected);
    GetTransform().SetLocalRotation(_startRotation + TIP_DEGREES);
    // The lift counts towards the total: 0.25 seconds up and 1.25 held make the 1.5 of
    // POUR_SECONDS plus IDLE_SECONDS.
    co_await stage::Wait(POUR_SECONDS + IDLE_SECONDS - LIFT_SECONDS);
    // Back to its place, upright.
    GetTransform().SetLocalRotation(_startRotation);
    GetTransform().SetLocalPosition(startPosition);
    _away = false;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Flask, "Flask")
