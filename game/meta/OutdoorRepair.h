#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/meta/ICompleteTask.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// A repair outside: hammers knock one after another while the broken parts fade away and the
// mended ones stand.
class OutdoorRepair : public stage::Component, public ICompleteTask {
public:
    static void Describe(stage::Schema<OutdoorRepair>& s);
    static constexpr float FADE_SECONDS = 1;
    static constexpr float HAMMER_GAP_SECONDS = 0.8f;
    static constexpr float HAMMER_SHOWN_SECONDS = 1.2f;

    void Complete(int taskIndex, bool withAnimation) override;

private:
    void CommonEnding(bool withSignal);

    // Configuration
    std::vector<stage::Ref<stage::Object>> _needToEnable;
    std::vector<stage::Ref<stage::Object>> _needToGone;
    std::vector<stage::Ref<stage::Object>> _needToGoneWithAnim;
    std::vector<stage::Ref<stage::Object>> _hummers;

    // Run-time state
    bool alreadyCalled = false;
};

}  // namespace hog
