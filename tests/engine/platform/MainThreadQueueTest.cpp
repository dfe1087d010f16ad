/*
 * Posts tasks to a queue from other threads, from inside running tasks and from the test itself,
 * and checks what `Drain()` runs and returns. Tasks run on the thread that drains, one thread's
 * tasks keep their order, and one that throws does not stop the rest.
 */
#include "engine/platform/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using stage::MainThreadQueue;

TEST(MainThreadQueue, WorkFromManyThreadsRunsOnTheDrainingThreadInPostedOrder) {
    MainThreadQueue queue;
    constexpr int THREADS = 6;
    constexpr int PER_THREAD = 2000;
    // Only the draining thread touches these, so a task run elsewhere would show as a race.
    std::vector<std::vector<int>> seen(THREADS);
    const std::thread::id mainThread = std::this_thread::get_id();
    bool allOnMain = true;

    std::vector<std::thread> posters;
    for (int t = 0; t < THREADS; ++t) {
        // `t` and, in the task, `i` are captured by value because the loops change them before the
        // code runs. The rest is captured by reference, which holds because the threads are joined
        // and the queue drained within this test.
        posters.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i) {
                queue.Post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // Drain while the others are still posting, then once more after they finished.
    std::size_t ran = 0;
    // How much these drains catch depends on timing and may be nothing. The drain after the joins
    // collects the rest, so the sum must be 6 * 2000 = 12000.
    for (int frame = 0; frame < 50; ++frame) ran += queue.Drain();
    for (auto& poster : posters) poster.join();
    ran += queue.Drain();

    EXPECT_EQ(ran, std::size_t(THREADS * PER_THREAD));
    EXPECT_TRUE(allOnMain);
    for (int t = 0; t < THREADS; ++t) {
        // Order is promised only within one thread; how the threads interleave is left open.
        ASSERT_EQ(seen[t].size(), std::size_t(PER_THREAD));
        for (int i = 0; i < PER_THREAD; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> order;
    queue.Post([&] {
        order.push_back("first");
        queue.Post([&] { order.push_back("posted by first"); });
    });
    queue.Post([&] { order.push_back("second"); });

    // The count covers the two tasks that were waiting at the start. If new work joined the
    // running drain, a task that posts itself again would keep it going for ever.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order.back(), "posted by first");
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, AFailingTaskIsLoggedAndTheRestStillRun) {
    MainThreadQueue queue;
    stage::LogCapture log;
    int after = 0;
    queue.Post([] { throw std::runtime_error("receipt check blew up"); });
    queue.Post({});
    queue.Post([&] { ++after; });
    // The task that throws counts as run and the empty function does not, which gives 2.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("PLATFORM", "receipt check blew up"));
}
