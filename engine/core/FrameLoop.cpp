#include "engine/core/FrameLoop.h"

#include <memory>

#include <algorithm>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace stage {

namespace {

struct HookEntry {
    int id = 0;
    FramePhase phase = FramePhase::IDLE;
    // Shared, so a pass can hold the hooks it runs without copying them.
    std::shared_ptr<FrameLoop::Hook> hook;
};

struct Hooks {
    std::vector<HookEntry> entries;
    int nextId = 1;
    // The hooks a running pass holds, one list per nesting level, kept for their memory.
    std::vector<std::vector<std::shared_ptr<FrameLoop::Hook>>> due;
    size_t depth = 0;
};

Hooks& H() {
    static Hooks* hooks = new Hooks;
    return *hooks;
}

}  // namespace

int FrameLoop::AddHook(FramePhase phase, Hook hook) {
    Hooks& h = H();
    const int id = h.nextId++;
    h.entries.push_back({id, phase, std::make_shared<Hook>(std::move(hook))});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    std::erase_if(H().entries, [id](const HookEntry& e) { return e.id == id; });
}

void FrameLoop::RunHooks(FramePhase phase) {
    // Held apart from the list: a hook may add or remove hooks.
    Hooks& h = H();
    if (h.due.size() <= h.depth) h.due.resize(h.depth + 1);
    std::vector<std::shared_ptr<Hook>>& due = h.due[h.depth];
    due.clear();
    for (const HookEntry& e : h.entries) {
        if (e.phase == phase) due.push_back(e.hook);
    }
    ++h.depth;
    // By index: a nested pass may grow the lists of other levels, never this one.
    for (size_t i = 0; i < H().due[h.depth - 1].size(); ++i) {
        const std::shared_ptr<Hook> hook = H().due[h.depth - 1][i];
        (*hook)();
    }
    --h.depth;
}

void FrameLoop::Step(float deltaSeconds) {
    Time::BeginFrame(deltaSeconds);

    sPhase = FramePhase::PLATFORM_EVENTS;
    RunHooks(sPhase);

    sPhase = FramePhase::START;
    World::RunStartPass();
    RunHooks(sPhase);

    sPhase = FramePhase::INPUT;
    RunHooks(sPhase);

    sPhase = FramePhase::UPDATE;
    World::RunUpdate();
    RunHooks(sPhase);

    sPhase = FramePhase::ROUTINES;
    RoutineScheduler::ResumeWaiting();
    RunHooks(sPhase);

    sPhase = FramePhase::LATE_UPDATE;
    World::RunLateUpdate();
    RunHooks(sPhase);

    sPhase = FramePhase::LAYOUT;
    RunHooks(sPhase);

    sPhase = FramePhase::RENDER;
    RunHooks(sPhase);

    sPhase = FramePhase::END_OF_FRAME;
    RoutineScheduler::ResumeEndOfFrame();
    RunHooks(sPhase);

    sPhase = FramePhase::CLEANUP;
    World::RunCleanup();
    RunHooks(sPhase);

    sPhase = FramePhase::IDLE;
}

void FrameLoop::Advance(double seconds, float frameSeconds) {
    if (!(frameSeconds > 0)) return;
    const double end = Time::TimeSinceStart() + seconds - 1e-6;
    while (Time::TimeSinceStart() < end) Step(frameSeconds);
}

bool FrameLoop::RunUntil(const std::function<bool()>& predicate, int maxFrames, float frameSeconds) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step(frameSeconds);
    }
    return predicate();
}

void FrameLoop::ResetForTests() {
    RoutineScheduler::StopAll();
    World::Clear();
    RoutineScheduler::StopAll();
    H().entries.clear();
    Time::Reset();
    sPhase = FramePhase::IDLE;
}

}  // namespace stage
