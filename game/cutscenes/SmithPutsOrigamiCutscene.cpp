/*
 * Uses two figures for one character, one idling through the conversation and one playing the
 * action, with only one of them shown at a time. The conversation callback swaps them and plays
 * the action, whose callback runs OrigamiPut to swap them back. OrigamiPut then ends the cutscene,
 * starts the game and shows the paper.
 */
#include "game/cutscenes/SmithPutsOrigamiCutscene.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void SmithPutsOrigamiCutscene::Describe(stage::Schema<SmithPutsOrigamiCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_SmithAnimIdle", &SmithPutsOrigamiCutscene::_SmithAnimIdle);
    s.Field("_SmithAnimPutsOrigami", &SmithPutsOrigamiCutscene::_SmithAnimPutsOrigami);
    s.Field("_origami", &SmithPutsOrigamiCutscene::_origami);
    s.Field("_idleAnimName", &SmithPutsOrigamiCutscene::_idleAnimName);
    s.Field("_putsOrigamiAnimName", &SmithPutsOrigamiCutscene::_putsOrigamiAnimName);
}

void SmithPutsOrigamiCutscene::StartCutscene() {
    SetShown(_SmithAnimPutsOrigami.Get(), false);
    SetShown(_SmithAnimIdle.Get(), true);
    Play(_SmithAnimIdle.Get(), _idleAnimName, true);
    stage::Ref<SmithPutsOrigamiCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        // Both nested callbacks check the Ref separately, because the cutscene could disappear
        // during the conversation or later, during the animation.
        SmithPutsOrigamiCutscene* c = self.Get();
        if (!c) return;
        SetShown(c->_SmithAnimIdle.Get(), false);
        SetShown(c->_SmithAnimPutsOrigami.Get(), true);
        Play(c->_SmithAnimPutsOrigami.Get(), c->_putsOrigamiAnimName, false, [self] {
            if (SmithPutsOrigamiCutscene* done = self.Get()) done->OrigamiPut();
        });
    });
}

void SmithPutsOrigamiCutscene::OrigamiPut() {
    SetShown(_SmithAnimPutsOrigami.Get(), false);
    SetShown(_SmithAnimIdle.Get(), true);
    OnCutsceneEnd();
    StartGame();
    // Shown after StartGame returns, so this is the last change to the paper's visibility in this
    // step.
    SetShown(_origami.Get(), true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SmithPutsOrigamiCutscene, "SmithPutsOrigamiCutscene")
