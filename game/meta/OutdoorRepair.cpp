/*
 * Plays an outdoor repair task and reports its end to the MetaGameTask on the same object.
 * Complete shows the mended parts at once, then either hides the old ones straight away or starts
 * timed fades and hammers. Both ways meet in CommonEnding, which signals the end after the
 * animated one.
 */
#include "game/meta/OutdoorRepair.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "game/meta/MetaFades.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTask.h"
#include "game/sound/SFXMetaGameSounds.h"

namespace hog {

void OutdoorRepair::Describe(stage::Schema<OutdoorRepair>& s) {
    s.Field("_needToEnable", &OutdoorRepair::_needToEnable);
    s.Field("_needToGone", &OutdoorRepair::_needToGone);
    s.Field("_needToGoneWithAnim", &OutdoorRepair::_needToGoneWithAnim);
    s.Field("_hummers", &OutdoorRepair::_hummers);
    s.State("alreadyCalled", &OutdoorRepair::alreadyCalled);
}

void OutdoorRepair::Complete(int /*taskIndex*/, bool withAnimation) {
    if (MetaGameController* meta = MetaGameController::Instance.Get()) meta->CloseTasksDialog();
    for (const auto& o : _needToEnable) MetaFades::Show(o, true);
    if (!withAnimation) {
        for (const auto& o : _needToGoneWithAnim) MetaFades::Show(o, false);
        CommonEnding(false);
        return;
    }
    const stage::Ref<OutdoorRepair> self(this);
    const auto ending = [self] {
        if (OutdoorRepair* me = self.Get()) me->CommonEnding(true);
    };
    for (const auto& o : _needToGoneWithAnim) {
        // Each fade carries the ending, so CommonEnding can run once per faded object;
        // alreadyCalled lets just the first of them signal.
        if (o) MetaFades::Run(*this, MetaFades::Fade(o, 1, 0, FADE_SECONDS, ending));
    }
    // With nothing to fade, a timer of the same length brings the ending.
    if (_needToGoneWithAnim.empty()) MetaFades::Run(*this, MetaFades::After(FADE_SECONDS, ending));
    for (size_t i = 0; i < _hummers.size(); ++i) {
        const stage::Ref<stage::Object> hammer = _hummers[i];
        // Hammer i appears at i * 0.8 s and stays 1.2 s, so neighbours overlap by 0.4 s: the first
        // is hidden at 1.2 s, the second shows from 0.8 s to 2.0 s. The end signal does not wait
        // for them.
        MetaFades::Run(*this, MetaFades::After(float(i) * HAMMER_GAP_SECONDS, [hammer, self] {
            MetaFades::Show(hammer, true);
            if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlayHammerSound();
            if (OutdoorRepair* me = self.Get()) {
                MetaFades::Run(*me, MetaFades::After(HAMMER_SHOWN_SECONDS, [hammer] { MetaFades::Show(hammer, false); }));
            }
        }));
    }
}

void OutdoorRepair::CommonEnding(bool withSignal) {
    for (const auto& o : _needToGone) MetaFades::Show(o, false);
    if (!withSignal || alreadyCalled) return;
    alreadyCalled = true;
    if (MetaGameTask* task = GetComponent<MetaGameTask>()) task->SignalTaskEnd();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::OutdoorRepair, "OutdoorRepair")
