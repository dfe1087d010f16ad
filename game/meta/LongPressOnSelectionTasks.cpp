/*
 * Times a press on this object and, once it outlasts the threshold, notifies the nearest
 * MetaGameTask on the object itself or up its parents. The pointer handlers only keep flags and
 * the start time; Update makes the decision frame by frame, at most once for each press.
 */
#include "game/meta/LongPressOnSelectionTasks.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRaycast.h"
#include "game/meta/MetaGameTask.h"
#include "game/story/DialogSystemController.h"

namespace hog {

void LongPressOnSelectionTasks::Describe(stage::Schema<LongPressOnSelectionTasks>& s) {
    s.Field("durationThreshold", &LongPressOnSelectionTasks::durationThreshold);
    s.State("isPointerDown", &LongPressOnSelectionTasks::isPointerDown);
    s.State("longPressTriggered", &LongPressOnSelectionTasks::longPressTriggered);
}

void LongPressOnSelectionTasks::OnPointerDown(const stage::Pointer&) {
    timePressStarted = stage::Time::TimeSinceStart();
    isPointerDown = true;
    longPressTriggered = false;
}

void LongPressOnSelectionTasks::OnPointerUp(const stage::Pointer&) { isPointerDown = false; }
void LongPressOnSelectionTasks::OnPointerExit(const stage::Pointer&) { isPointerDown = false; }

void LongPressOnSelectionTasks::Update() {
    if (!isPointerDown || longPressTriggered || DialogSystemController::isConversationShows) return;
    // The clock keeps running while UI covers the pointer, so the press can fire as soon as the
    // pointer is clear of it.
    if (stage::UiRaycast::IsPointerOverUIObject(stage::Input::PointerPosition().XY())) return;
    if (stage::Time::TimeSinceStart() - timePressStarted <= durationThreshold) return;
    // Set before the search, so a press that finds no task is also finished and the parents are
    // not walked again every frame.
    longPressTriggered = true;
    for (stage::Object* o = GetObject(); o; o = o->GetParent()) {
        if (MetaGameTask* task = o->GetComponent<MetaGameTask>()) {
            task->CompleteFromLongPress();
            return;
        }
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LongPressOnSelectionTasks, "LongPressOnSelectionTasks")
