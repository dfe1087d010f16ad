/*
 * Declares the dialog line that keeps a task, its index and its price from SetTaskInfo until a
 * click buys it.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
class Sprite;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class MetaGameTask;
class TasksDialog;

// One line of the tasks dialog: a task's icon, words and price, and its buy button.
class TaskLine : public stage::Component {
public:
    static void Describe(stage::Schema<TaskLine>& s);
    // Growing, shrinking and the pause add up to 0.3 + 0.3 + 0.2 = 0.8 s between the callback and
    // the task's completion, a little more with whole frames.
    static constexpr float GROW_SECONDS = 0.3f;
    static constexpr float GROWN_SCALE = 1.1f;
    static constexpr float AFTER_SECONDS = 0.2f;

    void SetTaskInfo(MetaGameTask* task, std::shared_ptr<stage::Sprite> icon, const std::string& description,
                     int starsCount, int taskIndex);
    void DoItClicked();
    MetaGameTask* GetTask() const { return _currTask.Get(); }
    stage::Object* GetDoItButton() const { return _doItButton.Get(); }

private:
    // Static with a Ref because MetaGameController runs it, so it can outlast the line.
    static stage::Routine BuyAnimation(stage::Ref<TaskLine> line);

    // Configuration
    stage::Ref<stage::UiImage> _taskIcon;
    stage::Ref<stage::Text> _taskDescription;
    stage::Ref<stage::Text> _taskStarsCount;
    stage::Ref<stage::Object> _doItButton;
    stage::Ref<stage::Object> _starIcon;

    // Run-time state
    stage::Ref<MetaGameTask> _currTask;
    // Place in the dialog's task list, counted from 0.
    int _taskIndex = 0;
    int _starsCount = 0;
};

}  // namespace hog
