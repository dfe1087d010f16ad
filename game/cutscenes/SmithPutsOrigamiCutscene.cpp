#include "game/cutscenes/SmithPutsOrigamiCutscene.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

namespace {
stage::Object* ObjectOf(const stage::Ref<stage::SkeletonAnimation>& figure) {
    stage::SkeletonAnimation* f = figure.Get();
    return f ? f->GetObject() : nullptr;
}
}  // namespace

void SmithPutsOrigamiCutscene::Describe(stage::Schema<SmithPutsOrigamiCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_SmithAnimIdle", &SmithPutsOrigamiCutscene::_SmithAnimIdle);
    s.Field("_SmithAnimPutsOrigami", &SmithPutsOrigamiCutscene::_SmithAnimPutsOrigami);
    s.Field("_origami", &SmithPutsOrigamiCutscene::_origami);
    s.Field("_idleAnimName", &SmithPutsOrigamiCutscene::_idleAnimName);
    s.Field("_putsOrigamiAnimName", &SmithPutsOrigamiCutscene::_putsOrigamiAnimName);
}

void SmithPutsOrigamiCutscene::StartCutscene() {
    SetShown(ObjectOf(_SmithAnimPutsOrigami), false);
    SetShown(ObjectOf(_SmithAnimIdle), true);
    Play(_SmithAnimIdle.Get(), _idleAnimName, true);
    stage::Ref<SmithPutsOrigamiCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        SmithPutsOrigamiCutscene* c = self.Get();
        if (!c) return;
        SetShown(ObjectOf(c->_SmithAnimIdle), false);
        SetShown(ObjectOf(c->_SmithAnimPutsOrigami), true);
        Play(c->_SmithAnimPutsOrigami.Get(), c->_putsOrigamiAnimName, false, [self] {
            if (SmithPutsOrigamiCutscene* done = self.Get()) done->OrigamiPut();
        });
    });
}

void SmithPutsOrigamiCutscene::OrigamiPut() {
    SetShown(ObjectOf(_SmithAnimPutsOrigami), false);
    SetShown(ObjectOf(_SmithAnimIdle), true);
    OnCutsceneEnd();
    StartGame();
    SetShown(_origami.Get(), true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SmithPutsOrigamiCutscene, "SmithPutsOrigamiCutscene")
