#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The meta game's first-visit marks: an arrow at the tasks button after the first cluster's
// conversation, and arrows on the version chooser for the first selection task.
class MetaGameplayTutorial : public stage::Component {
public:
    static void Describe(stage::Schema<MetaGameplayTutorial>& s);

    static inline stage::Ref<MetaGameplayTutorial> Instance;

    void ShowTasksDialogTutorial(bool visible);
    void ShowSelectionPanelArrows(bool visible);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Configuration
    stage::Ref<stage::Object> _selectionPanelArrows;
    stage::Ref<stage::Object> _tasksDialogTutorial;

    bool _isInstance = false;
};

}  // namespace hog
