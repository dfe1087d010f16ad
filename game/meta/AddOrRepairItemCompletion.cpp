/*
 * Swaps one set of objects for another when a task is completed. Without animation the swap is
 * immediate and no task end is signalled; with it, the fades run side by side and the task hears
 * of its end once.
 */
#include "game/meta/AddOrRepairItemCompletion.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "game/meta/MetaFades.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTask.h"
#include "game/sound/SFXMetaGameSounds.h"

namespace hog {

void AddOrRepairItemCompletion::Describe(stage::Schema<AddOrRepairItemCompletion>& s) {
    s.Field("_needToAppear", &AddOrRepairItemCompletion::_needToAppear);
    s.Field("_needToGone", &AddOrRepairItemCompletion::_needToGone);
    s.Field("_particle", &AddOrRepairItemCompletion::_particle);
}

void AddOrRepairItemCompletion::Complete(int /*taskIndex*/, bool withAnimation) {
    if (MetaGameController* meta = MetaGameController::Instance.Get()) meta->CloseTasksDialog();
    if (!withAnimation) {
        for (const auto& o : _needToAppear) MetaFades::Show(o, true);
        for (const auto& o : _needToGone) MetaFades::Show(o, false);
        return;
    }
    const stage::Ref<MetaGameTask> task(GetComponent<MetaGameTask>());
    // Holds a handle and looks the task up when called, as the task may be gone by the time a fade
    // ends.
    const auto signal = [task] {
        if (MetaGameTask* t = task.Get()) t->SignalTaskEnd();
    };
    // One end per completion, however many things appear: the first fade-in's.
    bool signalled = false;
    for (const auto& o : _needToAppear) {
        if (!o) continue;
        if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlayAddItemSound();
        // Made transparent before it is activated, or it would flash at full strength before the
        // fade.
        MetaFades::SetTreeAlpha(*o.Get(), 0);
        o->SetActive(true);
        MetaFades::Run(*this, MetaFades::Fade(o, 0, 1, FADE_SECONDS, signalled ? std::function<void()>{} : signal));
        signalled = true;
    }
    // With nothing to fade in there is no fade to carry the signal, so a plain wait of the same
    // length does.
    if (!signalled) MetaFades::Run(*this, MetaFades::After(FADE_SECONDS, signal));
    for (const auto& o : _needToGone) {
        if (!o) continue;
        // Activated first, so that the fade-out can be seen even if the object was hidden.
        o->SetActive(true);
        MetaFades::Run(*this, MetaFades::Fade(o, 1, 0, FADE_SECONDS));
    }
    MetaFades::Show(_particle, true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::AddOrRepairItemCompletion, "AddOrRepairItemCompletion")
