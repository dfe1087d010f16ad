/*
 * Takes a letter from its closed sprite through an opening animation to a closing one, then hands
 * over to GameController. Taps and the skip button both end in Pressed: the first press starts
 * Open, and a later one starts Close once the active skip button is visible. Open starts Close
 * itself when the reading time runs out. The routine handle lets a press cancel that wait, and the
 * closing flag shuts out further presses.
 */
#include "game/tutorials/ClickableArea.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "game/episode/GameController.h"
#include "game/sound/SFXPlayingGameplaySounds.h"

namespace hog {

namespace {

void SetShown(const stage::Ref<stage::Object>& ref, bool shown) {
    if (stage::Object* o = ref.Get()) o->SetActive(shown);
}

void PlayOpeningSound() {
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) sounds->PlayLetterOpeningSound();
}

}  // namespace

void ClickableArea::Describe(stage::Schema<ClickableArea>& s) {
    s.Field("letterAnim", &ClickableArea::letterAnim);
    s.Field("letterSprite", &ClickableArea::letterSprite);
    s.Field("skipCanvas", &ClickableArea::skipCanvas);
    s.Field("disabledSkipButton", &ClickableArea::disabledSkipButton);
    s.Field("activeSkipButton", &ClickableArea::activeSkipButton);
    s.Field("skipButtonFill", &ClickableArea::skipButtonFill);
    s.Field("secondsForLoadSkipButton", &ClickableArea::secondsForLoadSkipButton);
    s.State("_step", &ClickableArea::_step);
    s.Method("SkipPressed", &ClickableArea::SkipPressed);
}

void ClickableArea::Awake() {
    SetShown(disabledSkipButton, true);
    SetShown(activeSkipButton, false);
    SetShown(skipCanvas, false);
    if (stage::SkeletonAnimation* figure = letterAnim.Get()) figure->GetObject()->SetActive(false);
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) sounds->PlayLetterShakingSound();
}

void ClickableArea::ShowLetter() {
    // The letter is held up in front of the player, wherever the room's view settled.
    if (const stage::Camera* camera = stage::Camera::Main()) {
        // Just x and y follow the camera, while the letter keeps its own z. With the camera at (3,
        // 1, -10) and the letter at z = -2, it goes to (3, 1, -2).
        const stage::Vec3 view = camera->GetTransform().GetPosition();
        const stage::Vec3 at = GetTransform().GetPosition();
        GetTransform().SetPosition({view.x, view.y, at.z});
    }
    GetObject()->SetActive(true);
    SetShown(letterSprite, true);
}

// There is no separate flag: readiness is the button's own visibility, so a hidden parent also
// makes it not ready.
bool ClickableArea::IsSkipReady() const {
    const stage::Object* active = activeSkipButton.Get();
    return active && active->IsActiveInHierarchy();
}

void ClickableArea::OnPointerUp(const stage::Pointer&) { Pressed(); }

void ClickableArea::SkipPressed() { Pressed(); }

void ClickableArea::Pressed() {
    if (_closing) return;
    _step += 1;
    if (_step == 1) {
        SetShown(letterSprite, false);
        if (stage::SkeletonAnimation* figure = letterAnim.Get()) figure->GetObject()->SetActive(true);
        _openRoutine = StartRoutine(Open());
        return;
    }
    // Before the skip button is ready a tap only counts.
    if (!IsSkipReady()) return;
    // Open must be stopped here, or the end of its reading wait would start Close a second time.
    if (_openRoutine) StopRoutine(_openRoutine);
    _openRoutine = {};
    StartRoutine(Close());
}

stage::Routine ClickableArea::Open() {
    if (stage::SkeletonAnimation* figure = letterAnim.Get()) figure->SetAnimation(0, "open", false);
    PlayOpeningSound();
    co_await stage::Wait(SKIP_SHOWS_AFTER_SECONDS);
    SetShown(skipCanvas, true);
    const stage::Ref<stage::UiImage> fill = skipButtonFill;
    // With 1.5 s to fill, 0.3 s gives 0.2. A duration of zero or less skips the loop, and with it
    // the division.
    for (float elapsed = 0; elapsed < secondsForLoadSkipButton; elapsed += stage::Time::DeltaTime()) {
        if (stage::UiImage* image = fill.Get()) image->SetFillAmount(stage::Mathf::Clamp01(elapsed / secondsForLoadSkipButton));
        co_await stage::NextFrame();
    }
    // The loop ends before it writes a full 1, so the last value is set here.
    if (stage::UiImage* image = fill.Get()) image->SetFillAmount(1);
    SetShown(disabledSkipButton, false);
    SetShown(activeSkipButton, true);
    // With the default fill time the letter closes by itself about 10.3 s after the first tap: 1.7
    // + 1.5 + 7.1.
    co_await stage::Wait(READING_SECONDS);
    _openRoutine = {};
    StartRoutine(Close());
}

stage::Routine ClickableArea::Close() {
    _closing = true;
    if (stage::SkeletonAnimation* figure = letterAnim.Get()) figure->SetAnimation(0, "close", false);
    PlayOpeningSound();
    // Leaves the closing animation 1.5 s before the figure is swapped for the closed sprite, which
    // then stays for 0.2 s.
    co_await stage::Wait(CLOSING_SECONDS);
    SetShown(skipCanvas, false);
    if (stage::SkeletonAnimation* figure = letterAnim.Get()) figure->GetObject()->SetActive(false);
    SetShown(letterSprite, true);
    co_await stage::Wait(CLOSED_LETTER_SECONDS);
    SetShown(letterSprite, false);
    // Only the renderer is switched off; this object stays active. The handover comes last, when
    // the letter's pieces are hidden.
    if (auto* own = GetComponent<stage::SpriteRenderer>()) own->SetEnabled(false);
    if (GameController* game = GameController::Instance.Get()) game->TutorialLetterPartIsOver();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ClickableArea, "ClickableArea")
