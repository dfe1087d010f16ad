/*
 * Counts an episode's time down, shows it, warns when it is low and reports the failure when it
 * has run out. Update drives this from three shared values: timeRemaining, timerIsRunning and
 * lowTimerAnimPlayed. The methods that add or take time change only the number and the text, and
 * leave it to the next running Update to switch the warning or fail the level. Two routines sit
 * beside the countdown: the label that rises after wrong clicks, and the victory run-down, which
 * animates a copy of the time.
 */
#include "game/episode/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/core/World.h"
#include "game/episode/EpisodeCompletedDialog.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Camera.h"
#include "game/episode/GameController.h"
#include "game/sound/SFXPlayingGameplaySounds.h"

namespace hog {

void Timer::Describe(stage::Schema<Timer>& s) {
    s.Field("timeText", &Timer::timeText);
    s.Field("wrongClickAnim", &Timer::wrongClickAnim);
    s.Field("CoinsImage", &Timer::CoinsImage);
    s.Field("trail", &Timer::trail);
    s.Field("startTextColor", &Timer::startTextColor);
    s.Field("watchAnimation", &Timer::watchAnimation);
    s.Field("panelAnimation", &Timer::panelAnimation);
    s.Field("TimerObject", &Timer::TimerObject);
    s.State("timeRemaining", &Timer::timeRemaining);
    s.State("timerIsRunning", &Timer::timerIsRunning);
    s.State("lowTimerAnimPlayed", &Timer::lowTimerAnimPlayed);
    s.Method("HideTimer", &Timer::HideTimer);
    s.Method("ShowTimer", &Timer::ShowTimer);
    s.Method("PauseTimer", &Timer::PauseTimer);
    s.Method("ContinueTimer", &Timer::ContinueTimer);
    s.Method("AddSecondsFromHint", &Timer::AddSecondsFromHint);
}

// Puts the visuals in the same unwarned state that StopLowTimeAnimation later restores.
void Timer::Awake() {
    SetAnimatorEnabled(false);
    if (stage::Object* t = trail.Get()) t->SetActive(false);
    if (stage::Text* text = timeText.Get()) text->SetColor(startTextColor);
    if (stage::SkeletonGraphic* watch = watchAnimation.Get()) watch->SetAnimation(0, "idle_1", true);
    if (stage::SkeletonGraphic* panel = panelAnimation.Get()) panel->GetObject()->SetActive(false);
}

// The state name matters only when enabling; without an animator on this object the call does
// nothing.
void Timer::SetAnimatorEnabled(bool enabled, const char* state) const {
    auto* animator = GetComponent<stage::Animator>();
    if (!animator) return;
    animator->SetEnabled(enabled);
    if (enabled && state) animator->Play(state);
}

void Timer::RunningOutSound(bool play) {
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) sounds->PlayTimeIsRunningOutSound(play);
}

// Only the object's visibility changes; timeRemaining and timerIsRunning keep their values.
void Timer::HideTimer() { GetObject()->SetActive(false); }

void Timer::ShowTimer() { GetObject()->SetActive(true); }

// The warning is not touched here: if it was on and the new time is above 20 seconds, the next
// Update turns it off.
void Timer::SetTimerTime(float time) {
    timeRemaining = time;
    timerIsRunning = true;
    DisplayTime(timeRemaining);
}

std::string Timer::FormatTime(float seconds) {
    // Clamping comes first because floor would turn a small negative time into minute -1.
    // Fractions are dropped: 125.9 gives 2 minutes and 5 seconds, shown as 02:05, and 0.9 already
    // shows 00:00.
    if (seconds < 0) seconds = 0;
    const int minutes = int(std::floor(seconds / 60));
    const int rest = int(std::floor(std::fmod(seconds, 60.0f)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, rest);
    return buffer;
}

void Timer::DisplayTime(float seconds) {
    if (stage::Text* text = timeText.Get()) text->SetText(FormatTime(seconds));
}

void Timer::PauseTimer() {
    timerIsRunning = false;
    // Update returns early while paused, so the warning and its sound have to be ended here.
    if (lowTimerAnimPlayed) StopLowTimeAnimation();
}

void Timer::ContinueTimer() {
    GameController* game = GameController::Instance.Get();
    // While the game status is set, the timer stays as it is.
    if (game && game->GetGameStatus()) return;
    // This must be set before the warning starts, because PlayLowTimeAnimation plays its sound
    // only for a running timer.
    timerIsRunning = true;
    if (timeRemaining <= LOW_TIMER_SECONDS) PlayLowTimeAnimation();
}

void Timer::PlayLowTimeAnimation() {
    // Update calls this on every frame of low time; the flag keeps the animations and sound from
    // restarting each time.
    if (lowTimerAnimPlayed) return;
    if (timerIsRunning) RunningOutSound(true);
    if (stage::SkeletonGraphic* panel = panelAnimation.Get()) {
        panel->GetObject()->SetActive(true);
        panel->SetAnimation(0, "end", true);
    }
    if (stage::SkeletonGraphic* watch = watchAnimation.Get()) watch->SetAnimation(0, "end", true);
    lowTimerAnimPlayed = true;
    SetAnimatorEnabled(true, "lowTimeAnim");
}

void Timer::StopLowTimeAnimation() {
    RunningOutSound(false);
    if (stage::Text* text = timeText.Get()) text->SetColor(startTextColor);
    // The warning's pulse tints the panel too; a stopped animator leaves the last tint.
    if (auto* panelImage = GetComponent<stage::UiImage>()) panelImage->SetColor(stage::Color::White());
    lowTimerAnimPlayed = false;
    SetAnimatorEnabled(false);
    if (stage::SkeletonGraphic* watch = watchAnimation.Get()) watch->SetAnimation(0, "idle_1", true);
    if (stage::SkeletonGraphic* panel = panelAnimation.Get()) panel->GetObject()->SetActive(false);
}

// Does not start a paused timer, unlike AddSeconds. With 5 seconds left the hint gives 25, so the
// next running Update ends the warning.
void Timer::AddSecondsFromHint() {
    timeRemaining += HINT_SECONDS;
    DisplayTime(timeRemaining);
}

void Timer::AddSeconds(int amount) {
    timeRemaining += float(amount);
    DisplayTime(timeRemaining);
    timerIsRunning = true;
}

// The time may go below zero: 4 seconds less a penalty of 10 leaves -6, shown as 00:00. The level
// is not failed here but in the next running Update.
void Timer::SubtractSeconds(int amount) {
    timeRemaining -= float(amount);
    if (timeRemaining <= 0) RunningOutSound(false);
    DisplayTime(timeRemaining);
}

void Timer::SeveralWrongClicksAreDetected(stage::Vec3 position) {
    SubtractSeconds(WRONG_CLICKS_PENALTY);
    // This state takes over the animator from the low-time warning; WrongClickLabel restarts the
    // warning once its label is done.
    SetAnimatorEnabled(true, "timerAnim");
    StartRoutine(WrongClickLabel(position));
}

// The test uses whole seconds, so 0.9 seconds left counts as none and starts no run-down.
void Timer::ConvertTimeToCoins() {
    // The coins count up even with no time left (the base bonus); the count-down needs time.
    // The timer's shine waits for a shine material in the renderer.
    if (GetRemainingTime() <= 0) return;
    StartRoutine(CountDownToZero());
}

// Returns nothing without an icon or a main camera, and the caller then uses the timer's own
// position. A position on a camera canvas, or without a canvas, is returned unchanged.
std::optional<stage::Vec3> Timer::CoinIconInWorld() const {
    const stage::UiImage* icon = CoinsImage.Get();
    if (!icon) {
        // The victory dialog is a template of its own: its icon is found when it is shown.
        const auto* victory = stage::World::FindObjectOfType<EpisodeCompletedDialog>();
        icon = victory ? victory->GetCoinsImage() : nullptr;
    }
    const stage::Camera* camera = stage::Camera::Main();
    const stage::Canvas* canvas = icon ? icon->GetCanvas() : nullptr;
    if (!icon || !camera) return std::nullopt;
    const stage::Vec3 at = icon->GetTransform().GetPosition();
    if (!canvas || canvas->GetRenderMode() == stage::Canvas::RenderMode::CAMERA) return at;
    // An overlay canvas places in pixels: the trail flies in the world, over the same pixel.
    const stage::Vec2 pixel = canvas->WorldToScreen(at);
    return camera->ScreenToWorld({pixel.x, pixel.y, -camera->GetTransform().GetPosition().z});
}

stage::Routine Timer::CountDownToZero() {
    float shown = timeRemaining;
    co_await stage::Wait(COUNT_DOWN_DELAY);
    stage::Ref<stage::Object> trailRef = trail;
    if (stage::Object* t = trailRef.Get()) {
        t->GetTransform().SetPosition({0, 0, 0});
        t->SetActive(true);
    }
    const stage::Vec3 from = GetTransform().GetPosition();
    float elapsed = 0;
    while (shown > 0) {
        // Each step is a share of the full time, so the run-down lasts equally long for any start:
        // 100 seconds fall by 80 per second and reach zero in 1.25. The even pace needs
        // timeRemaining to hold still, so the timer should be paused meanwhile.
        shown = std::max(0.0f, shown - stage::Time::DeltaTime() * timeRemaining * COUNT_DOWN_RATE);
        DisplayTime(shown);
        elapsed += stage::Time::DeltaTime();
        if (stage::Object* t = trailRef.Get()) {
            // Read each frame: the dialog around the icon may still be moving in.
            const stage::Vec3 to = CoinIconInWorld().value_or(from);
            // The flight takes 0.7 seconds, less than the run-down; the clamp then holds the trail
            // on the icon.
            t->GetTransform().SetPosition(stage::Mathf::Lerp(from, to, std::min(1.0f, elapsed / TRAIL_FLIGHT_SECONDS)));
        }
        co_await stage::NextFrame();
    }
    co_await stage::Wait(TRAIL_STAY_SECONDS);
    if (stage::Object* t = trailRef.Get()) t->SetActive(false);
}

void Timer::Update() {
    if (!timerIsRunning) return;
    // Tested before the subtraction, so a frame that takes 0.01 below zero still ends normally,
    // showing 00:00.
    if (timeRemaining > 0) {
        timeRemaining -= stage::Time::DeltaTime();
        if (timeRemaining <= LOW_TIMER_SECONDS) {
            PlayLowTimeAnimation();
        } else if (lowTimerAnimPlayed) {
            StopLowTimeAnimation();
        }
    } else {
        // Started this frame with no time left: one frame after the countdown crossed zero.
        RunningOutSound(false);
        stage::Log::Write("TIMER", "time is up");
        GameController* game = GameController::Instance.Get();
        if (!game || !game->GetGameStatus()) {
            if (game) game->LevelFailed();
            // Clears any negative rest, so that seconds added later count from zero: after -6,
            // adding 30 gives 30.
            timeRemaining = 0;
            timerIsRunning = false;
        }
    }
    DisplayTime(timeRemaining);
}

stage::Routine Timer::WrongClickLabel(stage::Vec3 position) {
    stage::Ref<stage::Object> label = wrongClickAnim;
    stage::Object* o = label.Get();
    if (!o) co_return;
    o->SetActive(true);
    o->GetTransform().SetPosition(position);
    const stage::Vec3 to{position.x, position.y + 1, 0};
    for (float elapsed = 0; elapsed < 0.5f; elapsed += stage::Time::DeltaTime()) {
        o->GetTransform().SetPosition(stage::Mathf::Lerp(position, to, elapsed / 0.5f));
        // The label fades only partly: alpha is about 0.67 halfway and nears 0.33 at the end, when
        // the object is hidden.
        if (auto* group = o->GetComponent<stage::CanvasGroup>()) group->SetAlpha(1 - elapsed / 0.75f);
        co_await stage::NextFrame();
        // The handle is read again after each wait, as the label may be gone by then.
        if (!(o = label.Get())) co_return;
    }
    o->SetActive(false);
    // Alpha is restored so the next use of this shared label starts opaque.
    if (auto* group = o->GetComponent<stage::CanvasGroup>()) group->SetAlpha(1);
    if (lowTimerAnimPlayed) {
        // Restart the warning so the shake state does not replace it.
        StopLowTimeAnimation();
        PlayLowTimeAnimation();
    }
    co_await stage::NextFrame();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Timer, "Timer")
