#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Places its object at another object's position plus an offset whenever it is shown.
class FollowObject : public stage::Component {
public:
    static void Describe(stage::Schema<FollowObject>& s);

protected:
    void OnEnable() override;

private:
    stage::Ref<stage::Object> _follow;
    stage::Vec3 _offset;
};

}  // namespace hog
