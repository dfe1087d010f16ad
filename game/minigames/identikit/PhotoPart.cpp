/*
 * Lets the player drag one part and tells the PhotorobotManager above when a drag begins and ends.
 * _held ties the drag and release to an accepted press, while founded, set by the manager on
 * completion, locks the part.
 */
#include "game/minigames/identikit/PhotoPart.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/input/Pointer.h"
#include "game/minigames/identikit/PhotorobotManager.h"

namespace hog {

void PhotoPart::Describe(stage::Schema<PhotoPart>& s) {
    s.State("offset", &PhotoPart::offset);
    s.State("founded", &PhotoPart::founded);
}

PhotorobotManager* PhotoPart::Manager() const {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* manager = o->GetComponent<PhotorobotManager>()) return manager;
    }
    return nullptr;
}

void PhotoPart::OnPointerDown(const stage::Pointer& pointer) {
    // Cleared first, so a refused press cannot carry on an earlier drag.
    _held = false;
    PhotorobotManager* manager = Manager();
    if (founded || !manager || !manager->AcceptsInput()) return;
    manager->OnPieceDragged();
    offset = GetTransform().GetPosition() - PhotorobotManager::PointerWorld(pointer);
    offset.z = 0;
    _held = true;
}

void PhotoPart::OnPointerDrag(const stage::Pointer& pointer) {
    if (!_held || founded) return;
    stage::Vec3 position = PhotorobotManager::PointerWorld(pointer) + offset;
    position.z = GetTransform().GetPosition().z;
    GetTransform().SetPosition(position);
}

void PhotoPart::OnPointerUp(const stage::Pointer& pointer) {
    if (!_held) return;
    // Take the part to the release point first, as the check reads its position.
    OnPointerDrag(pointer);
    _held = false;
    // Last on purpose: a complete face makes the manager destroy this component.
    if (PhotorobotManager* manager = Manager()) manager->CheckRightOrder();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PhotoPart, "PhotoPart")
