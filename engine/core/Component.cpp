/*
 * Ties a component to its handle, to the world's bookkeeping and to the routines it started. The
 * handle is taken on construction and released last on destruction, after the routines are stopped
 * and the world is told. _routines lists what this component started, while RoutineScheduler does
 * the running.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace stage {

Component::Component() { _handleIndex = HandleTable::Acquire(this); }

Component::~Component() {
    StopAllRoutines();
    World::OnComponentFreed(this);
    HandleTable::Release(_handleIndex);
}

Transform& Component::GetTransform() const { return _object->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    World::OnEnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_object || !_object->IsActiveInHierarchy() || _destroying) {
        Log::Write("ROUTINE", std::string("refused to start a routine on ") + typeid(*this).name() + " of '" +
                                  (_object ? _object->GetName() : std::string("?")) +
                                  "': the object is not active in the scene");
        return {};
    }
    // Finished routines are dropped here, so the list does not grow with every start.
    std::erase_if(_routines, [](RoutineHandle h) { return !RoutineScheduler::IsRunning(h); });
    const RoutineHandle handle = RoutineScheduler::Start(this, std::move(routine));
    // A routine that never waits is already over when Start returns.
    if (RoutineScheduler::IsRunning(handle)) _routines.push_back(handle);
    return handle;
}

void Component::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    std::erase(_routines, handle);
    RoutineScheduler::Stop(handle);
}

void Component::StopAllRoutines() {
    // Moved out first, so the loop is undisturbed if stopping a routine changes _routines.
    std::vector<RoutineHandle> running = std::move(_routines);
    _routines.clear();
    for (RoutineHandle h : running) RoutineScheduler::Stop(h);
}

}  // namespace stage
