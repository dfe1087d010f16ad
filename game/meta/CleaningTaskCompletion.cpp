/*
 * Plays a cleaning scene in which a broom and its smoke jump between marks and the dirt
 * disappears. Complete does the set-up and starts BroomWalk, which moves through the marks by
 * _animIndex and signals the task's end. IsOutdoor chooses who removes the dirt: indoors it fades
 * on timers started by Complete, outdoors BroomWalk hides it at the end. Without animation the
 * final state is set at once and no end is signalled.
 */
#include "game/meta/CleaningTaskCompletion.h"

#include <algorithm>

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "game/meta/MetaFades.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTask.h"
#include "game/sound/SFXMetaGameSounds.h"

namespace hog {

namespace {

// Changes just the looping flag; the smoke object itself stays active.
void SmokeLoops(const stage::Ref<stage::Object>& smoke, bool looping) {
    stage::Object* o = smoke.Get();
    if (!o) return;
    for (stage::ParticleSystem* p : o->GetComponentsInChildren<stage::ParticleSystem>(true)) p->looping = looping;
}

}  // namespace

void CleaningTaskCompletion::Describe(stage::Schema<CleaningTaskCompletion>& s) {
    s.Field("_broomPositions", &CleaningTaskCompletion::_broomPositions);
    s.Field("_broomSmokePositions", &CleaningTaskCompletion::_broomSmokePositions);
    s.Field("_broom", &CleaningTaskCompletion::_broom);
    s.Field("_broomSmoke", &CleaningTaskCompletion::_broomSmoke);
    s.Field("_needToEnable", &CleaningTaskCompletion::_needToEnable);
    s.Field("_needToGone", &CleaningTaskCompletion::_needToGone);
    s.State("_animIndex", &CleaningTaskCompletion::_animIndex);
}

void CleaningTaskCompletion::Complete(int /*taskIndex*/, bool withAnimation) {
    if (MetaGameController* meta = MetaGameController::Instance.Get()) meta->CloseTasksDialog();
    // BroomWalk reads its place from this field, so it must be back at the first mark before the
    // walk starts.
    _animIndex = 0;
    for (const auto& o : _needToEnable) MetaFades::Show(o, true);
    if (!withAnimation) {
        for (const auto& o : _needToGone) MetaFades::Show(o, false);
        return;
    }
    if (!IsOutdoor()) {
        for (const auto& o : _needToGone) {
            if (!o) continue;
            const stage::Ref<stage::Object> dirt = o;
            // The dirt is gone after about 0.8 + 1 = 1.8 seconds, however many marks the broom
            // visits. The callback copies its handles because it runs after this loop has ended,
            // and checks itself before starting the fade.
            MetaFades::Run(*this, MetaFades::After(DIRT_DELAY_SECONDS, [dirt, self = stage::Ref<CleaningTaskCompletion>(this)] {
                if (self.Get()) MetaFades::Run(*self.Get(), MetaFades::Fade(dirt, 1, 0, FADE_SECONDS));
            }));
        }
        if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlayCleaningSound();
    }
    MetaFades::Show(_broom, true);
    MetaFades::Show(_broomSmoke, true);
    // The end of an earlier walk turns looping off, so it is turned on again here.
    SmokeLoops(_broomSmoke, true);
    MetaFades::Run(*this, BroomWalk());
}

// Three marks take about three seconds: the index goes 0, 1, 2 with a one-second wait after each,
// and the walk ends when it reaches 3. Empty lists still wait one step and then signal the end, so
// the task is not left hanging.
stage::Routine CleaningTaskCompletion::BroomWalk() {
    const stage::Ref<CleaningTaskCompletion> self(this);
    const stage::Ref<MetaGameTask> task(GetComponent<MetaGameTask>());
    // Unequal lists walk the shorter one.
    const size_t steps = std::min(_broomPositions.size(), _broomSmokePositions.size());
    while (true) {
        co_await stage::NextFrame();
        // Looked up again after each wait, because the component may have been destroyed
        // meanwhile.
        CleaningTaskCompletion* me = self.Get();
        if (!me) co_return;
        const size_t i = size_t(me->_animIndex);
        if (i < steps) {
            // An empty mark leaves the broom where it was, but its second still passes.
            if (stage::Object* broom = me->_broom.Get(); broom && me->_broomPositions[i]) {
                broom->GetTransform().SetPosition(me->_broomPositions[i]->GetTransform().GetPosition());
            }
            if (stage::Object* smoke = me->_broomSmoke.Get(); smoke && me->_broomSmokePositions[i]) {
                smoke->GetTransform().SetPosition(me->_broomSmokePositions[i]->GetTransform().GetPosition());
                smoke->GetTransform().SetRotation(0);
            }
            if (me->IsOutdoor()) SmokeLoops(me->_broomSmoke, false);
        }
        co_await stage::Wait(STEP_SECONDS);
        if (!(me = self.Get())) co_return;
        me->_animIndex += 1;
        if (size_t(me->_animIndex) < steps) continue;
        // Outdoors the dirt is hidden before the signal, so the place is already clean when the
        // task ends. Indoors the signal doesn't wait for the dirt, which fades on its own timers.
        if (me->IsOutdoor()) {
            MetaFades::Show(me->_broom, false);
            for (const auto& o : me->_needToGone) MetaFades::Show(o, false);
            if (MetaGameTask* t = task.Get()) t->SignalTaskEnd();
        } else {
            if (MetaGameTask* t = task.Get()) t->SignalTaskEnd();
            SmokeLoops(me->_broomSmoke, false);
            MetaFades::Show(me->_broom, false);
        }
        co_return;
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::CleaningTaskCompletion, "CleaningTaskCompletion")
