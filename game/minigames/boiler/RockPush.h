#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

namespace hog {

// The boiler's rules without its pictures: where the poker and a rock may go inside the border,
// and whether the poker's head pushes a rock on this step of the drag.
namespace RockPush {

// The poker: x between twice the border's left and right edges, y between its bottom and top.
stage::Vec3 ClampPoker(stage::Vec3 position, const stage::Bounds& border);
// A rock: x between the border's edges, y between its bottom and half its top edge, so rocks
// pile up low in the boiler.
stage::Vec3 ClampRock(stage::Vec3 position, const stage::Bounds& border);

// Which of the head's four edge points (left, right, top and bottom, each at the middle of its
// edge) lie inside the rock.
struct Contact {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};
template <class Inside>
Contact Touch(const stage::Bounds& head, Inside inside) {
    const stage::Vec3 c = head.Center();
    const stage::Vec3 lo = head.Min();
    const stage::Vec3 hi = head.Max();
    return {inside(stage::Vec2{lo.x, c.y}), inside(stage::Vec2{hi.x, c.y}), inside(stage::Vec2{c.x, hi.y}),
            inside(stage::Vec2{c.x, lo.y})};
}

// The head's leading edge is in the rock and the drag goes that way: the rock is pushed.
bool Pushes(const Contact& contact, float dx, float dy);

}  // namespace RockPush

}  // namespace hog
