/*
 * Runs the meta game scene: it places one location at a time, restores its task progress and
 * passes events between the location's tasks controller, the tasks dialog, the selection panel and
 * the reward box. Start claims the single instance and SceneStart loads the reached location, then
 * plays the intro or offers an uncollected reward. Later moves go through LoadWithIndex, and both
 * ways of loading end in PlaceLocation. The static sInstantiated is false while a location is
 * being placed and becomes true once its content stands in the scene. Routines and stored
 * callbacks hold references, not bare pointers, since the scene may be gone when they resume.
 */
#include "game/meta/MetaGameController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/analytics/EventsLogger.h"
#include "game/content/AssetLoader.h"
#include "game/content/DownloadableContentController.h"
#include "game/economy/MetaRewardBox.h"
#include "game/economy/RewardGrants.h"
#include "game/episode/BackgroundScaler.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PrefKeys.h"
#include "game/meta/MetaFades.h"
#include "game/meta/MetaGameLocation.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/MetaGameplayTutorial.h"
#include "game/meta/MetaProgressController.h"
#include "game/meta/MetaSelectionPanel.h"
#include "game/meta/MetaTasksController.h"
#include "game/meta/SelectionTaskCompletion.h"
#include "game/meta/TasksDialog.h"
#include "game/sound/SFXMetaGameSounds.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"

namespace hog {

void MetaGameController::Describe(stage::Schema<MetaGameController>& s) {
    s.Field("_selectionPanel", &MetaGameController::_selectionPanel);
    s.Field("_tasksDialog", &MetaGameController::_tasksDialog);
    s.Field("_tasksDialogIcon", &MetaGameController::_tasksDialogIcon);
    s.Field("_newTaskIcon", &MetaGameController::_newTaskIcon);
    s.Field("_tasksIcon", &MetaGameController::_tasksIcon);
    s.Field("_uiElements", &MetaGameController::_uiElements);
    s.Field("_getReward", &MetaGameController::_getReward);
    s.Field("_conversationPanel", &MetaGameController::_conversationPanel);
    s.State("_currentLocationIndex", &MetaGameController::_currentLocationIndex);
    s.State("_taskAnimationEnds", &MetaGameController::_taskAnimationEnds);
    s.Method("OpenTasksDialog", &MetaGameController::OpenTasksDialog);
    s.Method("CloseTasksDialog", &MetaGameController::CloseTasksDialog);
    s.Method("LoadLocationWithIndex", &MetaGameController::LoadLocationWithIndex);
    s.Method("OnBackButtonPressed", &MetaGameController::OnBackButtonPressed);
    s.Method("SelectionPanelClosed", &MetaGameController::SelectionPanelClosed);
}

MetaTasksController* MetaGameController::GetTasksController() const { return _tasksController.Get(); }
TasksDialog* MetaGameController::GetTasksDialog() const { return _tasksDialogController.Get(); }
GraphicConversation* MetaGameController::GetConversationPanel() const { return _conversationPanel.Get(); }
stage::Object* MetaGameController::GetLoadedLocation() const { return _currentLoadedLocation.Get(); }

void MetaGameController::Awake() {
    // Cleared before the ready check is installed, so a value left from an earlier visit to the
    // scene cannot report it as ready.
    sInstantiated = false;
    if (LevelLoaderManager::IsSceneReady(LevelLoaderManager::METAGAME_SCENE_NAME)) {
        LevelLoaderManager::SetReadyCheck(LevelLoaderManager::METAGAME_SCENE_NAME, [] { return sInstantiated; });
        // Remembers that the check was installed here, so OnDestroy removes it only in that case.
        _readyCheckSet = true;
    }
}

void MetaGameController::OnDestroy() {
    // Only the component that won the claim may clear the shared flag and Instance; one that lost
    // it leaves the running meta game alone.
    if (_isInstance) {
        sInstantiated = false;
        if (Instance.Get() == this) Instance = {};
    }
    if (_readyCheckSet) LevelLoaderManager::SetReadyCheck(LevelLoaderManager::METAGAME_SCENE_NAME, nullptr);
}

void MetaGameController::Start() {
    // A component that fails the claim loads nothing and keeps _isInstance false, which OnDestroy
    // relies on.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    _isInstance = true;
    StartRoutine(SceneStart());
}

// The first visit is recognised by the outdoor location still being locked. That visit ends with
// the badge and the intro conversation; later visits look for an owed reward instead, so the two
// never compete for the screen.
stage::Routine MetaGameController::SceneStart() {
    const stage::Ref<MetaGameController> self(this);
    if (stage::Object* badge = _newTaskIcon.Get()) badge->SetActive(false);
    // Looked up before the first wait, because the reward and progress calls reach the dialog
    // through this reference.
    if (stage::Object* dialog = _tasksDialog.Get()) _tasksDialogController = dialog->GetComponent<TasksDialog>();
    co_await stage::EndOfFrame();
    if (!self) co_return;
    bool introDue = false;
    if (!MetaGameLocation::Outdoor().IsUnlocked()) {
        MetaGameLocation::Outdoor().Unlock();
        EventsLogger::LogEvent("meta_game_tut_started");
        introDue = true;
    }
    co_await LoadReachedMetaLocation();
    if (!self) co_return;
    if (!introDue) {
        ShowOwedReward();
        co_return;
    }
    if (stage::Object* badge = _newTaskIcon.Get()) badge->SetActive(true);
    if (MetaTasksController* tasks = _tasksController.Get()) tasks->ShowIntroConversation();
}

// Returns the index of the first location, in list order, whose reward was earned but not granted,
// or 0 if there is none. Location 1 counts as earned once location 2 is unlocked; the last
// location has no successor, so there all its levels must be passed.
int MetaGameController::OwedRewardLocation() {
    for (const MetaGameLocation* location : MetaGameLocation::Locations()) {
        const int index = location->GetLocationIndex();
        // Only the unlock task opens the next location, and its purchase is stored together with it.
        const bool earned = location->IsLast() ? location->AllLevelsArePassed()
                                               : MetaGameLocation::GetLocationByIndex(index + 1).IsUnlocked();
        if (earned && !RewardGrants::WasGranted(RewardGrants::MetaRewardId(index))) return index;
    }
    return 0;
}

void MetaGameController::ShowOwedReward() {
    const int owed = OwedRewardLocation();
    // Without a placed location nothing is offered; the reward stays ungranted and is found again
    // on the next start of the scene.
    if (owed == 0 || !sInstantiated) return;
    stage::Log::Write("META", "the reward of meta location " + std::to_string(owed) + " was never collected; offered again");
    if (stage::Object* dialog = _tasksDialog.Get()) dialog->SetActive(true);
    if (TasksDialog* dialog = _tasksDialogController.Get()) dialog->HideGiftIcon();
    if (stage::Object* icon = _tasksDialogIcon.Get()) icon->SetActive(false);
    const stage::Ref<MetaGameController> self(this);
    // The owed index is passed along because the reward may belong to an earlier location than the
    // one on screen.
    ShowRewardBox(
        [self] {
            MetaGameController* me = self.Get();
            if (!me) return;
            me->SetVisibilityToTasksIcon();
            // Closed during the way into a new location: its intro has not played yet.
            const MetaGameLocation& shown = MetaGameLocation::GetLocationByIndex(me->_currentLocationIndex);
            const int reached = GamePreferences::Get(PrefKeys::REACHED_META_LOCATION);
            // With location 2 both reached and shown and no task passed, the intro plays now. For
            // location 1 it does not, since SceneStart plays that one on the first visit.
            if (me->_currentLocationIndex == reached && shown.GetPassedTasksCount() == 0 && reached > 1) {
                if (stage::Object* badge = me->_newTaskIcon.Get()) badge->SetActive(true);
                if (MetaTasksController* tasks = me->_tasksController.Get()) tasks->ShowIntroConversation();
            }
        },
        owed);
}

stage::Routine MetaGameController::LoadReachedMetaLocation() {
    sInstantiated = false;
    // Valid indices run from 1 to the total minus 1. With a total of 4, a stored 0 becomes 1 and a
    // stored 7 becomes 3.
    const int index = std::clamp(GamePreferences::Get(PrefKeys::REACHED_META_LOCATION), 1,
                                 MetaGameLocation::sTotalLocationsCount - 1);
    co_await PlaceLocation(index, true);
}

// Replaces the shown location. The index changes first, so a repeated request for the same target
// is turned away by LoadLocationWithIndex while this one loads. The tasks controller reference is
// emptied, so calls that go through it do nothing until the new location stands.
stage::Routine MetaGameController::LoadWithIndex(int index) {
    const stage::Ref<MetaGameController> self(this);
    sInstantiated = false;
    _currentLocationIndex = index;
    if (stage::Object* old = _currentLoadedLocation.Get()) stage::World::Destroy(old);
    _currentLoadedLocation = {};
    _tasksController = {};
    co_await stage::EndOfFrame();
    if (!self) co_return;
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) flow->ShowMetaLoadingScreen();
    co_await PlaceLocation(index, false);
}

// Gets the content either from the download controller, which is asked first, or from the
// installed resources, which hold just one location. If neither gives any, the routine ends with
// sInstantiated still false and no location set. Otherwise it scales the background, waits out the
// frame and hands the stored progress to the tasks.
stage::Routine MetaGameController::PlaceLocation(int index, bool readProgress) {
    const stage::Ref<MetaGameController> self(this);
    DownloadableContentController* downloads = DownloadableContentController::Instance.Get();
    const bool fromServer = downloads && downloads->LoadMetaLocation(index, false);
    _currentLocationIndex = index;
    stage::Object* content = nullptr;
    if (fromServer) {
        // A failed download shows its warning and keeps the flag up until the player retries or
        // leaves: the meta game waits here until then.
        co_await stage::Until([] { return !AssetLoader::sIsDownloading; });
        if (!self) co_return;
        const AssetLoader* loader = AssetLoader::Instance.Get();
        content = loader ? loader->GetLoadedChapter() : nullptr;
        // The loaded chapter is switched on here, before the scaler and the tasks controller are
        // used.
        if (content) content->SetActive(true);
    } else if (index == DownloadableContentController::INSTALLED_META_LOCATION) {
        content = stage::Resources::Instantiate(INSTALLED_LOCATION_PATH + std::to_string(index));
    }
    if (!content) {
        stage::Log::Write("META", "no content for meta location " + std::to_string(index));
        co_return;
    }
    _currentLoadedLocation = content;
    if (BackgroundScaler* scaler = content->GetComponentInChildren<BackgroundScaler>(true)) scaler->SetScaleToEpisode();
    co_await stage::EndOfFrame();
    // The content is read again through the reference, because it may have been destroyed during
    // the wait.
    if (!self || !(content = _currentLoadedLocation.Get())) co_return;
    // Set before the tasks controller is checked, so a location without one still counts as placed
    // and does not hold up the scene.
    sInstantiated = true;
    _tasksController = content->GetComponent<MetaTasksController>();
    MetaProgressController* progress = MetaProgressController::Instance.Get();
    MetaTasksController* tasks = _tasksController.Get();
    MetaGameLocation& location = MetaGameLocation::GetLocationByIndex(index);
    _currLocation = &location;
    if (!tasks) {
        stage::Log::Write("META", "meta location " + std::to_string(index) + " has no tasks controller");
        SetVisibilityToTasksIcon();
        co_return;
    }
    if (progress) {
        // Only the load at scene start reads the stored progress; moving between locations goes on
        // with what the progress controller already holds.
        if (readProgress) progress->ReadProgress();
        // Lists that already fit the location are kept, so chosen versions survive re-entry.
        progress->NewLocationIsUnlocked(location, tasks->GetTasksCountInEveryCluster());
        // Must follow NewLocationIsUnlocked, which fits the lists to this location's clusters
        // before they are read here.
        tasks->UpdateStates(index, progress->GetReachedClusterIndex(index), progress->GetTasksCompletedStates(index),
                            progress->GetChoosedVersions(index));
    } else {
        // With no progress controller the location is shown as untouched: first cluster, nothing
        // completed, no versions chosen.
        tasks->UpdateStates(index, 0, {}, {});
    }
    SetVisibilityToTasksIcon();
}

stage::Routine MetaGameController::LoadNextUnlockedLocation(MetaGameLocationType type) {
    const stage::Ref<MetaGameController> self(this);
    // The wait covers the whole placing, so the badge and the intro below find the new location's
    // tasks controller, not the old one.
    co_await LoadWithIndex(MetaGameLocation::GetLocationByType(type).GetLocationIndex());
    if (!self) co_return;
    if (stage::Object* badge = _newTaskIcon.Get()) badge->SetActive(true);
    if (MetaTasksController* tasks = _tasksController.Get()) tasks->ShowIntroConversation();
}

void MetaGameController::LoadLocationWithIndex(int index) {
    // Also makes a press on a way to the shown location harmless, instead of destroying and
    // rebuilding it.
    if (index == _currentLocationIndex) return;
    if (index < 1 || index >= MetaGameLocation::sTotalLocationsCount) return;
    StartRoutine(LoadWithIndex(index));
}

// The type names the location being opened, not the one just finished: its index becomes the
// reached one and it is unlocked. Nothing is loaded here; UnlockNextLocation does that separately.
void MetaGameController::CompleteLocation(MetaGameLocationType type) {
    MetaGameLocation& location = MetaGameLocation::GetLocationByType(type);
    GamePreferences::Set(PrefKeys::REACHED_META_LOCATION, location.GetLocationIndex());
    location.Unlock();
}

void MetaGameController::UnlockNextLocation(MetaGameLocationType type) {
    if (stage::Object* dialog = _tasksDialog.Get()) dialog->SetActive(false);
    StartRoutine(LoadNextUnlockedLocation(type));
}

void MetaGameController::OpenTasksDialog() {
    if (DialogSystemController::isConversationShows) return;
    if (stage::Object* icon = _tasksIcon.Get()) {
        // Opening the dialog stops the icon's animation, and the badge below goes too, as the
        // player has now followed both hints.
        if (stage::Animator* animator = icon->GetComponent<stage::Animator>()) animator->SetEnabled(false);
    }
    if (MetaGameplayTutorial* tutorial = MetaGameplayTutorial::Instance.Get()) tutorial->ShowTasksDialogTutorial(false);
    if (stage::Object* badge = _newTaskIcon.Get()) badge->SetActive(false);
    if (stage::Object* dialog = _tasksDialog.Get()) dialog->SetActive(true);
}

void MetaGameController::CloseTasksDialog() {
    if (stage::Object* dialog = _tasksDialog.Get()) dialog->SetActive(false);
}

void MetaGameController::NewClusterStarted() {
    if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlayNewTaskSound();
    if (stage::Object* badge = _newTaskIcon.Get()) badge->SetActive(true);
}

void MetaGameController::OnTaskCompletedInCluster() {
    // The tasks controller handles the completion first, so the icon is then judged by the state
    // after it.
    if (MetaTasksController* tasks = _tasksController.Get()) tasks->OnTaskCompletedInCluster();
    SetVisibilityToTasksIcon();
}

void MetaGameController::TaskCompletedForTheFirstTime() {
    if (_currLocation) _currLocation->OnTaskCompleted();
}

void MetaGameController::OnTaskAnimationEnd(int clusterId, std::shared_ptr<Conversation> conversation,
                                            std::shared_ptr<Conversation> localized) {
    ++_taskAnimationEnds;
    const stage::Ref<MetaGameController> self(this);
    // Kept as a callback because it may run much later, after the reward box is emptied; by then
    // the controller or the location can be gone, and the conversation is skipped.
    const auto show = [self, clusterId, conversation, localized] {
        MetaGameController* me = self.Get();
        if (MetaTasksController* tasks = me ? me->_tasksController.Get() : nullptr) {
            tasks->ShowConversation(clusterId, conversation, localized);
        }
    };
    // With a total of 4, index 3 is the last location. Once all its levels are passed the reward
    // comes before the conversation; in other cases the conversation follows at once.
    const bool lastLocation = _currentLocationIndex + 1 == MetaGameLocation::sTotalLocationsCount;
    if (lastLocation && _currLocation && _currLocation->AllLevelsArePassed()) {
        if (stage::Object* dialog = _tasksDialog.Get()) dialog->SetActive(true);
        if (TasksDialog* dialog = _tasksDialogController.Get()) dialog->HideGiftIcon();
        if (stage::Object* icon = _tasksDialogIcon.Get()) icon->SetActive(false);
        ShowRewardBox(show);
        return;
    }
    show();
}

// Presents the reward of the shown location and passes onComplete on to the box. If the tasks
// dialog is open, it first gets the progress step and receives the presentation as its callback;
// if not, the presentation starts from a routine of its own.
void MetaGameController::GetReward(std::function<void()> onComplete) {
    const stage::Ref<MetaGameController> self(this);
    auto present = [self, onComplete = std::move(onComplete)] {
        MetaGameController* me = self.Get();
        if (!me) return;
        if (stage::Object* dialog = me->_tasksDialog.Get()) dialog->SetActive(true);
        if (TasksDialog* dialog = me->_tasksDialogController.Get()) dialog->HideGiftIcon();
        if (stage::Object* icon = me->_tasksDialogIcon.Get()) icon->SetActive(false);
        me->ShowRewardBox(onComplete);
    };
    TasksDialog* dialog = _tasksDialogController.Get();
    if (dialog && dialog->IsActiveAndEnabled()) {
        dialog->UpdateProgressInfo(GetOneStepAmount(), std::move(present));
    } else {
        // Never inside the task's completion: the task is stored before the way opens.
        StartRoutine(MetaFades::After(0, std::move(present)));
    }
}

// An index of 0 or less means the shown location. A missing box does not stop the flow: the dialog
// closes and onComplete runs at once, so the conversation or the move to the next location still
// happens.
void MetaGameController::ShowRewardBox(std::function<void()> onComplete, int locationIndex) {
    const int index = locationIndex > 0 ? locationIndex : _currentLocationIndex;
    stage::Object* reward = _getReward.Get();
    MetaRewardBox* box = reward ? reward->GetComponent<MetaRewardBox>() : nullptr;
    if (!box) {
        stage::Log::Write("META", "no reward box for meta location " + std::to_string(index) + "; going on without it");
        CloseTasksDialog();
        if (onComplete) onComplete();
        return;
    }
    // The index and the action are set before the object is activated, because the box starts
    // presenting when it is shown.
    box->SetLocationIndex(index);
    const stage::Ref<MetaGameController> self(this);
    box->SetOnCompleteAction([self, onComplete = std::move(onComplete)] {
        // The gift is collected: the dialog behind it gives way to what follows.
        if (MetaGameController* me = self.Get()) me->CloseTasksDialog();
        // Runs after the dialog has closed, so anything the action opens is not hidden again by
        // that closing.
        if (onComplete) onComplete();
    });
    reward->SetActive(true);
}

void MetaGameController::DoItAnimationCompleted() {
    if (TasksDialog* dialog = _tasksDialogController.Get()) dialog->DoItAnimationCompleted();
}

float MetaGameController::GetOneStepAmount() const {
    return MetaGameLocation::GetLocationByIndex(_currentLocationIndex).GetOneStepFillAmount();
}

float MetaGameController::GetPassedTasksPercent() const {
    return MetaGameLocation::GetLocationByIndex(_currentLocationIndex).GetCompletedPercent();
}

// Like the two getters below, gives an empty result while no location with a tasks controller is
// placed, so callers need no check of their own.
std::vector<int> MetaGameController::GetTasksCountInEveryCluster() const {
    const MetaTasksController* tasks = _tasksController.Get();
    return tasks ? tasks->GetTasksCountInEveryCluster() : std::vector<int>{};
}

int MetaGameController::GetClustersCount() const {
    const MetaTasksController* tasks = _tasksController.Get();
    return tasks ? tasks->GetClustersCount() : 0;
}

std::vector<MetaGameTask*> MetaGameController::GetAvailableTasks() const {
    const MetaTasksController* tasks = _tasksController.Get();
    return tasks ? tasks->GetCurrentClusterTasks() : std::vector<MetaGameTask*>{};
}

void MetaGameController::SetVisibilityToTasksIcon() {
    stage::Object* icon = _tasksDialogIcon.Get();
    if (!icon) return;
    const int reached = GamePreferences::Get(PrefKeys::REACHED_META_LOCATION);
    const MetaGameLocation& shown = MetaGameLocation::GetLocationByIndex(_currentLocationIndex);
    // With location 2 reached, the icon is hidden in location 1, where the work is over, and in
    // location 2 once it stands at 100 percent.
    const bool hidden =
        _currentLocationIndex < reached || (_currentLocationIndex == reached && shown.GetCompletedPercent() >= 100.0f);
    icon->SetActive(!hidden);
}

void MetaGameController::ChangeObjectAnimation(stage::Object* item, bool needToAnimate) {
    if (!needToAnimate || !item) return;
    for (const auto& ref : _animatedObjects) {
        // A second bounce on the same object would take a half-squeezed scale as its resting one
        // and leave the object deformed.
        if (ref.Get() == item) return;
    }
    _animatedObjects.push_back(item->GetRef());
    StartRoutine(Bounce(item->GetRef()));
}

// Plays a squash and stretch of four phases, 0.5 s in all, on an object's local scale and
// position. Each phase starts from the scale the one before it reached, and every frame looks the
// object up again in case it was destroyed.
stage::Routine MetaGameController::Bounce(stage::Ref<stage::Object> item) {
    const stage::Ref<MetaGameController> self(this);
    stage::Object* o = item.Get();
    if (!o) co_return;
    // The resting values are taken once; all phases are measured from them, so errors do not add
    // up.
    const stage::Vec3 scale = o->GetTransform().GetLocalScale();
    const stage::Vec3 position = o->GetTransform().GetLocalPosition();
    // sx and sy are factors of the resting scale, dy0 and dy1 the vertical offsets at the start
    // and end of the phase. An object at scale 1 ends the first phase 0.98 wide, 1.05 high and
    // 0.05 lower.
    struct Phase {
        float seconds, sx, sy, dy0, dy1;
    };
    const Phase phases[] = {
        {0.15f, 0.98f, 1.05f, 0, -0.05f},
        {0.10f, 1.04f, 0.98f, -0.05f, 0},
        {0.15f, 0.98f, 1.02f, 0, 0},
        {0.10f, 1.00f, 1.00f, 0, 0},
    };
    stage::Vec3 from = scale;
    for (const Phase& phase : phases) {
        const stage::Vec3 to{scale.x * phase.sx, scale.y * phase.sy, scale.z};
        // The loop has no condition, so each phase lasts at least one frame and reaches t = 1
        // exactly before the next begins.
        for (float elapsed = 0;;) {
            co_await stage::NextFrame();
            if (!(o = item.Get())) break;
            elapsed += stage::Time::DeltaTime();
            const float t = std::min(1.0f, elapsed / phase.seconds);
            o->GetTransform().SetLocalScale(from + (to - from) * t);
            o->GetTransform().SetLocalPosition(
                {position.x, position.y + phase.dy0 + (phase.dy1 - phase.dy0) * t, position.z});
            if (t >= 1) break;
        }
        from = to;
        if (!o) break;
    }
    // Puts back the exact resting values, free of rounding.
    if ((o = item.Get())) {
        o->GetTransform().SetLocalScale(scale);
        o->GetTransform().SetLocalPosition(position);
    }
    if (MetaGameController* me = self.Get()) {
        // Lets the item bounce again and also drops entries whose objects have been destroyed.
        std::erase_if(me->_animatedObjects, [&item](const stage::Ref<stage::Object>& r) { return r == item || !r; });
    }
}

// Hides the dialog, the common UI and the location's own UI so that only the chooser is left;
// SelectionPanelClosed brings both UI groups back. The dialog stays closed.
void MetaGameController::OpenItemSelectionPanel(SelectionTaskCompletion* task, int versionNumber) {
    if (stage::Object* dialog = _tasksDialog.Get()) dialog->SetActive(false);
    if (stage::Object* ui = _uiElements.Get()) ui->SetActive(false);
    if (MetaTasksController* tasks = _tasksController.Get()) tasks->SetVisibilityToUiElementsInLocation(false);
    stage::Object* panelObject = _selectionPanel.Get();
    MetaSelectionPanel* panel = panelObject ? panelObject->GetComponent<MetaSelectionPanel>() : nullptr;
    if (!panel) {
        stage::Log::Write("META", "no selection panel; the stored version stays");
        if (task) {
            // Stands in for the player: the given version is chosen and the panel reported as
            // closed, so the task is not left waiting for a choice.
            task->UserChooseTheVersion(versionNumber, false);
            task->UserClosedSelectionPanel();
        }
        SelectionPanelClosed();
        return;
    }
    // The listener, the sprites and the selected cell are all in place before the panel is
    // activated, so it never appears with the previous task's data.
    panel->SetOnCompleteListener(task);
    if (task) panel->SetSprites(task->GetSprites());
    panel->SetSelectedCell(versionNumber);
    panelObject->SetActive(true);
}

// Counterpart of OpenItemSelectionPanel, also callable from content by name. It only restores the
// UI and hides the tutorial arrows; the choice itself goes to the task set as listener.
void MetaGameController::SelectionPanelClosed() {
    if (MetaGameplayTutorial* tutorial = MetaGameplayTutorial::Instance.Get()) tutorial->ShowSelectionPanelArrows(false);
    if (stage::Object* ui = _uiElements.Get()) ui->SetActive(true);
    if (MetaTasksController* tasks = _tasksController.Get()) tasks->SetVisibilityToUiElementsInLocation(true);
}

void MetaGameController::OnBackButtonPressed() {
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) flow->LoadPackagesScreen();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaGameController, "MetaGameController")
