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

// An endless scrolling, gently bobbing backdrop made of two identical pictures side by side:
// whichever part leaves on the left is put back one picture width right of the other.
class InfiniteBackground : public stage::Component {
public:
    static void Describe(stage::Schema<InfiniteBackground>& s);

protected:
    void Start() override;
    void Update() override;

private:
    stage::Ref<stage::Object> firstPart;
    stage::Ref<stage::Object> secondPart;
    float speed = 1;
    float yOffset = 0.5f;
    float directionOfYPos = 1;

    float yStartPos = 0;
    stage::Vec3 centerPosFirstPart;
    stage::Vec3 centerPosSecondPart;
    float sizeOfImages = 0;
};

}  // namespace hog
