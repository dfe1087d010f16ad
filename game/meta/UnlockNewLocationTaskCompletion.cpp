#include "game/meta/UnlockNewLocationTaskCompletion.h"

#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/meta/LocationArrowStateController.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameLocation.h"
#include "game/meta/MetaGameTask.h"
#include "game/story/DialogSystemController.h"

namespace hog {

void UnlockNewLocationTaskCompletion::Describe(stage::Schema<UnlockNewLocationTaskCompletion>& s) {
    s.Field("_locationType", &UnlockNewLocationTaskCompletion::_locationType);
}

void UnlockNewLocationTaskCompletion::Start() {
    // A location restored after its unlock shows the open way.
    GetObject()->SetActive(MetaGameLocation::GetLocationByType(_locationType).IsUnlocked());
}

void UnlockNewLocationTaskCompletion::Complete(int /*taskIndex*/, bool withAnimation) {
    if (!withAnimation) {
        RepairRestoredUnlock();
        return;
    }
    MetaGameController* meta = MetaGameController::Instance.Get();
    if (!meta) return;
    meta->CompleteLocation(_locationType);
    // The way is open now; a restore shows it from the start.
    GetObject()->SetActive(true);
    meta->OpenTasksDialog();
    const stage::Ref<MetaGameTask> task(GetComponent<MetaGameTask>());
    const MetaGameLocationType next = _locationType;
    meta->GetReward([task, next] {
        if (MetaGameTask* t = task.Get()) t->SignalTaskEnd();
        if (DialogSystemController* dialogs = DialogSystemController::Instance.Get()) {
            dialogs->SetOnCompletedAction([next] {
                if (DialogSystemController* d = DialogSystemController::Instance.Get()) d->SetOnCompletedAction(nullptr);
                if (MetaGameController* m = MetaGameController::Instance.Get()) m->UnlockNextLocation(next);
            });
        } else if (MetaGameController* m = MetaGameController::Instance.Get()) {
            m->UnlockNextLocation(next);
        }
    });
}

void UnlockNewLocationTaskCompletion::RepairRestoredUnlock() {
    // The purchase stores the unlock with it, so a restored unlock task whose location is still
    // locked is progress stored before this place held the unlock task (its tasks were bought
    // under other content): the way opens now rather than the chain ending here for good.
    MetaGameLocation& next = MetaGameLocation::GetLocationByType(_locationType);
    if (!next.IsUnlocked()) {
        stage::Log::Write("META", "the unlock task of a restored location was done with " + next.GetPrefPrefix() +
                                      " still locked; opening it");
        next.Unlock();
        if (GamePreferences::Get(PrefKeys::REACHED_META_LOCATION) < next.GetLocationIndex()) {
            GamePreferences::Set(PrefKeys::REACHED_META_LOCATION, next.GetLocationIndex());
        }
        // The ways drawn in this location were set up while it was still locked.
        for (LocationArrowStateController* arrow : stage::World::FindObjectsOfType<LocationArrowStateController>()) {
            arrow->ShowState();
        }
    }
    GetObject()->SetActive(true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::UnlockNewLocationTaskCompletion, "UnlockNewLocationTaskCompletion")
