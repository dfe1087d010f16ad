/*
 * Runs the wiping of dirt patches with a dragged rag, from the first press to the handing over of
 * the prize. A press enables the patch colliders, drag events move the rag, and Update looks for a
 * patch under the rag's head and starts DirtDisappear for it. That routine fades the patch while
 * darkening a head picture; finishing the list's last patch leads through SlideAway to Win.
 * _isDragging and _currentDirt tie the pointer events to the running fade, and _canTouch shuts the
 * input off once the end has begun.
 */
#include "game/minigames/rag/Rag.h"

#include <algorithm>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace hog {

void Rag::Describe(stage::Schema<Rag>& s) {
    s.Field("_minigame", &Rag::_minigame);
    s.Field("_initials", &Rag::_initials);
    s.Field("_wallet", &Rag::_wallet);
    s.Field("_dirts", &Rag::_dirts);
    s.Field("_headDirts", &Rag::_headDirts);
    s.Field("_ragHeadPoint", &Rag::_ragHeadPoint);
    s.Field("_ragSource", &Rag::_ragSource);
    s.State("_currentDirt", &Rag::_currentDirt);
    s.State("_isDragging", &Rag::_isDragging);
    s.State("_canTouch", &Rag::_canTouch);
    s.Method("SkipMinigame", &Rag::SkipMinigame);
}

void Rag::Start() {
    // The patches answer only while the rag is held.
    for (const auto& dirt : _dirts) {
        if (stage::Collider2D* c = dirt.Get()) c->SetEnabled(false);
    }
    stage::Ref<Rag> self(this);
    BeginMinigame([self] {
        if (Rag* rag = self.Get()) rag->Win();
    });
}

void Rag::OnPointerDown(const stage::Pointer& pointer) {
    if (!_canTouch || !AcceptsInput()) return;
    _lastMousePosition = PointerWorld(pointer);
    for (const auto& dirt : _dirts) {
        if (stage::Collider2D* c = dirt.Get()) c->SetEnabled(true);
    }
    _held = true;
}

void Rag::OnPointerDrag(const stage::Pointer& pointer) {
    if (!_canTouch || !_held) return;
    // Drag events come in numbers, so the sound is started only when it is silent; otherwise each
    // one would start it afresh.
    if (stage::AudioSource* source = _ragSource.Get(); source && !source->IsPlaying()) PlaySound(_ragSource);
    _isDragging = true;
    _currentMousePosition = PointerWorld(pointer);
    stage::Transform& transform = GetObject()->GetTransform();
    // Moving by the pointer's step keeps the grip: a rag at (2, 1) held at (2.5, 1) goes to (2.5,
    // 1.5) when the pointer reaches (3, 1.5).
    stage::Vec3 position = transform.GetPosition() + (_currentMousePosition - _lastMousePosition);
    // The rag stays on the wallet.
    if (const stage::SpriteRenderer* wallet = _wallet.Get()) {
        const stage::Bounds bounds = wallet->GetBounds();
        position.x = std::clamp(position.x, bounds.Min().x, bounds.Max().x);
        position.y = std::clamp(position.y, bounds.Min().y, bounds.Max().y);
    }
    position.z = 0;
    transform.SetPosition(position);
    // Updated even when the rag was held back at the edge, so the rag moves inward as soon as the
    // pointer turns round.
    _lastMousePosition = _currentMousePosition;
}

void Rag::OnPointerUp(const stage::Pointer&) {
    _held = false;
    _isDragging = false;
    _currentDirt = nullptr;
    StopRubbing();
}

void Rag::StopRubbing() {
    if (stage::AudioSource* source = _ragSource.Get()) source->Stop();
}

// Without a head point the rag's own position counts. A disabled collider is never under the head,
// which is why the press has to enable the patches first.
bool Rag::HeadOn(const stage::Collider2D& dirt) const {
    const stage::Object* head = _ragHeadPoint.Get() ? _ragHeadPoint.Get() : GetObject();
    return dirt.IsActiveAndEnabled() && dirt.OverlapPoint(head->GetTransform().GetPosition().XY());
}

void Rag::Update() {
    if (!_isDragging || !_canTouch || IsCompleted()) return;
    for (const auto& ref : _dirts) {
        stage::Collider2D* dirt = ref.Get();
        // The patch in work is skipped, or its fade would start anew each frame.
        if (!dirt || dirt == _currentDirt.Get() || !HeadOn(*dirt)) continue;
        _currentDirt = ref;
        // One fade runs at a time. The patch left behind keeps the alpha it had reached, and a
        // later wipe goes on from there.
        if (stage::RoutineScheduler::IsRunning(_disappear)) StopRoutine(_disappear);
        _disappear = StartRoutine(DirtDisappear(ref));
    }
}

stage::Routine Rag::DirtDisappear(stage::Ref<stage::Collider2D> dirt) {
    stage::SpriteRenderer* patch = dirt.Get() ? dirt->GetComponent<stage::SpriteRenderer>() : nullptr;
    // A patch that is already clear ends here, before it can darken the head or start the slide.
    if (!patch || patch->GetColor().a <= 0) co_return;
    const stage::Color from = patch->GetColor();
    stage::Color to = from;
    to.a = 0;
    // The first head picture takes the dirt until it is fully dark, then the second.
    stage::SpriteRenderer* head = nullptr;
    if (!_headDirts.empty()) head = _headDirts[0].Get();
    if (head && head->GetColor().a >= 1 && _headDirts.size() > 1) head = _headDirts[1].Get();
    const stage::Color headFrom = head ? head->GetColor() : stage::Color::White();
    stage::Color headTo = headFrom;
    headTo.a = 1;
    // Alpha falls at a steady rate: an opaque patch left after 1.5 s stands at 0.25 and needs
    // another 0.25 * 2 = 0.5 s.
    const float seconds = from.a * SECONDS_PER_ALPHA;
    // The pictures may go away while the routine waits for a frame, so they are looked up again
    // through handles before each use.
    stage::Ref<stage::SpriteRenderer> patchRef(patch);
    stage::Ref<stage::SpriteRenderer> headRef(head);
    for (float elapsed = 0; elapsed < seconds; elapsed += stage::Time::DeltaTime()) {
        // Lifting the rag or moving its head off the patch leaves the patch as it is.
        if (!_isDragging || !dirt.Get() || !HeadOn(*dirt)) {
            // Forgetting the patch lets Update pick it up again when the head returns. The check
            // spares a different patch that has become current meanwhile.
            if (_currentDirt.Get() == dirt.Get()) _currentDirt = nullptr;
            co_return;
        }
        const float t = elapsed / seconds;
        if (stage::SpriteRenderer* p = patchRef.Get()) p->SetColor(stage::Color::Lerp(from, to, t));
        if (stage::SpriteRenderer* h = headRef.Get()) h->SetColor(stage::Color::Lerp(headFrom, headTo, t));
        co_await stage::NextFrame();
    }
    // The loop ends without drawing t = 1, so the end colours are set outright.
    if (stage::SpriteRenderer* p = patchRef.Get()) p->SetColor(to);
    if (stage::SpriteRenderer* h = headRef.Get()) h->SetColor(headTo);
    // Decided by place in the list; the state of the other patches is not looked at.
    const bool last = !_dirts.empty() && _dirts.back().Get() == dirt.Get();
    if (!last) {
        if (_currentDirt.Get() == dirt.Get()) _currentDirt = nullptr;
        co_return;
    }
    // Stops drag events and Update from acting on the rag while SlideAway moves it.
    _canTouch = false;
    StartRoutine(SlideAway());
}

stage::Routine Rag::SlideAway() {
    stage::Transform& transform = GetObject()->GetTransform();
    const stage::Vec3 from = transform.GetLocalPosition();
    for (float elapsed = 0; elapsed < SLIDE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        transform.SetLocalPosition(stage::Mathf::Lerp(from, SLIDE_TO, elapsed / SLIDE_SECONDS));
        co_await stage::NextFrame();
    }
    transform.SetLocalPosition(SLIDE_TO);
    Win();
}

void Rag::Win() {
    // Both the end of the slide and a skip arrive here, and a skip can come during the slide; when
    // BeginCompletion refuses, nothing is handed over again.
    if (!BeginCompletion()) return;
    _canTouch = false;
    _held = false;
    _isDragging = false;
    _currentDirt = nullptr;
    // A skip may come in the middle of a wipe; the fade must not live on and start the slide after
    // the win.
    if (stage::RoutineScheduler::IsRunning(_disappear)) StopRoutine(_disappear);
    StopRubbing();
    HideConversationPanel();
    EndMinigame();
    stage::Object* initials = _initials.Get();
    if (initials) initials->SetActive(true);
    HandOverPrize(_minigame.Get() ? _minigame.Get() : GetObject(), initials);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Rag, "Rag")
