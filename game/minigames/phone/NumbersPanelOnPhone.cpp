/*
 * Activates the enlarged card when the small one is pressed. An unset reference makes the press do
 * nothing, and pressing while the card is already shown changes nothing.
 */
#include "game/minigames/phone/NumbersPanelOnPhone.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void NumbersPanelOnPhone::Describe(stage::Schema<NumbersPanelOnPhone>& s) {
    s.Field("zoomedNumbersPanel", &NumbersPanelOnPhone::zoomedNumbersPanel);
}

void NumbersPanelOnPhone::OnPointerDown(const stage::Pointer&) {
    if (stage::Object* zoomed = zoomedNumbersPanel.Get()) zoomed->SetActive(true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::NumbersPanelOnPhone, "NumbersPanelOnPhone")
