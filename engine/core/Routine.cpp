/*
 * Schedules coroutines as routines that run until they await something and are resumed by a later
 * pass over the live list. Start runs the body up to its first wait; each awaiter records in the
 * current routine's record what it waits for, and ResumeWaiting or ResumeEndOfFrame continues it
 * when that is due. The stack of executing routines tells awaiters which record is theirs. Finish
 * destroys the coroutine frames, while the record itself stays until Compact. The shared state has
 * no lock, so calls belong on one thread.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace stage {

namespace {

enum class WaitKind { NONE, SECONDS, UNSCALED_SECONDS, NEXT_FRAME, END_OF_FRAME, UNTIL, ROUTINE, OPERATION };

// Frame-time sums such as ten steps of 0.1 s fall a hair short of 1 s in binary floating point;
// a wait that is this close has been reached.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// Bookkeeping for one started routine. It is allocated on the heap, so pointers to it in the slots
// and the stack stay valid while the live list grows.
struct RoutineRecord {
    uint32_t slot = 0;
    Component* host = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost nested routine, where the next resume goes

    WaitKind wait = WaitKind::NONE;
    double until = 0;
    uint64_t setFrame = 0;
    FramePhase setPhase = FramePhase::IDLE;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    RoutineHandle other;

    // A coroutine must not be destroyed while it executes, so Stop checks this and leaves the
    // cleanup to Resume.
    bool running = false;
    bool stopped = false;
    bool failed = false;
    bool dead = false;
};

namespace {

struct HandleSlot {
    RoutineRecord* record = nullptr;
    uint32_t generation = 1;
};

struct SchedulerState {
    std::vector<std::unique_ptr<RoutineRecord>> live;  // in start order
    // Slot 0 is a placeholder: Lookup treats index 0 as no routine.
    std::vector<HandleSlot> slots{HandleSlot{}};
    std::vector<uint32_t> freeSlots;
    std::vector<RoutineRecord*> stack;  // routines executing right now, innermost last
    bool anyDead = false;               // compaction has work to do
    size_t endOfFrameWaiters = 0;       // lets frames without such waits skip that pass
};

SchedulerState& S() {
    static SchedulerState* state = new SchedulerState;
    return *state;
}

RoutineRecord* Current() {
    auto& stack = S().stack;
    return stack.empty() ? nullptr : stack.back();
}

RoutineRecord* Lookup(RoutineHandle h) {
    auto& s = S();
    if (h.index == 0 || h.index >= s.slots.size()) return nullptr;
    const HandleSlot& slot = s.slots[h.index];
    return slot.generation == h.generation ? slot.record : nullptr;
}

// Frees a routine that is not executing: its coroutine frames (nested ones included) are
// destroyed without running any more of their bodies.
void Finish(RoutineRecord* rec) {
    auto& s = S();
    if (rec->dead) return;
    // Marked before the frames are destroyed, because destructors of the body's locals may call
    // Stop on this same routine, which must then do nothing.
    rec->dead = true;
    s.anyDead = true;
    if (rec->wait == WaitKind::END_OF_FRAME) --s.endOfFrameWaiters;
    rec->wait = WaitKind::NONE;
    // Destroying the outer frame also destroys the Routine objects it holds, and their destructors
    // free the nested frames.
    if (rec->root) rec->root.destroy();
    rec->root = {};
    rec->leaf = {};
    rec->predicate = nullptr;
    rec->operation.reset();
    HandleSlot& slot = s.slots[rec->slot];
    slot.record = nullptr;
    // Handles given out earlier no longer match, so they read as not running even when the slot is
    // reused.
    ++slot.generation;
    s.freeSlots.push_back(rec->slot);
}

void Resume(RoutineRecord* rec) {
    auto& s = S();
    // Counted down before resuming, since the body may ask for the end of a frame again and be
    // counted anew.
    if (rec->wait == WaitKind::END_OF_FRAME) --s.endOfFrameWaiters;
    rec->wait = WaitKind::NONE;
    rec->running = true;
    s.stack.push_back(rec);
    rec->leaf.resume();
    s.stack.pop_back();
    rec->running = false;
    // This is where a Stop made during execution takes effect: the body has reached its next wait
    // or its end, and its frames can be destroyed.
    if (rec->stopped || rec->failed || rec->root.done()) Finish(rec);
}

void Compact() {
    if (!S().anyDead) return;
    S().anyDead = false;
    auto& live = S().live;
    // Removal is kept out of Finish so that a routine ending in the middle of a pass does not
    // shift the indexes that pass is using.
    std::erase_if(live, [](const std::unique_ptr<RoutineRecord>& r) { return r->dead; });
}

bool Suspend(std::coroutine_handle<> h, WaitKind kind, const char* what) {
    RoutineRecord* rec = Current();
    if (!rec) {
        Log::Write("ROUTINE", std::string(what) + " awaited outside a running routine; continuing at once");
        // Returning false from await_suspend makes the coroutine continue without suspending.
        return false;
    }
    rec->leaf = h;
    rec->wait = kind;
    rec->setFrame = Time::FrameCount();
    rec->setPhase = FrameLoop::CurrentPhase();
    return true;
}

bool IsReady(RoutineRecord* rec) {
    const uint64_t frame = Time::FrameCount();
    // No wait ends in the frame in which it began, so even a wait of 0 seconds lasts until the
    // next frame.
    if (frame <= rec->setFrame) return false;
    switch (rec->wait) {
        case WaitKind::SECONDS: return Time::TimeSinceStart() >= rec->until - kTimeEpsilon;
        case WaitKind::UNSCALED_SECONDS: return Time::UnscaledTimeSinceStart() >= rec->until - kTimeEpsilon;
        case WaitKind::NEXT_FRAME: return true;
        case WaitKind::UNTIL: return !rec->predicate || rec->predicate();
        // A stopped, finished or stale handle counts as not running, so the waiter goes on however
        // the other routine ended.
        case WaitKind::ROUTINE: return !RoutineScheduler::IsRunning(rec->other);
        case WaitKind::OPERATION: return !rec->operation || rec->operation->IsDone();
        // These waits are left to ResumeEndOfFrame.
        case WaitKind::END_OF_FRAME:
        case WaitKind::NONE: return false;
    }
    return false;
}

}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    std::coroutine_handle<> caller = h.promise().continuation;
    RoutineRecord* rec = Current();
    // An outermost routine has no caller, so control returns to Resume. After an exception the
    // callers are not continued either, and Resume then finishes the whole chain.
    if (!caller || (rec && rec->failed)) return std::noop_coroutine();
    if (rec) rec->leaf = caller;
    return caller;
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrowing is the way to reach the exception's type here. It is caught again at once, so
        // it does not escape into the scheduler.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Write("ROUTINE", "a routine threw and was stopped: " + what);
    if (RoutineRecord* rec = Current()) rec->failed = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held until now would leak if it were only overwritten.
        if (_handle) _handle.destroy();
        _handle = o._handle;
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> caller) noexcept {
    // The nested routine starts at once, without waiting for a frame, and its final awaiter uses
    // this continuation to get back to the caller.
    _handle.promise().continuation = caller;
    if (RoutineRecord* rec = Current()) rec->leaf = _handle;
    return _handle;
}

bool Wait::await_suspend(std::coroutine_handle<> h) noexcept {
    if (!Suspend(h, WaitKind::SECONDS, "Wait")) return false;
    // Set only after Suspend succeeded, since otherwise there is no current record. A wait of 0.5
    // begun at time 2.0 is due at 2.5, less the small tolerance.
    Current()->until = Time::TimeSinceStart() + seconds;
    return true;
}

bool WaitUnscaled::await_suspend(std::coroutine_handle<> h) noexcept {
    if (!Suspend(h, WaitKind::UNSCALED_SECONDS, "WaitUnscaled")) return false;
    Current()->until = Time::UnscaledTimeSinceStart() + seconds;
    return true;
}

bool NextFrame::await_suspend(std::coroutine_handle<> h) noexcept {
    return Suspend(h, WaitKind::NEXT_FRAME, "NextFrame");
}

bool EndOfFrame::await_suspend(std::coroutine_handle<> h) noexcept {
    if (!Suspend(h, WaitKind::END_OF_FRAME, "EndOfFrame")) return false;
    // Balanced by the decrement in Resume, or in Finish if the routine is stopped while waiting.
    ++S().endOfFrameWaiters;
    return true;
}

bool Until::await_suspend(std::coroutine_handle<> h) noexcept {
    if (!Suspend(h, WaitKind::UNTIL, "Until")) return false;
    Current()->predicate = std::move(predicate);
    return true;
}

bool RoutineHandleAwaiter::await_ready() const noexcept { return !RoutineScheduler::IsRunning(handle); }

bool RoutineHandleAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    if (!Suspend(h, WaitKind::ROUTINE, "a routine handle")) return false;
    Current()->other = handle;
    return true;
}

bool AsyncOperationAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    if (!Suspend(h, WaitKind::OPERATION, "an operation")) return false;
    Current()->operation = std::move(operation);
    return true;
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    // The coroutine frame now belongs to the record, and Finish destroys it.
    Routine::Handle root = routine.Release();
    if (!root) return {};
    auto& s = S();
    auto rec = std::make_unique<RoutineRecord>();
    RoutineRecord* r = rec.get();
    r->host = host;
    r->root = root;
    r->leaf = root;
    uint32_t index = 0;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = uint32_t(s.slots.size());
        s.slots.push_back(HandleSlot{});
    }
    s.slots[index].record = r;
    r->slot = index;
    // Built before the body runs: a routine that ends without waiting raises the slot's
    // generation, and the returned handle then correctly reads as not running.
    const RoutineHandle handle{index, s.slots[index].generation};
    s.live.push_back(std::move(rec));
    // The body runs now, in the caller's frame, up to its first wait.
    Resume(r);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    RoutineRecord* rec = Lookup(handle);
    if (!rec || rec->dead) return;
    // IsRunning turns false from here on, even while the body is still executing.
    rec->stopped = true;
    // A routine that is executing right now runs on to its next wait and ends there.
    if (!rec->running) Finish(rec);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    RoutineRecord* rec = Lookup(handle);
    return rec && !rec->dead && !rec->stopped;
}

void RoutineScheduler::ResumeWaiting() {
    auto& live = S().live;
    // Routines started during this pass are appended beyond this count and wait for a later one.
    // Indexing rather than iterators copes with the list growing.
    const size_t count = live.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord* rec = live[i].get();
        if (rec->dead || rec->stopped || rec->running) continue;
        if (!IsReady(rec)) continue;
        // The condition itself may have stopped this routine.
        if (rec->dead || rec->stopped) continue;
        // Cleared before resuming, because the body may store a new condition or operation for its
        // next wait.
        rec->predicate = nullptr;
        rec->operation.reset();
        Resume(rec);
    }
    Compact();
}

// An end-of-frame wait begun during the update of frame 7 resumes at the end of frame 7; one begun
// in the end-of-frame phase of frame 7 resumes in frame 8.
void RoutineScheduler::ResumeEndOfFrame() {
    if (S().endOfFrameWaiters == 0) return;
    auto& live = S().live;
    const size_t count = live.size();
    const uint64_t frame = Time::FrameCount();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord* rec = live[i].get();
        if (rec->dead || rec->stopped || rec->running || rec->wait != WaitKind::END_OF_FRAME) continue;
        // Asked from this very phase: that means the next frame's end.
        if (rec->setFrame == frame && rec->setPhase == FramePhase::END_OF_FRAME) continue;
        Resume(rec);
    }
    Compact();
}

size_t RoutineScheduler::RunningCount() {
    size_t n = 0;
    for (const auto& r : S().live) n += (!r->dead && !r->stopped) ? 1 : 0;
    return n;
}

void RoutineScheduler::StopAll() {
    auto& live = S().live;
    // The size is read again on each step, so routines started by destructors during the loop are
    // stopped too.
    for (size_t i = 0; i < live.size(); ++i) {
        RoutineRecord* rec = live[i].get();
        rec->stopped = true;
        if (!rec->running) Finish(rec);
    }
    Compact();
}

}  // namespace stage
