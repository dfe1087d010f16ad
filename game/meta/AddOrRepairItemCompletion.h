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

// A thing added to a location or a broken one mended: the new look fades in over a second, the
// old one fades out, and a sparkle plays.
class AddOrRepairItemCompletion : public stage::Component, public ICompleteTask {
public:
    static void Describe(stage::Schema<AddOrRepairItemCompletion>& s);
    static constexpr float FADE_SECONDS = 1;

    void Complete(int taskIndex, bool withAnimation) override;

private:
    // Configuration
    std::vector<stage::Ref<stage::Object>> _needToAppear;
    std::vector<stage::Ref<stage::Object>> _needToGone;
    stage::Ref<stage::Object> _particle;
};

}  // namespace hog
