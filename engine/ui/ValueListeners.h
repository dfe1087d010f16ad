#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace stage {

// The handlers told of a control's new value (sliders, scroll bars), in the order added; each
// can be removed by the id it was added with, also while they run.
class ValueListeners {
public:
    using Listener = std::function<void(float value)>;

    // 0 for an empty handler.
    int Add(Listener listener);
    void Remove(int id);
    void Clear() { _listeners.clear(); }
    size_t Count() const { return _listeners.size(); }
    void Notify(float value) const;

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

}  // namespace stage
