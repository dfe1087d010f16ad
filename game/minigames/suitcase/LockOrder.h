#pragma once
#include <array>
#include <vector>

namespace hog {

// The rules of the suitcase lock without its pictures: five spring pins that must go in one
// fixed order. A pin pushed out of turn springs every pin back out.
class LockOrder {
public:
    enum class Result { Ignored, Right, Completed, Wrong };

    static constexpr int PIN_COUNT = 5;

    explicit LockOrder(std::vector<int> rightOrder = {5, 2, 3, 1, 4});

    // The pin goes in and is judged against the order. A pin already in (or one the lock does
    // not have) is ignored; a wrong one releases every pin.
    Result Push(int number);
    void Reset();

    bool IsPushed(int number) const;
    int PushedCount() const;
    const std::vector<int>& GetRightOrder() const { return _rightOrder; }

private:
    // Walks the order from its start: pins already in are passed over, and the first pin not
    // yet in must be this one.
    Result Judge(int number) const;

    std::vector<int> _rightOrder;
    std::array<bool, PIN_COUNT> _pushed{};
};

}  // namespace hog
