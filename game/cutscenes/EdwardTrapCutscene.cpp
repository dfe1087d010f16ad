/*
 * Plays the scene as one coroutine: a front-facing figure walks in and takes the wig, then a
 * back-facing figure replaces it and walks out. Script waits on two flags that the conversation
 * and animation callbacks set, so StartCutscene clears both before starting it. The last
 * conversation is not awaited; its callback calls Caught, which clears the staging, reports the
 * completed episode and ends the cutscene.
 */
#include "game/cutscenes/EdwardTrapCutscene.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/episode/GameController.h"
#include "game/flow/LevelLoaderManager.h"

namespace hog {

namespace {
// An unset point gives a default Vec3 instead of a null dereference, so MoveLinear still receives
// a value.
stage::Vec3 PositionOf(const stage::Ref<stage::Object>& point) {
    const stage::Object* o = point.Get();
    return o ? o->GetTransform().GetPosition() : stage::Vec3{};
}
// A null figure becomes an empty Ref, so the result of Get() can be passed in unchecked.
stage::Ref<stage::Object> ObjectOf(stage::SkeletonAnimation* figure) {
    return stage::Ref<stage::Object>(figure ? figure->GetObject() : nullptr);
}
}  // namespace

void EdwardTrapCutscene::Describe(stage::Schema<EdwardTrapCutscene>& s) {
    s.Base<Cutscene>();
    s.Field("_EdwardFront", &EdwardTrapCutscene::_EdwardFront);
    s.Field("_EdwardBack", &EdwardTrapCutscene::_EdwardBack);
    s.Field("_startPoint", &EdwardTrapCutscene::_startPoint);
    s.Field("_wigPoint", &EdwardTrapCutscene::_wigPoint);
    s.Field("_endPoint", &EdwardTrapCutscene::_endPoint);
    s.Field("_flashlight", &EdwardTrapCutscene::_flashlight);
    s.Field("_blackBg", &EdwardTrapCutscene::_blackBg);
    s.Field("_Constable", &EdwardTrapCutscene::_Constable);
}

void EdwardTrapCutscene::StartCutscene() {
    // Cleared before Script starts: a flag left true by an earlier run would let its Until pass at
    // once, and the walk would begin during the conversation.
    _conversationDone = false;
    _wigTaken = false;
    StartRoutine(Script());
}

stage::Routine EdwardTrapCutscene::Script() {
    // The trap is laid in the dark: the night and the waiting constable are staged for it alone.
    SetShown(_blackBg.Get(), true);
    if (stage::SkeletonAnimation* constable = _Constable.Get()) SetShown(constable->GetObject(), true);
    Play(_Constable.Get(), "sitting_idle_light", true);
    stage::SkeletonAnimation* front = _EdwardFront.Get();
    if (front) SetShown(front->GetObject(), true);
    if (stage::SkeletonAnimation* back = _EdwardBack.Get()) SetShown(back->GetObject(), false);
    Play(front, "walking_1", true);
    if (GameController* game = GameController::Instance.Get()) SetShown(game->GetTimerCanvas(), false);
    stage::Ref<EdwardTrapCutscene> self(this);
    ShowConversation(FIRST_CONVERSATION, [self] {
        if (EdwardTrapCutscene* c = self.Get()) c->_conversationDone = true;
    });
    co_await stage::Until([this] { return _conversationDone; });

    // In to the wig, and the wig taken.
    co_await MoveLinear(ObjectOf(_EdwardFront.Get()), PositionOf(_startPoint), PositionOf(_wigPoint), 7);
    Play(_EdwardFront.Get(), "take_a_wig", false, [self] {
        if (EdwardTrapCutscene* c = self.Get()) c->_wigTaken = true;
    });
    co_await stage::Until([this] { return _wigTaken; });

    // He turns his back and heads for the door.
    if ((front = _EdwardFront.Get())) SetShown(front->GetObject(), false);
    stage::SkeletonAnimation* back = _EdwardBack.Get();
    if (back) SetShown(back->GetObject(), true);
    Play(back, "walking_2_back", true);
    co_await MoveLinear(ObjectOf(back), PositionOf(_wigPoint), PositionOf(_endPoint), 2);
    co_await stage::EndOfFrame();

    // The flashlight: caught.
    if ((back = _EdwardBack.Get()) && Play(back, "Give_up", false)) Then(back, "Give_up_idle");
    SetShown(_flashlight.Get(), true);
    if (stage::SkeletonAnimation* constable = _Constable.Get(); constable && Play(constable, "stand_up", false)) {
        Then(constable, "standing_idle");
    }
    // Script finishes after this call, so the darkness and the flashlight stay up until the
    // callback reaches Caught.
    ShowConversation(SECOND_CONVERSATION, [self] {
        if (EdwardTrapCutscene* c = self.Get()) c->Caught();
    });
}

void EdwardTrapCutscene::Caught() {
    SetShown(_flashlight.Get(), false);
    SetShown(_blackBg.Get(), false);
    // Each singleton is checked separately: if one is missing, only its own reports are skipped,
    // and ShowVictory and OnCutsceneEnd still run.
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        flow->AddAction(PlayersActions::EPISODE_COMPLETED);
        flow->AddAction(PlayersActions::CLUE_FOUND);
    }
    if (GameController* game = GameController::Instance.Get()) game->OnGameCompletedLogicalPart();
    ShowVictory();
    OnCutsceneEnd();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::EdwardTrapCutscene, "EdwardTrapCutscene")
