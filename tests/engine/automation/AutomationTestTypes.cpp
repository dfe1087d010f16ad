/*
 * Implements two scene components for the automation tests and registers them by name. One records
 * the pointer events and touch input that reach it, the other requests a scene change after a
 * delay. Each Describe lists the members the schema exposes, while Update and the pointer handlers
 * change the run-time values.
 */
#include "tests/engine/automation/AutomationTestTypes.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/scene/SceneManager.h"

namespace stage::testing {

// Drags, exits, touch and pinch totals and the recorded positions are not in the schema, so a test
// has to read those from the component itself.
void AutomationProbe::Describe(Schema<AutomationProbe>& s) {
    s.Field("label", &AutomationProbe::label);
    s.Field("buddy", &AutomationProbe::buddy);
    s.Field("spot", &AutomationProbe::spot);
    s.State("updates", &AutomationProbe::updates);
    s.State("downs", &AutomationProbe::downs);
    s.State("ups", &AutomationProbe::ups);
}

void AutomationProbe::Update() {
    ++updates;
    // Keeps the peak: touch counts of 1, 2, 1 over three updates leave 2.
    maxTouches = std::max(maxTouches, Input::TouchCount());
    pinchSum += Input::PinchDelta();
}

void AutomationProbe::OnPointerDown(const Pointer& p) {
    ++downs;
    downAt = {p.position.x, p.position.y};
}

void AutomationProbe::OnPointerDrag(const Pointer& p) {
    ++drags;
    lastDragAt = {p.position.x, p.position.y};
}

void AutomationProbe::OnPointerUp(const Pointer& p) {
    ++ups;
    upAt = {p.position.x, p.position.y};
}

void AutomationProbe::OnPointerExit(const Pointer&) { ++exits; }

void AutomationSceneSwitch::Describe(Schema<AutomationSceneSwitch>& s) {
    s.Field("nextScene", &AutomationSceneSwitch::nextScene);
    s.Field("afterSeconds", &AutomationSceneSwitch::afterSeconds);
}

void AutomationSceneSwitch::Update() {
    _elapsed += Time::DeltaTime();
    if (_done || _elapsed < afterSeconds) return;
    // Set before the load is requested, so further updates of this object cannot request it again.
    _done = true;
    SceneManager::LoadScene(nextScene);
}

}  // namespace stage::testing

STAGE_REGISTER_TYPE(stage::testing::AutomationProbe, "AutomationProbe")
STAGE_REGISTER_TYPE(stage::testing::AutomationSceneSwitch, "AutomationSceneSwitch")
