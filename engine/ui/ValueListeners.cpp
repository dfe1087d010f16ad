#include "engine/ui/ValueListeners.h"

namespace stage {

int ValueListeners::Add(Listener listener) {
    if (!listener) return 0;
    const int id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void ValueListeners::Remove(int id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void ValueListeners::Notify(float value) const {
    // Copied: a listener may add or remove listeners, or destroy the control.
    const auto listeners = _listeners;
    for (const auto& [id, listener] : listeners) listener(value);
}

}  // namespace stage
