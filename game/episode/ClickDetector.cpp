/*
 * Turns pointer presses that end without a drag into missed taps: it plays a click sound, flashes
 * a marker at the spot and reports three quick taps to the timer. Press, drag and release share
 * clickStartPos and isDrag, which decide whether the release calls Clicked. Clicked gathers tap
 * times in clickTimes, leaves at most two of them there when it returns, and restarts the marker
 * routine for each tap it counts.
 */
#include "game/episode/ClickDetector.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiRaycast.h"
#include "game/cutscenes/Cutscene.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/GameController.h"
#include "game/episode/Timer.h"
#include "game/sound/SFXPlayingGameplaySounds.h"
#include "game/analytics/EventsLogger.h"
#include "game/tutorials/TutorialDialogsController.h"

namespace hog {

void ClickDetector::Describe(stage::Schema<ClickDetector>& s) {
    s.Field("wrongClickIcon", &ClickDetector::wrongClickIcon);
    s.Field("dragDiff", &ClickDetector::dragDiff);
    s.State("clickTimes", &ClickDetector::clickTimes);
    s.State("isDrag", &ClickDetector::isDrag);
    s.Method("Clicked", &ClickDetector::Clicked);
}

void ClickDetector::Awake() {
    if (auto* icon = wrongClickIcon.Get()) icon->SetAlpha(0);
}

bool ClickDetector::IsPointerOverUIObject() { return stage::UiRaycast::IsPointerOverUIObject(); }

void ClickDetector::OnPointerDown(const stage::Pointer& p) {
    clickStartPos = p.position;
    if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->MouseDownAction();
}

void ClickDetector::OnPointerDrag(const stage::Pointer& p) {
    // Either axis alone is enough, and the comparison is strict: with the default of 15, a move of
    // exactly 15 is still a tap. The flag then holds until release, so moving back to the start
    // does not turn the drag into a tap again.
    if (std::abs(p.position.x - clickStartPos.x) > dragDiff.x || std::abs(p.position.y - clickStartPos.y) > dragDiff.y) {
        isDrag = true;
    }
    if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->LeftMouseDrag();
}

void ClickDetector::OnPointerUp(const stage::Pointer&) {
    if (!isDrag) Clicked();
    isDrag = false;
}

stage::Vec3 ClickDetector::PointerWorldPosition() const {
    const stage::Camera* camera = stage::Camera::Main();
    if (!camera) return {};
    const stage::Vec3 p = stage::Input::PointerPosition();
    // The depth is the camera's distance from z = 0: a camera at z = -10 looking along +z passes
    // 10, so the point lands on the scene plane.
    return camera->ScreenToWorld({p.x, p.y, -camera->GetTransform().GetPosition().z});
}

void ClickDetector::Clicked() {
    GameController* game = GameController::Instance.Get();
    // A lesson on screen or a running cutscene stops misses too.
    const auto* lesson = stage::World::FindObjectOfType<TutorialDialogsController>();
    if (IsPointerOverUIObject() || (game && (game->GetTimeIsUp() || game->GetGameStatus())) ||
        (lesson && lesson->IsTutorialShown()) || Cutscene::sIsCutsceneStarted) {
        return;
    }
    if (clickTimes.size() <= 2) {
        // Unscaled time keeps the penalty window the same length when the game's time scale
        // changes.
        clickTimes.push_back(float(stage::Time::UnscaledTimeSinceStart()));
        // Two running markers would both write the alpha of the one shared icon, so the earlier
        // one stops first.
        if (wrongClickRoutine) StopRoutine(wrongClickRoutine);
        if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) sounds->PlayClickSound();
        wrongClickRoutine = StartRoutine(WrongClickMarker(PointerWorldPosition()));
    }
    if (clickTimes.size() == MAX_CLICK_TIMES) {
        // Taps at 10.0, 10.4 and 10.9 span 0.9 and cost the penalty. Taps at 10.0, 10.6 and 11.2
        // span 1.2, so only the oldest is dropped, and a further tap at 11.5 is measured from
        // 10.6.
        if (clickTimes[2] - clickTimes[0] < PENALTY_WINDOW) {
            clickTimes.clear();
            if (Timer* timer = stage::World::FindObjectOfType<Timer>()) {
                timer->SeveralWrongClicksAreDetected(PointerWorldPosition());
            }
            if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) {
                sounds->PlaySeveralWrongClickSound();
            }
            EventsLogger::LogEvent("episode_time_penalty_");
        } else {
            clickTimes.erase(clickTimes.begin());
        }
    }
}

stage::Routine ClickDetector::WrongClickMarker(stage::Vec3 position) {
    stage::Ref<stage::SpriteRenderer> ref = wrongClickIcon;
    stage::SpriteRenderer* icon = ref.Get();
    if (!icon) co_return;
    icon->GetTransform().SetPosition({position.x, position.y, 0});
    icon->SetAlpha(1);
    for (float elapsed = 0; elapsed < 0.2f; elapsed += stage::Time::DeltaTime()) {
        icon->SetAlpha(1 - elapsed / 0.2f);
        co_await stage::NextFrame();
        // The icon may be destroyed while the routine is suspended, so the pointer is fetched
        // again after each wait.
        if (!(icon = ref.Get())) co_return;
    }
    co_await stage::Wait(0.2);
    if ((icon = ref.Get())) icon->SetAlpha(0);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ClickDetector, "ClickDetector")
