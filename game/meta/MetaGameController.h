#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class Conversation;
class GraphicConversation;
class MetaGameLocation;
class MetaGameTask;
class MetaTasksController;
class SelectionTaskCompletion;
class TasksDialog;

// The meta game scene: loads the furthest unlocked location (built in, or from the content
// service), restores it from stored progress, switches between locations, unlocks the next one
// and plays the last one's final reward, and carries the scene's dialogs, icons and panels.
class MetaGameController : public stage::Component {
public:
    static void Describe(stage::Schema<MetaGameController>& s);

    static inline stage::Ref<MetaGameController> Instance;
    // The shown location is loaded and restored; the loading screen waits for it.
    static inline bool sInstantiated = false;
    static constexpr const char* INSTALLED_LOCATION_PATH = "EpisodePrefabs/MetaGame/";

    int GetLocationIndex() const { return _currentLocationIndex; }
    void LoadLocationWithIndex(int index);
    void CompleteLocation(MetaGameLocationType type);
    void UnlockNextLocation(MetaGameLocationType type);
    void OpenTasksDialog();
    void CloseTasksDialog();
    void NewClusterStarted();
    void OnTaskCompletedInCluster();
    void TaskCompletedForTheFirstTime();
    void OnTaskAnimationEnd(int clusterId, std::shared_ptr<Conversation> conversation,
                            std::shared_ptr<Conversation> localized);
    void GetReward(std::function<void()> onComplete);
    void DoItAnimationCompleted();
    float GetOneStepAmount() const;
    float GetPassedTasksPercent() const;
    std::vector<int> GetTasksCountInEveryCluster() const;
    int GetClustersCount() const;
    std::vector<MetaGameTask*> GetAvailableTasks() const;
    void SetVisibilityToTasksIcon();
    void ChangeObjectAnimation(stage::Object* item, bool needToAnimate);
    void OpenItemSelectionPanel(SelectionTaskCompletion* task, int versionNumber);
    void SelectionPanelClosed();
    void OnBackButtonPressed();

    MetaTasksController* GetTasksController() const;
    TasksDialog* GetTasksDialog() const;
    GraphicConversation* GetConversationPanel() const;
    stage::Object* GetLoadedLocation() const;
    const MetaGameLocation* GetCurrentLocation() const { return _currLocation; }
    int GetTaskAnimationEnds() const { return _taskAnimationEnds; }
    // The first location whose reward was earned (its unlock task bought, or every task of the
    // last location) and never collected: a game closed or killed with the box on screen. 0: none.
    static int OwedRewardLocation();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    stage::Routine SceneStart();
    stage::Routine LoadReachedMetaLocation();
    stage::Routine LoadWithIndex(int index);
    stage::Routine LoadNextUnlockedLocation(MetaGameLocationType type);
    // Steps shared by the first load and a switch: content in, fitted, restored.
    stage::Routine PlaceLocation(int index, bool readProgress);
    stage::Routine Bounce(stage::Ref<stage::Object> item);
    // The box with the reward of the given location (0: the shown one).
    void ShowRewardBox(std::function<void()> onComplete, int locationIndex = 0);
    // A location reward earned and never collected, offered again on entry.
    void ShowOwedReward();

    // Configuration
    stage::Ref<stage::Object> _selectionPanel;
    stage::Ref<stage::Object> _tasksDialog;
    stage::Ref<stage::Object> _tasksDialogIcon;
    stage::Ref<stage::Object> _newTaskIcon;
    stage::Ref<stage::Object> _tasksIcon;
    stage::Ref<stage::Object> _uiElements;
    stage::Ref<stage::Object> _getReward;
    stage::Ref<GraphicConversation> _conversationPanel;

    // Run-time state
    stage::Ref<MetaTasksController> _tasksController;
    MetaGameLocation* _currLocation = nullptr;
    stage::Ref<TasksDialog> _tasksDialogController;
    stage::Ref<stage::Object> _currentLoadedLocation;
    int _currentLocationIndex = 1;
    std::vector<stage::Ref<stage::Object>> _animatedObjects;
    // How many task effects have ended since the scene started (automation reads it).
    int _taskAnimationEnds = 0;
    bool _isInstance = false;
    bool _readyCheckSet = false;
};

}  // namespace hog
