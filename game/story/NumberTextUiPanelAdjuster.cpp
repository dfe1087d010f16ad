/*
 * Slides the conversation panel up into view and back down below the screen. ShowDialog and
 * HideDialog both start Slide, which measures the end points afresh, moves the panel frame by
 * frame and then acts on needToGone: it either turns the collider on or deactivates the panel and
 * reports the end to DialogSystemController. One slide runs at a time, held in _slide, and the
 * collider stays off while it moves.
 */
#include "game/story/NumberTextUiPanelAdjuster.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/story/ConversationPanelAdjust.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"

namespace hog {

void NumberTextUiPanelAdjuster::Describe(stage::Schema<NumberTextUiPanelAdjuster>& s) {
    s.Field("background", &NumberTextUiPanelAdjuster::background);
    s.Field("characterAnim", &NumberTextUiPanelAdjuster::characterAnim);
    s.State("appearPoint", &NumberTextUiPanelAdjuster::appearPoint);
    s.State("disappearPoint", &NumberTextUiPanelAdjuster::disappearPoint);
    s.State("backgroundPositon", &NumberTextUiPanelAdjuster::backgroundPositon);
    s.State("needToGone", &NumberTextUiPanelAdjuster::needToGone);
}

void NumberTextUiPanelAdjuster::Start() { StartRoutine(PlaceAtStart()); }

// Waits for the end of the frame before measuring, as Slide does, so the sprite and its children
// are in place.
stage::Routine NumberTextUiPanelAdjuster::PlaceAtStart() {
    co_await stage::EndOfFrame();
    ComputePoints();
    // A slide already under way places the panel itself.
    if (!IsSliding()) GetTransform().SetPosition(appearPoint);
}

// _slide is not cleared when a slide ends, so the scheduler has to be asked whether it is still
// running.
bool NumberTextUiPanelAdjuster::IsSliding() const { return _slide && stage::RoutineScheduler::IsRunning(_slide); }

void NumberTextUiPanelAdjuster::ComputePoints() {
    // The panel's size for this screen first: the points follow from its height.
    if (auto* adjust = GetObject()->GetComponent<ConversationPanelAdjust>()) adjust->Fit();
    const stage::Camera* camera = stage::Camera::Main();
    const stage::Vec3 p = GetTransform().GetPosition();
    float h = 0;
    float above = 0;
    if (const auto* renderer = GetObject()->GetComponent<stage::SpriteRenderer>()) {
        if (renderer->GetSprite()) h = renderer->GetBounds().Size().y;
    }
    // Portraits stand above the panel's top edge: out of view means all of them below the
    // bottom, not only the panel.
    for (const auto* r : GetObject()->GetComponentsInChildren<stage::SpriteRenderer>()) {
        if (!r->GetSprite() || (background && r->GetObject() == background.Get())) continue;
        // Measured from the panel's own position, so the result does not depend on where the panel
        // stands at the moment.
        above = std::max(above, r->GetBounds().Max().y - p.y);
    }
    above = std::max(above, h / 2);
    const float bottom = camera ? camera->GetTransform().GetPosition().y - camera->GetOrthographicSize() : -5.0f;
    appearPoint = {p.x, bottom + h / 2, PANEL_Z};
    // With the view's bottom at -5, a panel 2 high and portraits reaching 3 above its position, it
    // shows at y -4 and hides at -5 - max(1.5, 3) = -8, where the portraits' tops just touch the
    // bottom edge.
    disappearPoint = {p.x, bottom - std::max(0.75f * h, above), PANEL_Z};
    if (stage::Object* b = background.Get()) {
        const stage::Vec3 bp = b->GetTransform().GetPosition();
        const stage::Vec3 c = camera ? camera->GetTransform().GetPosition() : stage::Vec3{};
        // The backdrop covers the view wherever the camera stands.
        backgroundPositon = {c.x, c.y, bp.z};
    }
}

void NumberTextUiPanelAdjuster::SetCollider(bool enabled) {
    if (auto* box = GetObject()->GetComponent<stage::BoxCollider2D>()) box->SetEnabled(enabled);
}

void NumberTextUiPanelAdjuster::ShowDialog() {
    needToGone = false;
    // Two slides would both write the position each frame. Stopping a hide halfway also drops its
    // ending, so that hide neither deactivates the panel nor reports completion.
    if (IsSliding()) StopRoutine(_slide);
    _slide = StartRoutine(Slide(true));
}

void NumberTextUiPanelAdjuster::HideDialog() {
    if (auto* panel = GetObject()->GetComponent<GraphicConversation>()) panel->StopVoice();
    if (stage::Object* figure = characterAnim.Get()) figure->SetActive(false);
    // Set before the slide starts, because the end of Slide reads this flag, not its show
    // argument.
    needToGone = true;
    if (IsSliding()) StopRoutine(_slide);
    _slide = StartRoutine(Slide(false));
}

stage::Routine NumberTextUiPanelAdjuster::Slide(bool show) {
    SetCollider(false);
    // The panel's first frame has its sprite and children in place.
    co_await stage::EndOfFrame();
    ComputePoints();
    // A slide starts from its fixed end point, so one that interrupts another jumps there first.
    const stage::Vec3 from = show ? disappearPoint : appearPoint;
    const stage::Vec3 to = show ? appearPoint : disappearPoint;
    GetTransform().SetPosition(from);
    float elapsed = 0;
    for (;;) {
        elapsed += stage::Time::DeltaTime();
        GetTransform().SetPosition(stage::Mathf::Lerp(from, to, std::clamp(elapsed / SLIDE_SECONDS, 0.0f, 1.0f)));
        // Rewritten after every move so the backdrop stays centred on the view instead of
        // following the panel.
        if (stage::Object* b = background.Get()) b->GetTransform().SetPosition(backgroundPositon);
        // Tested after the move, and the clamp holds the factor at 1, so the last step lands
        // exactly on the target.
        if (elapsed > SLIDE_SECONDS) break;
        co_await stage::NextFrame();
    }
    if (stage::Object* b = background.Get()) {
        const stage::Vec3 local = b->GetTransform().GetLocalPosition();
        // The loop writes world positions, so the depth relative to the parent is set to a fixed
        // value once the panel has arrived.
        b->GetTransform().SetLocalPosition({local.x, local.y, 0.05f});
    }
    co_await stage::NextFrame();
    if (needToGone) {
        // Deactivated before the report, so if the report leads to a new conversation on this
        // panel, this line cannot switch it off again.
        GetObject()->SetActive(false);
        if (DialogSystemController* system = DialogSystemController::Instance.Get()) system->OnConversetionCompleted();
    } else {
        SetCollider(true);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::NumberTextUiPanelAdjuster, "NumberTextUiPanelAdjuster")
