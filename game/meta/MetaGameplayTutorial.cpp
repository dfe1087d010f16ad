/*
 * Shows and hides two tutorial marks of the meta game, reached through a single instance that
 * Awake claims and OnDestroy frees. Each Show method switches one configured object and does
 * nothing when that object is absent.
 */
#include "game/meta/MetaGameplayTutorial.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"

namespace hog {

void MetaGameplayTutorial::Describe(stage::Schema<MetaGameplayTutorial>& s) {
    s.Field("_selectionPanelArrows", &MetaGameplayTutorial::_selectionPanelArrows);
    s.Field("_tasksDialogTutorial", &MetaGameplayTutorial::_tasksDialogTutorial);
}

void MetaGameplayTutorial::Awake() { _isInstance = stage::ClaimSingleInstance(Instance, this); }

void MetaGameplayTutorial::OnDestroy() {
    if (_isInstance && Instance.Get() == this) Instance = {};
}

void MetaGameplayTutorial::Start() {
    if (!_isInstance) return;
    // Both marks begin hidden, so one shown before Start runs is hidden again here.
    ShowSelectionPanelArrows(false);
    ShowTasksDialogTutorial(false);
}

void MetaGameplayTutorial::ShowTasksDialogTutorial(bool visible) {
    if (stage::Object* o = _tasksDialogTutorial.Get()) o->SetActive(visible);
}

void MetaGameplayTutorial::ShowSelectionPanelArrows(bool visible) {
    if (stage::Object* o = _selectionPanelArrows.Get()) o->SetActive(visible);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaGameplayTutorial, "MetaGameplayTutorial")
