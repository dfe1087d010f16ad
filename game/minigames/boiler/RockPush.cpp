/*
 * Works out, from positions and bounds alone, where the poker and rocks may stand and when a drag
 * step pushes a rock.
 */
#include "game/minigames/boiler/RockPush.h"

#include <algorithm>

namespace hog::RockPush {

namespace {

// A border drawn upside down (or empty) must not make clamp's bounds cross.
float Clamp(float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

}  // namespace

stage::Vec3 ClampPoker(stage::Vec3 position, const stage::Bounds& border) {
    return {Clamp(position.x, 2 * border.Min().x, 2 * border.Max().x), Clamp(position.y, border.Min().y, border.Max().y), 0};
}

// Half the top edge is half its coordinate, not the border's middle: with y from -4 to 3, rocks
// rise to 1.5.
stage::Vec3 ClampRock(stage::Vec3 position, const stage::Bounds& border) {
    return {Clamp(position.x, border.Min().x, border.Max().x), Clamp(position.y, border.Min().y, border.Max().y / 2), 0};
}

// One matching axis is enough. Opposite points both inside the rock cancel that axis, and a step
// of 0 counts as left or down.
bool Pushes(const Contact& contact, float dx, float dy) {
    const bool movingRight = dx > 0;
    const bool movingUp = dy > 0;
    const bool rightward = contact.right && !contact.left && movingRight;
    const bool leftward = contact.left && !contact.right && !movingRight;
    if (rightward || leftward) return true;
    const bool upward = contact.top && !contact.bottom && movingUp;
    const bool downward = contact.bottom && !contact.top && !movingUp;
    return upward || downward;
}

}  // namespace hog::RockPush
