/*
 * Checks where horizontal and vertical layout groups put their children and what size they give
 * them. One helper builds the same padded group of three items for either direction, and the tests
 * compare top-left corners in the group's space. Setters change nothing by themselves: children
 * move when a layout pass runs, through a stepped frame or a direct canvas update, so the tests
 * look both before and after it.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace stage;
using stage::testing::UiFixture;

class LayoutGroupTest : public UiFixture {
protected:
    // A 500×300 group with three children of 100×40, 60×80 and 120×20.
    template <class Group>
    Group* MakeGroup(std::vector<RectTransform*>& children) {
        // Items are appended to the caller's vector, so pass an empty one for each group.
        Canvas* canvas = MakeCanvas("Canvas");
        RectTransform* rect = MakeRect("List", canvas->GetObject(), {500, 300});
        auto* group = rect->GetObject()->AddComponent<Group>();
        // The order is left, right, top, bottom: x runs from -250 + 10 to 250 - 20, y from 150 - 5
        // down to -150 + 15.
        group->SetPadding({10, 20, 5, 15});
        group->SetSpacing(8);
        const Vec2 sizes[] = {{100, 40}, {60, 80}, {120, 20}};
        for (int i = 0; i < 3; ++i) children.push_back(MakeRect("Item " + std::to_string(i), rect->GetObject(), sizes[i]));
        return group;
    }
    // Top-left corner of a child in the group's space (group pivot at its centre).
    static Vec2 TopLeft(const RectTransform* r) {
        const Vec3 p = r->GetTransform().GetLocalPosition();
        const Rect rect = r->GetRect();
        // The position is the child's pivot and the rect is relative to that pivot. A 100×40 child
        // at (-190, 125) has the rect (-50, -20, 100, 40), which gives (-240, 145).
        return {p.x + rect.x, p.y + rect.y + rect.height};
    }
};

TEST_F(LayoutGroupTest, HorizontalPlacesChildrenOnlyAtTheLayoutPass) {
    struct Case {
        LayoutGroup::Alignment alignment;
        // With control off a child keeps its own size on that axis. With width control on, the
        // children share what spacing leaves: (470 - 16) / 3 = 151.333. Centred, the unused 470 -
        // 296 = 174 is split, so the row starts at -240 + 87 = -153.
        bool controlWidth, controlHeight;
        Vec2 topLefts[3];
        Vec2 sizes[3];
    };
    using A = LayoutGroup::Alignment;
    // Inner area: x −240..230 (470 wide), y 145..−135 (280 high). Children take 280 + 16.
    const Case cases[] = {
        {A::UPPER_LEFT, false, false, {{-240, 145}, {-132, 145}, {-64, 145}}, {{100, 40}, {60, 80}, {120, 20}}},
        {A::MIDDLE_CENTER, false, false, {{-153, 25}, {-45, 45}, {23, 15}}, {{100, 40}, {60, 80}, {120, 20}}},
        {A::LOWER_RIGHT, false, false, {{-66, -95}, {42, -55}, {110, -115}}, {{100, 40}, {60, 80}, {120, 20}}},
        {A::UPPER_LEFT, false, true, {{-240, 145}, {-132, 145}, {-64, 145}}, {{100, 280}, {60, 280}, {120, 280}}},
        {A::UPPER_LEFT, true, true, {{-240, 145}, {-80.667f, 145}, {78.667f, 145}}, {{151.333f, 280}, {151.333f, 280}, {151.333f, 280}}},
    };
    for (const Case& c : cases) {
        // The last digit tells the control flags: 1 is height only, 3 is both.
        SCOPED_TRACE(int(c.alignment) * 10 + c.controlWidth * 2 + c.controlHeight);
        std::vector<RectTransform*> items;
        auto* group = MakeGroup<HorizontalLayoutGroup>(items);
        group->SetChildAlignment(c.alignment);
        group->SetChildControlWidth(c.controlWidth);
        group->SetChildControlHeight(c.controlHeight);
        // Before the pass the children sit where they were made.
        EXPECT_EQ(items[1]->GetTransform().GetLocalPosition(), Vec3(0, 0, 0));
        StepFrames(1);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ExpectNear(TopLeft(items[size_t(i)]), c.topLefts[i]);
            ExpectNear(items[size_t(i)]->GetRect().Size(), c.sizes[i]);
        }
        FrameLoop::ResetForTests();
        Input::Install();
    }
}

TEST_F(LayoutGroupTest, VerticalSkipsInactiveChildrenAndFollowsSpacingChanges) {
    std::vector<RectTransform*> items;
    auto* group = MakeGroup<VerticalLayoutGroup>(items);
    group->SetChildAlignment(LayoutGroup::Alignment::UPPER_CENTER);
    StepFrames(1);
    // The inner area is centred on x = -5, so a 100 wide item starts at -55. Downwards, each top
    // is the one above less its height and the spacing: 145 - 40 - 8 = 97, then 97 - 80 - 8 = 9.
    EXPECT_EQ(TopLeft(items[0]), Vec2(-55, 145));
    EXPECT_EQ(TopLeft(items[1]), Vec2(-35, 97));
    EXPECT_EQ(TopLeft(items[2]), Vec2(-65, 9));
    // Spacing grown at run time and a child hidden: the next pass closes the gap.
    group->SetSpacing(20);
    items[1]->GetObject()->SetActive(false);
    EXPECT_EQ(TopLeft(items[2]), Vec2(-65, 9));
    StepFrames(1);
    EXPECT_EQ(TopLeft(items[2]), Vec2(-65, 85));
    // A list that resizes to its content grows downwards from its top pivot.
    RectTransform* list = group->GetObject()->GetComponent<RectTransform>();
    list->SetPivot({0.5f, 1});
    group->SetResizeToContent(true);
    // Runs the layout pass without stepping a frame.
    Canvas::UpdateAll();
    EXPECT_EQ(list->GetHeight(), 5 + 40 + 20 + 20 + 15);
    // Measured from the pivot, now at the top edge: -(5 + 40 + 20) = -65.
    EXPECT_EQ(TopLeft(items[2]), Vec2(-65, -65));
}
