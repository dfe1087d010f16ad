/*
 * Judges each pushed pin against a fixed order and keeps the set of pins that are in; Push marks
 * the pin first, asks Judge, and clears the whole set when the answer is Wrong.
 */
#include "game/minigames/suitcase/LockOrder.h"

#include <algorithm>

namespace hog {

LockOrder::LockOrder(std::vector<int> rightOrder) : _rightOrder(std::move(rightOrder)) {}

bool LockOrder::IsPushed(int number) const { return number >= 1 && number <= PIN_COUNT && _pushed[size_t(number - 1)]; }

int LockOrder::PushedCount() const { return int(std::count(_pushed.begin(), _pushed.end(), true)); }

void LockOrder::Reset() { _pushed.fill(false); }

LockOrder::Result LockOrder::Push(int number) {
    if (number < 1 || number > PIN_COUNT || IsPushed(number)) return Result::Ignored;
    _pushed[size_t(number - 1)] = true;
    const Result result = Judge(number);
    if (result == Result::Wrong) Reset();
    return result;
}

LockOrder::Result LockOrder::Judge(int number) const {
    // With the order 5, 2, 3, 1, 4 and only 5 in, pushing 3 passes over 5 and stops at 2, which is
    // not in, so it is Wrong.
    for (size_t i = 0; i < _rightOrder.size(); ++i) {
        const int entry = _rightOrder[i];
        if (entry == number) return i + 1 == _rightOrder.size() ? Result::Completed : Result::Right;
        if (!IsPushed(entry)) return Result::Wrong;
    }
    // A pin the order never names.
    return Result::Wrong;
}

}  // namespace hog
