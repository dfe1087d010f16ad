/*
 * Steps the eyepieces round their marks and makes the random blurs shown between them.
 */
#include "game/minigames/binoculars/BinocularsFocus.h"

#include "engine/core/Random.h"

namespace hog {

namespace {

int Valid(int position, int count) { return position >= 1 && position <= count ? position : 1; }

}  // namespace

// `_count` is declared first and so set first; the others are checked against it, not against the
// raw argument. A count of 0 becomes 1, which puts every position at 1.
BinocularsFocus::BinocularsFocus(int count, int left, int right, int leftRight, int rightRight)
    : _count(count < 1 ? 1 : count),
      _left(Valid(left, _count)),
      _right(Valid(right, _count)),
      _leftRight(Valid(leftRight, _count)),
      _rightRight(Valid(rightRight, _count)) {}

int BinocularsFocus::Step(Side side) {
    int& position = side == Side::LEFT ? _left : _right;
    position = Next(position, _count);
    return position;
}

BlurAmount RandomBlur() {
    BlurAmount blur;
    blur.radius = stage::Random::Range(15, 30);
    blur.stepX = stage::Random::Range(0.5f, 1.0f);
    blur.stepY = stage::Random::Range(0.5f, 1.0f);
    return blur;
}

}  // namespace hog
