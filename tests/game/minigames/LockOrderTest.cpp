/*
 * Pushes pins into LockOrder in chosen sequences and checks the verdict of each push, then which
 * pins stay in. Each table row and each test builds a new lock, since one lock remembers its
 * pushes from call to call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/minigames/suitcase/LockOrder.h"

namespace hog {
namespace {

using R = LockOrder::Result;

TEST(LockOrder, PushesAreJudgedAgainstFiveTwoThreeOneFour) {
    struct Case {
        const char* name;
        std::vector<int> pushes;
        std::vector<R> results;
        int pushedAfter;
    };
    // In the fifth row 3 arrives where 2 is due, so the lock is cleared and the next 5 counts as a
    // first pin again.
    const Case cases[] = {
        {"the right order", {5, 2, 3, 1, 4}, {R::Right, R::Right, R::Right, R::Right, R::Completed}, 5},
        {"5, 2, 1 releases everything at 1", {5, 2, 1}, {R::Right, R::Right, R::Wrong}, 0},
        {"a wrong first pin", {2}, {R::Wrong}, 0},
        {"the last pin first", {4}, {R::Wrong}, 0},
        {"a fresh start after a reset", {5, 3, 5, 2, 3, 1, 4}, {R::Right, R::Wrong, R::Right, R::Right, R::Right, R::Right, R::Completed}, 5},
        {"a pin already in is not judged again", {5, 5, 2}, {R::Right, R::Ignored, R::Right}, 2},
        {"pins the lock lacks", {0, 6, -1, 5}, {R::Ignored, R::Ignored, R::Ignored, R::Right}, 1},
        {"the fourth pin in a row wrong", {5, 2, 3, 4}, {R::Right, R::Right, R::Right, R::Wrong}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockOrder lock;
        // The loop below indexes results by push, so a row with unequal lists must stop here.
        ASSERT_EQ(c.pushes.size(), c.results.size());
        for (size_t i = 0; i < c.pushes.size(); ++i) EXPECT_EQ(lock.Push(c.pushes[i]), c.results[i]) << "push " << i;
        EXPECT_EQ(lock.PushedCount(), c.pushedAfter);
    }
}

TEST(LockOrder, AWrongPinReleasesEveryPinIncludingItself) {
    LockOrder lock;
    lock.Push(5);
    lock.Push(2);
    ASSERT_TRUE(lock.IsPushed(5));
    ASSERT_EQ(lock.Push(1), R::Wrong);
    for (int pin = 1; pin <= LockOrder::PIN_COUNT; ++pin) EXPECT_FALSE(lock.IsPushed(pin)) << pin;
    // The next attempt starts from pin 5 again.
    EXPECT_EQ(lock.Push(2), R::Wrong);
    EXPECT_EQ(lock.Push(5), R::Right);
}

// Completion follows the length of the given order: with {3, 1} the second push completes, not the
// fifth.
TEST(LockOrder, AnOrderOfItsOwnIsFollowed) {
    LockOrder lock({3, 1});
    EXPECT_EQ(lock.Push(3), R::Right);
    EXPECT_EQ(lock.Push(1), R::Completed);
    LockOrder other({3, 1});
    // A pin the order does not name is wrong even after the order's first pin.
    other.Push(3);
    // 5 would be right as the first push of the default order.
    EXPECT_EQ(other.Push(5), R::Wrong);
}

}  // namespace
}  // namespace hog
