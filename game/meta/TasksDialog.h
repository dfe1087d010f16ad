#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace stage {
class Object;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class CustomToast;
class TaskLine;

// The list of the current cluster's tasks with their star prices and the location's progress
// bar. Buying takes the stars, flies them to the task and fills the bar one step; with too few
// stars a toast says so and nothing changes.
class TasksDialog : public stage::Component {
public:
    static void Describe(stage::Schema<TasksDialog>& s);
    static constexpr float FILL_SECONDS = 1;
    static constexpr float TRAIL_SECONDS = 0.7f;
    static constexpr float TRAIL_HIDE_SECONDS = 0.2f;

    void TryToCompleteTask(int starsCount, stage::Vec3 position, std::function<void()> onComplete);
    void UpdateProgressInfo(float oneStepAmount, std::function<void()> onComplete);
    void DoItAnimationCompleted() { _animationStarted = false; }
    void HideGiftIcon();
    void OnCloseButtonClicked();
    // Fills the lines from the reached cluster and the bar from the location's progress.
    void Refresh();
    bool IsAnimationStarted() const { return _animationStarted; }
    const std::vector<stage::Ref<TaskLine>>& GetLines() const { return _tasksLineInDialog; }
    // The whole percent of a fill as the bar shows it while filling: rounded up.
    static int FillPercent(float fill);

protected:
    void OnEnable() override;
    void Start() override;

private:
    stage::Routine RecordTrailStart();
    stage::Routine ProgressFill(float step, std::function<void()> onComplete);
    stage::Routine FlyingStars(stage::Vec3 target);
    void SetPercentText(int percent);

    // Configuration
    stage::Ref<stage::UiImage> _progressFilledImage;
    stage::Ref<stage::Text> _passedTasksPercentText;
    std::vector<stage::Ref<TaskLine>> _tasksLineInDialog;
    stage::Ref<stage::Object> _starsTrail;
    stage::Ref<stage::Object> _giftImage;
    stage::Ref<CustomToast> _toast;

    // Run-time state
    stage::Vec3 _starsTrailInitPos;
    bool _animationStarted = false;
};

}  // namespace hog
