#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace stage {

class Component;
struct RoutineRecord;

// Identifies one started routine; stays safe to use after the routine has ended.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A function that waits across frames: a C++20 coroutine returning Routine. Start one on a
// component with StartRoutine; inside, `co_await` one of the waits below, another Routine (runs
// it nested until it ends), a RoutineHandle (until that routine ends) or a
// std::shared_ptr<AsyncOperation> (until it is done).
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    // Awaiting a routine runs it nested: the caller resumes right after it ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// Wait this many seconds of game (scaled) time: resumes on the first frame whose accumulated
// time reaches it.
struct Wait {
    explicit Wait(double seconds_) : seconds(seconds_) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
};

// Like Wait, in unscaled time.
struct WaitUnscaled {
    explicit WaitUnscaled(double seconds_) : seconds(seconds_) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
};

// Resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
};

// Resume after this frame has rendered (or the next frame's end, if already past it).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
};

// Resume on the first later frame on which the predicate holds; polled once per frame.
struct Until {
    explicit Until(std::function<bool()> predicate_) : predicate(std::move(predicate_)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
};

// Awaiting a started routine's handle waits until it has ended (or was stopped).
struct RoutineHandleAwaiter {
    RoutineHandle handle;
    bool await_ready() const noexcept;
    bool await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle h) { return {h}; }

// Awaiting an asynchronous operation waits until it is done.
struct AsyncOperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
};
template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op>
AsyncOperationAwaiter operator co_await(std::shared_ptr<Op> op) {
    return {std::static_pointer_cast<AsyncOperation>(std::move(op))};
}

// Runs every started routine: the frame loop calls the resume phases, components start and stop.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component* host, Routine routine);
    static void Stop(RoutineHandle handle);
    static bool IsRunning(RoutineHandle handle);

    // Frame phases: "one frame", "N seconds", conditions and operations; then end of frame.
    static void ResumeWaiting();
    static void ResumeEndOfFrame();

    static size_t RunningCount();
    // Stops every routine (tests, shutdown).
    static void StopAll();
};

}  // namespace stage
