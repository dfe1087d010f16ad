/*
 * Lists the tasks MetaGameController offers and sells them for stars. Refresh fills the lines and
 * the bar on each enable. TryToCompleteTask takes the stars, then starts two routines side by
 * side: FlyingStars for show, and ProgressFill, which calls the buyer back when the bar has moved
 * by its step. _animationStarted, set by a purchase, blocks another purchase and the close button.
 */
#include "game/meta/TasksDialog.h"

#include <cmath>

#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/CurrenciesController.h"
#include "game/menus/CustomToast.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/MetaGameTopPanelController.h"
#include "game/meta/TaskLine.h"
#include "game/sound/SFXMetaGameSounds.h"

namespace hog {

void TasksDialog::Describe(stage::Schema<TasksDialog>& s) {
    s.Field("_progressFilledImage", &TasksDialog::_progressFilledImage);
    s.Field("_passedTasksPercentText", &TasksDialog::_passedTasksPercentText);
    s.Field("_tasksLineInDialog", &TasksDialog::_tasksLineInDialog);
    s.Field("_starsTrail", &TasksDialog::_starsTrail);
    s.Field("_giftImage", &TasksDialog::_giftImage);
    s.Field("_toast", &TasksDialog::_toast);
    s.State("_animationStarted", &TasksDialog::_animationStarted);
    s.Method("OnCloseButtonClicked", &TasksDialog::OnCloseButtonClicked);
    s.Method("HideGiftIcon", &TasksDialog::HideGiftIcon);
}

void TasksDialog::Start() { StartRoutine(RecordTrailStart()); }

stage::Routine TasksDialog::RecordTrailStart() {
    co_await stage::EndOfFrame();
    // FlyingStars moves the trail, so its resting place is recorded here as the start of each
    // flight.
    if (stage::Object* trail = _starsTrail.Get()) _starsTrailInitPos = trail->GetTransform().GetPosition();
}

void TasksDialog::OnEnable() { Refresh(); }

void TasksDialog::SetPercentText(int percent) {
    if (stage::Text* text = _passedTasksPercentText.Get()) text->SetText(std::to_string(percent) + "%");
}

// Rounds up, unlike Refresh, which drops the fraction: 0.305 gives 31. As a float 0.3 lies
// slightly above 0.3, and taking off 0.001 keeps 30.000001 from becoming 31. The clamp covers a
// last step that runs past a full bar.
int TasksDialog::FillPercent(float fill) {
    // A hair below a whole number is that number, not the next one up.
    const int percent = int(std::ceil(double(fill) * 100.0 - 1e-3));
    return std::clamp(percent, 0, 100);
}

void TasksDialog::Refresh() {
    if (stage::Object* gift = _giftImage.Get()) gift->SetActive(true);
    // Lines are switched on first, because an earlier Refresh may have hidden them; those without
    // an open task are hidden below.
    for (const auto& line : _tasksLineInDialog) {
        if (line) line->GetObject()->SetActive(true);
    }
    const MetaGameController* meta = MetaGameController::Instance.Get();
    const std::vector<MetaGameTask*> tasks = meta ? meta->GetAvailableTasks() : std::vector<MetaGameTask*>{};
    if (tasks.size() > _tasksLineInDialog.size()) {
        stage::Log::Write("META", "the tasks dialog has " + std::to_string(_tasksLineInDialog.size()) + " lines for " +
                                      std::to_string(tasks.size()) + " tasks; the rest wait");
    }
    for (size_t i = 0; i < _tasksLineInDialog.size(); ++i) {
        TaskLine* line = _tasksLineInDialog[i].Get();
        if (!line) continue;
        MetaGameTask* task = i < tasks.size() ? tasks[i] : nullptr;
        if (!task) {
            line->GetObject()->SetActive(false);
            continue;
        }
        // A done task keeps its slot and is merely hidden, so i stays the task's place in the
        // list: with task 0 done, the next line still gets index 1.
        line->SetTaskInfo(task, task->GetIconForTask(), task->GetDescription(), task->GetStarsCount(), int(i));
        if (task->IsTaskDone()) line->GetObject()->SetActive(false);
    }
    const float percent = meta ? meta->GetPassedTasksPercent() : 0;
    SetPercentText(int(percent));
    if (stage::UiImage* bar = _progressFilledImage.Get()) bar->SetFillAmount(percent / 100.0f);
}

void TasksDialog::TryToCompleteTask(int starsCount, stage::Vec3 position, std::function<void()> onComplete) {
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    const int held = wallet ? wallet->GetStarsCount() : 0;
    // Too few stars costs nothing and leaves onComplete uncalled. While a purchase runs, even the
    // sound and toast are held back.
    if (held < starsCount) {
        if (_animationStarted) return;
        if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlayNotEnoughStarsSound();
        if (CustomToast* toast = _toast.Get()) toast->ShowToastWithText();
        return;
    }
    // The wallet is tested here too, since without one a price of 0 passes the check above.
    if (_animationStarted || !wallet) return;
    // Taken in memory now; written to the store with the task when it completes.
    if (!wallet->UseStars(starsCount, false)) return;
    if (MetaGameTopPanelController* top = MetaGameTopPanelController::Instance.Get()) top->UpdateStarsPanelInfo();
    _animationStarted = true;
    StartRoutine(FlyingStars(position));
    const MetaGameController* meta = MetaGameController::Instance.Get();
    // The callback goes with the bar and not with the stars, so a missing trail cannot stop the
    // purchase.
    StartRoutine(ProgressFill(meta ? meta->GetOneStepAmount() : 0, std::move(onComplete)));
}

void TasksDialog::UpdateProgressInfo(float oneStepAmount, std::function<void()> onComplete) {
    // A hidden dialog runs no animation, but the caller still gets its callback, at once.
    if (!IsActiveAndEnabled()) {
        if (onComplete) onComplete();
        return;
    }
    StartRoutine(ProgressFill(oneStepAmount, std::move(onComplete)));
}

stage::Routine TasksDialog::ProgressFill(float step, std::function<void()> onComplete) {
    const stage::Ref<TasksDialog> self(this);
    stage::UiImage* bar = _progressFilledImage.Get();
    const float from = bar ? bar->GetFillAmount() : 0;
    const float to = from + step;
    for (float elapsed = 0; elapsed < FILL_SECONDS;) {
        co_await stage::NextFrame();
        // The dialog may be gone after the wait, and then onComplete is not called.
        if (!self) co_return;
        elapsed += stage::Time::DeltaTime();
        // From 0.2 with a step of 0.1, half the time gives 0.25 and the text 25%.
        const float fill = from + (to - from) * std::min(1.0f, elapsed / FILL_SECONDS);
        if ((bar = self->_progressFilledImage.Get())) bar->SetFillAmount(fill);
        self->SetPercentText(FillPercent(fill));
    }
    if (onComplete) onComplete();
}

stage::Routine TasksDialog::FlyingStars(stage::Vec3 target) {
    const stage::Ref<TasksDialog> self(this);
    stage::Object* trail = _starsTrail.Get();
    if (!trail) co_return;
    trail->GetTransform().SetPosition(_starsTrailInitPos);
    trail->GetTransform().SetLocalScale(1.0f);
    if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlayStarsFlyingSound();
    trail->SetActive(true);
    const stage::Vec3 start = _starsTrailInitPos;
    for (float elapsed = 0; elapsed < TRAIL_SECONDS;) {
        co_await stage::NextFrame();
        if (!self || !(trail = self->_starsTrail.Get())) co_return;
        elapsed += stage::Time::DeltaTime();
        const float t = std::min(1.0f, elapsed / TRAIL_SECONDS);
        trail->GetTransform().SetPosition(start + (target - start) * t);
        // Shrinks as it travels: halfway the scale is 0.5, at the target 0.
        trail->GetTransform().SetLocalScale(1.0f - t);
    }
    co_await stage::Wait(TRAIL_HIDE_SECONDS);
    if (self && (trail = self->_starsTrail.Get())) trail->SetActive(false);
}

void TasksDialog::HideGiftIcon() {
    if (stage::Object* gift = _giftImage.Get()) gift->SetActive(false);
}

void TasksDialog::OnCloseButtonClicked() {
    if (_animationStarted) return;
    GetObject()->SetActive(false);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::TasksDialog, "TasksDialog")
