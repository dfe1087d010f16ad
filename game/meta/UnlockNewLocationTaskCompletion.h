#pragma once
#include "engine/core/Component.h"
#include "game/flow/SharedTypes.h"
#include "game/meta/ICompleteTask.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The task that opens the way to the next location: it stores the new location as reached,
// plays the location's reward in the tasks dialog and, after the task's conversation, takes the
// player there.
class UnlockNewLocationTaskCompletion : public stage::Component, public ICompleteTask {
public:
    static void Describe(stage::Schema<UnlockNewLocationTaskCompletion>& s);

    void Complete(int taskIndex, bool withAnimation) override;

protected:
    void Start() override;

private:
    // A restored done task whose location is still locked opens it.
    void RepairRestoredUnlock();

    // Configuration
    MetaGameLocationType _locationType = MetaGameLocationType::RECEPTION;
};

}  // namespace hog
