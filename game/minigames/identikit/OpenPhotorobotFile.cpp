/*
 * Swaps the closed file for the open one on a press, unless the nearest PhotorobotManager above
 * refuses input.
 */
#include "game/minigames/identikit/OpenPhotorobotFile.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/minigames/identikit/PhotorobotManager.h"

namespace hog {

void OpenPhotorobotFile::Describe(stage::Schema<OpenPhotorobotFile>& s) { s.Field("NeedToShow", &OpenPhotorobotFile::NeedToShow); }

void OpenPhotorobotFile::OnPointerDown(const stage::Pointer&) {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* manager = o->GetComponent<PhotorobotManager>()) {
            // A refused press changes nothing, so the file can be pressed again. With no manager
            // above, the loop runs out and the file opens.
            if (!manager->AcceptsInput()) return;
            break;
        }
    }
    if (stage::Object* open = NeedToShow.Get()) open->SetActive(true);
    GetObject()->SetActive(false);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::OpenPhotorobotFile, "OpenPhotorobotFile")
