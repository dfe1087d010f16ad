#pragma once

namespace hog {

// The binoculars' rules without their pictures: two eyepiece selectors, each stepping through its
// positions 1..count and round again; the view is sharp when both stand at their right position.
class BinocularsFocus {
public:
    enum class Side { LEFT, RIGHT };

    // Positions outside 1..count start at 1; right positions outside it are taken as 1.
    BinocularsFocus(int count = 5, int left = 1, int right = 1, int leftRight = 1, int rightRight = 1);

    int Count() const { return _count; }
    int Position(Side side) const { return side == Side::LEFT ? _left : _right; }
    // One tap on the side's selector: its next position, back to 1 after the last.
    int Step(Side side);
    bool IsSharp() const { return _left == _leftRight && _right == _rightRight; }

    static int Next(int position, int count) { return position >= count || position < 1 ? 1 : position + 1; }

private:
    int _count;
    int _left, _right;
    int _leftRight, _rightRight;
};

// How blurred the view is drawn: a radius in pixels and how far each axis spreads it.
struct BlurAmount {
    int radius = 0;
    float stepX = 0;
    float stepY = 0;
    bool IsSharp() const { return radius == 0; }
};

// A fresh blur for a view out of focus: radius 15..29, each step 0.5..1.
BlurAmount RandomBlur();

}  // namespace hog
