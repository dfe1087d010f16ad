/*
 * Deactivates its own object on a press. The card is not destroyed, so it can be activated again
 * later.
 */
#include "game/minigames/phone/ZoomedNumbersPanel.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void ZoomedNumbersPanel::Describe(stage::Schema<ZoomedNumbersPanel>&) {}

void ZoomedNumbersPanel::OnPointerDown(const stage::Pointer&) { GetObject()->SetActive(false); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ZoomedNumbersPanel, "ZoomedNumbersPanel")
