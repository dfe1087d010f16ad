/*
 * Queued events sit in one vector, and taking them swaps in an empty one, so later pushes wait for
 * the next take.
 */
#include "engine/input/InputQueue.h"

namespace stage {

namespace {

std::vector<InputEvent>& Q() {
    // Never deleted, so it stays usable during static destruction.
    static auto* queue = new std::vector<InputEvent>;
    return *queue;
}

}  // namespace

void InputQueue::Push(const InputEvent& event) { Q().push_back(event); }

std::vector<InputEvent> InputQueue::TakeAll() {
    std::vector<InputEvent> out;
    out.swap(Q());
    return out;
}

void InputQueue::Clear() { Q().clear(); }

size_t InputQueue::Size() { return Q().size(); }

}  // namespace stage
