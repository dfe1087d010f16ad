#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace stage {

class Sprite;

// What a keyframed track holds: numbers and colours blend between keys, flags and sprites step.
enum class AnimatedKind { NUMBER, VECTOR, COLOR, FLAG, SPRITE };

// One track's value at one moment, as an animator writes it onto its target. Only the member
// of the track's kind is meaningful.
struct AnimatedValue {
    float number = 0;
    Vec3 vector{};
    Color color = Color::White();
    bool flag = false;
    std::shared_ptr<Sprite> sprite;
};

}  // namespace stage
