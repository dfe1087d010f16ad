#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/render/Sprite.h"

using namespace stage;
using stage::testing::UiFixture;

namespace {

// Area of a quad (a triangle when its last corner repeats), positive when counter-clockwise.
float SignedArea(const UiImage::Quad& q) {
    float twice = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q.position[i], b = q.position[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

float TotalArea(const std::vector<UiImage::Quad>& quads) {
    float area = 0;
    for (const UiImage::Quad& q : quads) area += SignedArea(q);
    return area;
}

}  // namespace

class UiImageTest : public UiFixture {};

TEST_F(UiImageTest, LinearFillsCoverTheirShareFromTheOrigin) {
    struct Case {
        UiImage::FillMethod method;
        UiImage::FillOrigin origin;
        float amount;
        Rect covered;  // in the 200×100 rect centred on its pivot
    };
    using M = UiImage::FillMethod;
    using O = UiImage::FillOrigin;
    const Case cases[] = {
        {M::HORIZONTAL, O::LEFT, 0.25f, {-100, -50, 50, 100}},
        {M::HORIZONTAL, O::RIGHT, 0.25f, {50, -50, 50, 100}},
        {M::VERTICAL, O::BOTTOM, 0.6f, {-100, -50, 200, 60}},
        {M::VERTICAL, O::TOP, 0.6f, {-100, -10, 200, 60}},
        {M::HORIZONTAL, O::LEFT, 1, {-100, -50, 200, 100}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    UiImage* bar = MakeImage("Bar", canvas->GetObject(), {200, 100});
    bar->SetType(UiImage::Type::FILLED);
    for (const Case& c : cases) {
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(c.amount);
        const auto quads = bar->BuildGeometry();
        ASSERT_EQ(quads.size(), 1u);
        ExpectNear(Rect::MinMax(quads[0].position[0], quads[0].position[2]), c.covered);
        // The picture is cut, not squeezed: texture coordinates follow the covered share.
        const float u0 = quads[0].uv[0].x, u1 = quads[0].uv[1].x;
        const float vBottom = quads[0].uv[0].y, vTop = quads[0].uv[3].y;
        EXPECT_NEAR(u0, (c.covered.x + 100) / 200, 1e-5f);
        EXPECT_NEAR(u1 - u0, c.covered.width / 200, 1e-5f);
        EXPECT_NEAR(vBottom - vTop, c.covered.height / 100, 1e-5f);
    }
    bar->SetFillAmount(0);
    EXPECT_TRUE(bar->BuildGeometry().empty());
    bar->SetFillAmount(1.7f);
    EXPECT_EQ(bar->GetFillAmount(), 1);
}

TEST_F(UiImageTest, RadialFillSweepsItsShareFromTheOriginEdge) {
    Canvas* canvas = MakeCanvas("Canvas");
    UiImage* dial = MakeImage("Dial", canvas->GetObject(), {200, 100});
    dial->SetType(UiImage::Type::FILLED);
    dial->SetFillMethod(UiImage::FillMethod::RADIAL_360);
    dial->SetFillOrigin(UiImage::FillOrigin::BOTTOM);
    for (bool clockwise : {true, false}) {
        dial->SetFillClockwise(clockwise);
        for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            SCOPED_TRACE(std::to_string(amount) + (clockwise ? " clockwise" : " anticlockwise"));
            dial->SetFillAmount(amount);
            const auto quads = dial->BuildGeometry();
            // Every triangle fans from the centre and keeps counter-clockwise winding.
            for (const UiImage::Quad& q : quads) {
                EXPECT_EQ(q.position[0], Vec2(0, 0));
                EXPECT_GE(SignedArea(q), -1e-3f);
            }
            // A sweep of a quarter from the bottom middle ends at the middle of the left edge
            // (clockwise) or the right edge: half of the lower half.
            if (amount == 0.25f) {
                EXPECT_NEAR(TotalArea(quads), 200 * 100 / 4.0f, 0.5f);
            }
            if (amount == 0.5f) {
                EXPECT_NEAR(TotalArea(quads), 200 * 100 / 2.0f, 0.5f);
                // Clockwise from the bottom the left half fills first.
                for (const UiImage::Quad& q : quads) {
                    for (const Vec2& p : q.position) {
                        EXPECT_TRUE(clockwise ? p.x <= 1e-3f : p.x >= -1e-3f);
                    }
                }
            }
            if (amount == 1.0f) {
                EXPECT_NEAR(TotalArea(quads), 200 * 100, 0.5f);
            }
        }
    }
    // A tenth of the turn from the bottom middle reaches the bottom edge at x = 50·tan(36°).
    dial->SetFillClockwise(false);
    dial->SetFillAmount(0.1f);
    const float reach = 50 * std::tan(36 * 3.14159265f / 180);
    EXPECT_NEAR(TotalArea(dial->BuildGeometry()), 0.5f * 50 * reach, 0.5f);
}

TEST_F(UiImageTest, SlicedCornersKeepTheirSizeAndPreserveAspectFits) {
    auto sprite = std::make_shared<Sprite>(nullptr, Rect{0, 0, 60, 60});
    Canvas* canvas = MakeCanvas("Canvas");
    UiImage* panel = MakeImage("Panel", canvas->GetObject(), {300, 120});
    panel->SetSprite(sprite);
    panel->SetType(UiImage::Type::SLICED);
    panel->SetBorder({20, 10, 20, 10});
    auto quads = panel->BuildGeometry();
    ASSERT_EQ(quads.size(), 9u);
    // Lower-left corner: 20×10 units showing the sprite's 20×10 corner pixels.
    EXPECT_EQ(Rect::MinMax(quads[0].position[0], quads[0].position[2]), Rect(-150, -60, 20, 10));
    EXPECT_EQ(Rect::MinMax(quads[4].position[0], quads[4].position[2]), Rect(-130, -50, 260, 100));
    EXPECT_EQ(Rect::MinMax(quads[8].position[0], quads[8].position[2]), Rect(130, 50, 20, 10));
    // Narrower than its borders: they shrink in proportion and the middle column vanishes.
    panel->GetRectTransform()->SetSizeDelta({20, 120});
    quads = panel->BuildGeometry();
    EXPECT_EQ(quads.size(), 6u);
    EXPECT_NEAR(TotalArea(quads), 20 * 120, 1e-3f);

    panel->SetType(UiImage::Type::SIMPLE);
    panel->SetPreserveAspect(true);
    panel->GetRectTransform()->SetSizeDelta({300, 120});
    quads = panel->BuildGeometry();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(Rect::MinMax(quads[0].position[0], quads[0].position[2]), Rect(-60, -60, 120, 120));
}
