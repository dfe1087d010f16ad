/*
 * Shows the plants of a gardening task at once and plays a staggered row of scissors over them.
 * Start and Complete share _restoredFromProgress, so the plants stay visible whichever of the two
 * runs first. Without animation no scissors appear and no task end is signalled.
 */
#include "game/meta/GardeningTaskCompletion.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "game/meta/MetaFades.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTask.h"
#include "game/sound/SFXMetaGameSounds.h"

namespace hog {

void GardeningTaskCompletion::Describe(stage::Schema<GardeningTaskCompletion>& s) {
    s.Field("_needToEnable", &GardeningTaskCompletion::_needToEnable);
    s.Field("_scissors", &GardeningTaskCompletion::_scissors);
    s.State("_restoredFromProgress", &GardeningTaskCompletion::_restoredFromProgress);
}

void GardeningTaskCompletion::Start() {
    // Complete may run before Start; hiding the plants then would undo a finished task.
    if (_restoredFromProgress) return;
    for (const auto& o : _needToEnable) MetaFades::Show(o, false);
}

void GardeningTaskCompletion::Complete(int /*taskIndex*/, bool withAnimation) {
    if (MetaGameController* meta = MetaGameController::Instance.Get()) meta->CloseTasksDialog();
    for (const auto& o : _needToEnable) MetaFades::Show(o, true);
    if (!withAnimation) {
        _restoredFromProgress = true;
        return;
    }
    // Set too, so a start-up that comes after a purchase leaves the plants alone.
    _restoredFromProgress = true;
    const stage::Ref<MetaGameTask> task(GetComponent<MetaGameTask>());
    for (size_t i = 0; i < _scissors.size(); ++i) {
        const stage::Ref<stage::Object> scissors = _scissors[i];
        // The first pair alone signals, so the task ends once. That comes at about 1.5 seconds,
        // while later pairs may still be showing or yet to appear.
        const bool signals = i == 0;
        // Pairs overlap, since the gap is shorter than the time shown: the third appears at 2 *
        // 0.8 = 1.6 seconds and goes at about 3.1.
        MetaFades::Run(*this, MetaFades::After(float(i) * SCISSORS_GAP_SECONDS, [scissors, signals, task,
                                                                                   self = stage::Ref<GardeningTaskCompletion>(this)] {
            MetaFades::Show(scissors, true);
            if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlayScissorsSound();
            GardeningTaskCompletion* me = self.Get();
            if (!me) return;
            MetaFades::Run(*me, MetaFades::After(SCISSORS_SHOWN_SECONDS, [scissors, signals, task] {
                MetaFades::Show(scissors, false);
                if (signals) {
                    if (MetaGameTask* t = task.Get()) t->SignalTaskEnd();
                }
            }));
        }));
    }
    // Without scissors no pair can signal, so a wait as long as one pair's showing ends the task.
    if (_scissors.empty()) {
        MetaFades::Run(*this, MetaFades::After(SCISSORS_SHOWN_SECONDS, [task] {
            if (MetaGameTask* t = task.Get()) t->SignalTaskEnd();
        }));
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::GardeningTaskCompletion, "GardeningTaskCompletion")
