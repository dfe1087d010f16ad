#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/meta/ICompleteTask.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Indoor cleaning: a broom sweeps from mark to mark in a puff of dust while the dirt fades away.
class CleaningTaskCompletion : public stage::Component, public ICompleteTask {
public:
    static void Describe(stage::Schema<CleaningTaskCompletion>& s);
    static constexpr float DIRT_DELAY_SECONDS = 0.8f;
    static constexpr float FADE_SECONDS = 1;
    static constexpr float STEP_SECONDS = 1;

    void Complete(int taskIndex, bool withAnimation) override;

protected:
    // Outdoors the dust stops at every mark and the dirt goes only at the end.
    virtual bool IsOutdoor() const { return false; }

    stage::Routine BroomWalk();

    // Configuration
    std::vector<stage::Ref<stage::Object>> _broomPositions;
    std::vector<stage::Ref<stage::Object>> _broomSmokePositions;
    stage::Ref<stage::Object> _broom;
    stage::Ref<stage::Object> _broomSmoke;
    std::vector<stage::Ref<stage::Object>> _needToEnable;
    std::vector<stage::Ref<stage::Object>> _needToGone;

    // Run-time state
    int _animIndex = 0;
};

}  // namespace hog
