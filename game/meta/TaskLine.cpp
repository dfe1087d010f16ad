/*
 * Shows one task of the dialog and carries its purchase through. DoItClicked passes the price and
 * a target point to TasksDialog::TryToCompleteTask, which takes the stars and calls back once its
 * progress bar has moved. BuyAnimation then pulses the button and completes the task, so payment
 * comes well before completion.
 */
#include "game/meta/TaskLine.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/TasksDialog.h"
#include "game/sound/SFXMetaGameSounds.h"

namespace hog {

void TaskLine::Describe(stage::Schema<TaskLine>& s) {
    s.Field("_taskIcon", &TaskLine::_taskIcon);
    s.Field("_taskDescription", &TaskLine::_taskDescription);
    s.Field("_taskStarsCount", &TaskLine::_taskStarsCount);
    s.Field("_doItButton", &TaskLine::_doItButton);
    s.Field("_starIcon", &TaskLine::_starIcon);
    s.State("_taskIndex", &TaskLine::_taskIndex);
    s.State("_starsCount", &TaskLine::_starsCount);
    s.Method("DoItClicked", &TaskLine::DoItClicked);
}

void TaskLine::SetTaskInfo(MetaGameTask* task, std::shared_ptr<stage::Sprite> icon, const std::string& description,
                           int starsCount, int taskIndex) {
    _currTask = task;
    // The index goes unchanged to CompleteTask later, so it has to match the task given here.
    _taskIndex = taskIndex;
    _starsCount = starsCount;
    if (stage::UiImage* image = _taskIcon.Get()) image->SetSprite(std::move(icon));
    if (stage::Text* text = _taskDescription.Get()) text->SetText(description);
    if (stage::Text* text = _taskStarsCount.Get()) text->SetText(std::to_string(starsCount));
}

void TaskLine::DoItClicked() {
    TasksDialog* dialog = GetObject()->GetComponentInParent<TasksDialog>();
    if (!dialog || !_currTask) return;
    const stage::Object* star = _starIcon.Get();
    // The stars fly to the star icon, or to the line itself when it has none.
    const stage::Vec3 target = star ? star->GetTransform().GetPosition() : GetTransform().GetPosition();
    const stage::Ref<TaskLine> self(this);
    dialog->TryToCompleteTask(_starsCount, target, [self] {
        // Hosted by the meta game: the task's completion closes this dialog mid-way.
        if (MetaGameController* meta = MetaGameController::Instance.Get(); meta && meta->IsActiveAndEnabled()) {
            meta->StartRoutine(BuyAnimation(self));
        }
    });
}

stage::Routine TaskLine::BuyAnimation(stage::Ref<TaskLine> line) {
    if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlayStarsSpentSound();
    // Fetched anew for each use, since the line or its button may vanish while the routine waits.
    const auto button = [&line]() -> stage::Object* { return line ? line->_doItButton.Get() : nullptr; };
    if (stage::Object* b = button()) b->GetTransform().SetLocalScale(1.0f);
    for (int phase = 0; phase < 2; ++phase) {
        // Phase 0 grows the button from 1.0 to 1.1, phase 1 brings it back; halfway through either
        // the scale is 1.05. t is capped at 1, so a long frame cannot overshoot.
        const float from = phase == 0 ? 1.0f : GROWN_SCALE;
        const float to = phase == 0 ? GROWN_SCALE : 1.0f;
        for (float elapsed = 0; elapsed < GROW_SECONDS;) {
            co_await stage::NextFrame();
            elapsed += stage::Time::DeltaTime();
            const float t = std::min(1.0f, elapsed / GROW_SECONDS);
            if (stage::Object* b = button()) b->GetTransform().SetLocalScale(from + (to - from) * t);
        }
    }
    co_await stage::Wait(AFTER_SECONDS);
    TaskLine* self = line.Get();
    if (!self) co_return;
    // The animated completion comes first; DoItAnimationCompleted is called once CompleteTask has
    // returned, which need not mean that the task's own animation is over.
    if (MetaGameTask* task = self->_currTask.Get()) task->CompleteTask(self->_taskIndex, true);
    if (MetaGameController* meta = MetaGameController::Instance.Get()) meta->DoItAnimationCompleted();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::TaskLine, "TaskLine")
