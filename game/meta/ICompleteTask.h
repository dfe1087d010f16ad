#pragma once

namespace hog {

// What a bought meta task changes in its location. With animation the change plays and ends by
// handing the turn back to the meta game (the task's conversation follows); without, the final
// state is set at once and nothing else happens (a location restored from stored progress).
class ICompleteTask {
public:
    virtual ~ICompleteTask() = default;
    virtual void Complete(int taskIndex, bool withAnimation) = 0;
};

}  // namespace hog
