/*
 * Turns pointer events on the key into two optional callbacks; with no listener set, a press or
 * release does nothing.
 */
#include "game/minigames/morse/Telegraph.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"

namespace hog {

void Telegraph::Describe(stage::Schema<Telegraph>&) {}

void Telegraph::OnPointerDown(const stage::Pointer&) {
    if (OnTelegrapghMouseDown) OnTelegrapghMouseDown();
}

void Telegraph::OnPointerUp(const stage::Pointer&) {
    if (OnTelegrapghMouseUp) OnTelegrapghMouseUp();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Telegraph, "Telegraph")
