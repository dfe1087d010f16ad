#pragma once
#include <deque>
#include <functional>
#include <mutex>

namespace stage {

// Hands work from other threads (service callbacks, loaders) to the main thread, where all game
// state lives. Any thread posts; the frame loop drains once per frame and runs the work there,
// in the order it was posted.
class MainThreadQueue {
public:
    // The game's queue, drained by the frame loop.
    static MainThreadQueue& Main();

    // Safe from any thread. Empty functions are ignored.
    void Post(std::function<void()> work);

    // Runs everything posted before the call, in order, on the calling (main) thread. Work posted
    // while draining waits for the next drain, so a task that posts itself cannot stall a frame.
    // Returns how many tasks ran.
    std::size_t Drain();

    std::size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _queue;
};

}  // namespace stage
