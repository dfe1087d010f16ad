/*
 * Holds one process-wide list of locale codes, the selected index into it and the listeners that
 * follow it. Initialize fills the list at once, while the operation it returns reports done only
 * on a later frame. SelectLocale does not look at that operation, so waiting for it is up to the
 * caller.
 */
#include "engine/services/Localization.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace stage {

namespace {

// Done once a frame has passed since it began, as a package loading its tables would be.
class FrameOperation final : public AsyncOperation {
public:
    FrameOperation() : _startFrame(Time::FrameCount()) {}
    // Strictly greater: begun in frame 10, it is still pending for the rest of frame 10 and done
    // from frame 11.
    bool IsDone() const override { return Time::FrameCount() > _startFrame; }

private:
    uint64_t _startFrame;
};

struct LocalizationState {
    std::vector<std::string> locales;
    std::shared_ptr<AsyncOperation> initialization;
    int selected = -1;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners;
    int nextId = 1;
};

// Created on first use and never deleted, so it can still be reached while other statics are being
// destroyed at exit.
LocalizationState& L() {
    static LocalizationState* state = new LocalizationState;
    return *state;
}

}  // namespace

std::shared_ptr<AsyncOperation> Localization::Initialize(std::vector<std::string> localeCodes) {
    LocalizationState& l = L();
    l.locales = std::move(localeCodes);
    l.initialization = std::make_shared<FrameOperation>();
    return l.initialization;
}

bool Localization::IsInitialized() { return L().initialization && L().initialization->IsDone(); }

std::shared_ptr<AsyncOperation> Localization::InitializationOperation() { return L().initialization; }

const std::vector<std::string>& Localization::Locales() { return L().locales; }

bool Localization::SelectLocale(int index) {
    LocalizationState& l = L();
    if (index < 0 || size_t(index) >= l.locales.size()) {
        Log::Write("LOCALE", "no locale at index " + std::to_string(index));
        return false;
    }
    const bool changed = index != l.selected;
    l.selected = index;
    if (changed) {
        const std::string code = l.locales[size_t(index)];
        // The loop runs over copies, so a listener may add or remove listeners or select again;
        // one removed during the round is still called in it.
        const auto listeners = l.listeners;
        for (const auto& [id, listener] : listeners) listener(code);
    }
    return true;
}

int Localization::SelectedIndex() { return L().selected; }

std::string Localization::SelectedCode() {
    const LocalizationState& l = L();
    return l.selected >= 0 ? l.locales[size_t(l.selected)] : std::string();
}

int Localization::AddLocaleChangedListener(std::function<void(const std::string&)> listener) {
    LocalizationState& l = L();
    const int id = l.nextId++;
    l.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveLocaleChangedListener(int id) {
    std::erase_if(L().listeners, [id](const auto& entry) { return entry.first == id; });
}

// The id counter is kept, so an id from before the reset cannot remove a listener added after it.
void Localization::Reset() {
    LocalizationState& l = L();
    l.locales.clear();
    l.initialization.reset();
    l.selected = -1;
    l.listeners.clear();
}

}  // namespace stage
