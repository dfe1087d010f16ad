#pragma once
#include "engine/core/Component.h"

namespace stage {

class RectTransform;
template <class T>
class Schema;

// Inner margins of a layout group, in whole canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Lines up the active children of its object in a row (horizontal) or a column (vertical), in
// child order, at the layout pass: it sets each child's anchors to its parent's upper-left
// corner, its size and its anchored position, so children's rects and world positions are
// valid only after the pass. A group that controls the child size on an axis gives every child
// the inner size across the line and an equal share of the inner length along it; otherwise a
// child keeps its own size there. Children that do not fill the group are placed by the child
// alignment. A group that resizes to its content grows along its line to hold the children
// (a scroll view's content list).
class LayoutGroup : public Component {
public:
    enum class Alignment {
        UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT,
        MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
        LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT,
    };

    static void Describe(Schema<LayoutGroup>& s);

    RectOffset GetPadding() const { return {_paddingLeft, _paddingRight, _paddingTop, _paddingBottom}; }
    void SetPadding(RectOffset padding);
    float GetSpacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    Alignment GetChildAlignment() const { return _alignment; }
    void SetChildAlignment(Alignment alignment) { _alignment = alignment; }
    bool GetChildControlWidth() const { return _controlWidth; }
    void SetChildControlWidth(bool control) { _controlWidth = control; }
    bool GetChildControlHeight() const { return _controlHeight; }
    void SetChildControlHeight(bool control) { _controlHeight = control; }
    bool GetResizeToContent() const { return _resizeToContent; }
    void SetResizeToContent(bool resize) { _resizeToContent = resize; }
    bool IsHorizontal() const { return _horizontal; }

    // Places the children now (the canvas's layout pass calls this top-down).
    void Arrange();

protected:
    explicit LayoutGroup(bool horizontal) : _horizontal(horizontal) {}

private:
    int _paddingLeft = 0;
    int _paddingRight = 0;
    int _paddingTop = 0;
    int _paddingBottom = 0;
    float _spacing = 0;
    Alignment _alignment = Alignment::UPPER_LEFT;
    bool _controlWidth = false;
    bool _controlHeight = false;
    bool _resizeToContent = false;
    bool _horizontal;
};

}  // namespace stage
