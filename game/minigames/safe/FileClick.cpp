/*
 * Passes a tap on the file to the nearest SafeOpener above it, then hides the file's own object.
 */
#include "game/minigames/safe/FileClick.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/minigames/safe/SafeOpener.h"

namespace hog {

void FileClick::Describe(stage::Schema<FileClick>& s) {
    s.Field("KateFile", &FileClick::KateFile);
    s.Field("clue", &FileClick::clue);
}

void FileClick::OnPointerUp(const stage::Pointer&) {
    SafeOpener* opener = nullptr;
    for (stage::Object* o = GetObject()->GetParent(); o && !opener; o = o->GetParent()) opener = o->GetComponent<SafeOpener>();
    // A tap before the safe is open, or while the opener takes no input, leaves the file lying
    // there for a later one.
    if (!opener || !opener->IsOpen() || !opener->AcceptsInput()) return;
    opener->FileOpened(KateFile.Get(), clue.Get());
    GetObject()->SetActive(false);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::FileClick, "FileClick")
