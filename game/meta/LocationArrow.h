#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// A pointer that swings to and fro between two marks while it is shown.
class LocationArrow : public stage::Component {
public:
    static void Describe(stage::Schema<LocationArrow>& s);
    static constexpr float LEG_SECONDS = 0.5f;

protected:
    void OnEnable() override;

private:
    stage::Routine Swing();

    // Configuration
    stage::Ref<stage::Object> from;
    stage::Ref<stage::Object> to;
};

}  // namespace hog
