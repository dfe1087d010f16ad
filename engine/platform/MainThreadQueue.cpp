/*
 * Collects functions under a mutex and runs them in batches on the thread that drains. Post and
 * Drain share only the queue, and the lock is never held while a task runs.
 */
#include "engine/platform/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>

namespace stage {

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Taking the whole queue at once fixes the batch, so later posts land in the emptied
        // queue.
        batch.swap(_queue);
    }
    // Run outside the lock so the work may post more.
    for (auto& work : batch) {
        // Caught per task, so one failure does not drop the rest of the batch.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Write("PLATFORM", std::string("A main-thread task failed: ") + e.what());
        } catch (...) {
            Log::Write("PLATFORM", "A main-thread task failed");
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

}  // namespace stage
