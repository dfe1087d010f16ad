/*
 * Runs a short scene through chained callbacks: a conversation over an idle animation, then the
 * breaking animation, then a swap from the animated figure to a separate idle object as play is
 * given back. Each step starts from the callback of the one before. Every callback looks the
 * cutscene up again through a Ref and does nothing if it is gone.
 */
#include "game/cutscenes/EdwardBrokeGlassCutscene.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace hog {

void EdwardBrokeGlassCutscene::Describe(stage::Schema<EdwardBrokeGlassCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_EdwardAnim", &EdwardBrokeGlassCutscene::_EdwardAnim);
    s.Field("_EdwardIdle", &EdwardBrokeGlassCutscene::_EdwardIdle);
    s.Field("_brokenGlass", &EdwardBrokeGlassCutscene::_brokenGlass);
}

void EdwardBrokeGlassCutscene::StartCutscene() {
    stage::SkeletonAnimation* edward = _EdwardAnim.Get();
    if (edward) SetShown(edward->GetObject(), true);
    Play(edward, IDLE, true);
    stage::Ref<EdwardBrokeGlassCutscene> self(this);
    ShowConversation(CONVERSATION, [self] {
        EdwardBrokeGlassCutscene* c = self.Get();
        if (!c) return;
        Play(c->_EdwardAnim.Get(), BROKEN, false, [self] {
            if (EdwardBrokeGlassCutscene* done = self.Get()) done->GlassBroken();
        });
    });
}

// The replacement figure is shown before the animated one is hidden, and the hiding waits until
// after OnCutsceneEnd.
void EdwardBrokeGlassCutscene::GlassBroken() {
    SetShown(_brokenGlass.Get(), true);
    SetShown(_EdwardIdle.Get(), true);
    GivePlayBack();
    OnCutsceneEnd();
    if (stage::SkeletonAnimation* edward = _EdwardAnim.Get()) SetShown(edward->GetObject(), false);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::EdwardBrokeGlassCutscene, "EdwardBrokeGlassCutscene")
