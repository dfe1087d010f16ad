#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/meta/ICompleteTask.h"

namespace stage {
class Sprite;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class MetaGameTask;

// A task whose look the player picks: the version chooser opens on the stored version, every
// version tried shows at once in the location, and the last one tried is the one kept.
class SelectionTaskCompletion : public stage::Component, public ICompleteTask {
public:
    static void Describe(stage::Schema<SelectionTaskCompletion>& s);

    void Complete(int taskIndex, bool withAnimation) override;
    std::vector<std::shared_ptr<stage::Sprite>> GetSprites() const;
    void UserChooseTheVersion(int version, bool withAnimation);
    void UserClosedSelectionPanel();
    MetaGameTask* GetTask() const;

private:
    // Run-time state
    int _taskIndex = 0;
};

}  // namespace hog
