#include <gtest/gtest.h>

#include <cmath>

#include "../render/RenderFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace stage;
using stage::testing::RenderFixture;

class ColliderTest : public RenderFixture {
protected:
    static BoxCollider2D* Box(const std::string& name, Vec3 position, Vec2 size, Object* parent = nullptr) {
        Object* o = Object::Create(name, parent);
        o->GetTransform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> names;
        for (const Collider2D* c : colliders) names.push_back(c->GetObject()->GetName());
        return names;
    }
};

TEST_F(ColliderTest, PointInShapeHonoursRotationScaleAndOffset) {
    // A long thin box turned upright, a box under a scaled parent, an offset circle on a scaled
    // object, and an L-shaped polygon whose notch is outside.
    BoxCollider2D* upright = Box("upright", {10, 0, 0}, {4, 1});
    upright->GetTransform().SetRotation(90);
    Object* parent = Object::Create("Scaled");
    parent->GetTransform().SetLocalScale(2);
    BoxCollider2D* scaled = Box("scaled", {20, 0, 0}, {1, 1}, parent);
    Object* ball = Object::Create("Ball");
    ball->GetTransform().SetPosition({30, 0, 0});
    ball->GetTransform().SetLocalScale({3, 1, 1});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetOffset({1, 0});
    Object* ell = Object::Create("Ell");
    ell->GetTransform().SetPosition({40, 0, 0});
    ell->GetTransform().SetRotation(180);
    auto* poly = ell->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});

    struct Case {
        const Collider2D* collider;
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {upright, {10, 1.9f}, true},   // along the turned length
        {upright, {11.5f, 0}, false},  // inside only if it had not turned
        {upright, {10.5f, 2}, true},   // on the corner: edges count
        {scaled, {20.9f, 0.9f}, true}, // the parent's scale doubles it
        {scaled, {21.1f, 0}, false},
        {circle, {33, 0}, true},       // offset scaled by 3, radius by the larger scale
        {circle, {31.4f, 0}, false},
        {poly, {39.5f, -0.5f}, true},  // turned half round about its origin
        {poly, {38.5f, -1.5f}, false}, // the notch
        {poly, {38.5f, -0.5f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.collider->OverlapPoint(c.point), c.inside)
            << c.collider->GetObject()->GetName() << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(ColliderTest, BoundsAreZeroDepthAtTheObjectsZAndContainInclusively) {
    BoxCollider2D* box = Box("Rock", {1, 2, 7}, {2, 2});
    box->GetTransform().SetRotation(45);
    const Bounds b = box->GetBounds();
    EXPECT_NEAR(b.Size().x, 2 * std::sqrt(2.0f), 1e-4f);
    EXPECT_FLOAT_EQ(b.Size().z, 0);
    EXPECT_FLOAT_EQ(b.Center().z, 7);
    EXPECT_TRUE(b.Contains({1, 2, 7}));
    EXPECT_TRUE(b.Contains(b.Max())) << "inclusive on every axis";
    EXPECT_FALSE(b.Contains({1, 2, 0})) << "another depth is outside a zero-depth box";
}

TEST_F(ColliderTest, OverlapFindsOthersInHierarchyOrderAndSeesMovesMadeThisFrame) {
    Object* pile = Object::Create("Pile");
    BoxCollider2D* badge = Box("badge", {0, 0, 0}, {2, 2});
    badge->GetObject()->AddComponent<CircleCollider2D>();  // a second shape of its own object
    Box("rockA", {1.5f, 0, 0}, {1.2f, 1.2f});
    Box("far", {9, 0, 0}, {1, 1});
    Box("disabled", {0, 1, 0}, {1, 1})->SetEnabled(false);
    Box("inactive", {0, -1, 0}, {1, 1})->GetObject()->SetActive(false);
    Box("touching", {-1.5f, 0, 3}, {1, 1});  // shares the badge's left edge; z plays no part
    Object* round = Object::Create("rockB", pile);
    round->GetTransform().SetPosition({0, 1.4f, 0});
    round->AddComponent<CircleCollider2D>()->SetRadius(0.5f);

    EXPECT_EQ(Names(Physics2D::OverlapCollider(*badge, 10)), (std::vector<std::string>{"rockB", "rockA", "touching"}))
        << "hierarchy order: the pile's child comes before later roots";
    EXPECT_EQ(Names(Physics2D::OverlapCollider(*badge, 2)), (std::vector<std::string>{"rockB", "rockA"}));
    EXPECT_TRUE(Physics2D::OverlapCollider(*badge, 0).empty());

    // Pushed away during this frame's update: the next query already sees it gone.
    round->GetTransform().Translate({0, 5, 0});
    EXPECT_EQ(Names(Physics2D::OverlapCollider(*badge, 10)), (std::vector<std::string>{"rockA", "touching"}));

    badge->SetEnabled(false);
    EXPECT_TRUE(Physics2D::OverlapCollider(*badge, 10).empty()) << "a disabled collider overlaps nothing";
}

TEST_F(ColliderTest, BoxAddedWithoutSizeTakesTheSpriteAndSetSizeWins) {
    const uint8_t white[4] = {255, 255, 255, 255};
    auto sprite = std::make_shared<Sprite>(MakeTexture(200, 100, white), Rect{0, 0, 200, 100}, Vec2{0, 0}, 100);
    SpriteRenderer* r = MakeSprite("Panel", sprite, {0, 0, 0});
    r->GetTransform().SetLocalScale(3);
    auto* fitted = r->GetObject()->AddComponent<BoxCollider2D>();
    EXPECT_EQ(fitted->GetSize(), Vec2(2, 1)) << "sprite size, unscaled";
    EXPECT_EQ(fitted->GetOffset(), Vec2(1, 0.5f)) << "centred on the sprite, not on the pivot";
    EXPECT_TRUE(fitted->OverlapPoint({5.9f, 2.9f}));

    // A loader sets the size before the object enters the world: that size stays.
    auto detached = Object::CreateDetached("Loaded");
    detached->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    auto* loaded = detached->AddComponent<BoxCollider2D>();
    loaded->SetSize({3, 3});
    World::Adopt(std::move(detached));
    EXPECT_EQ(loaded->GetSize(), Vec2(3, 3));

    // No sprite at all: one unit square.
    EXPECT_EQ(Object::Create("Bare")->AddComponent<BoxCollider2D>()->GetSize(), Vec2(1, 1));
}

TEST_F(ColliderTest, ShapesOverlapAcrossKinds) {
    using Shape = Collider2D::WorldShape;
    const Shape square{false, {0, 0}, 0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    const Shape inner{false, {0, 0}, 0, {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}}};
    const Shape nearCircle{true, {1.4f, 0}, 0.5f, {}};
    const Shape cornerCircle{true, {1.4f, 1.4f}, 0.5f, {}};
    const Shape farCircle{true, {3, 0}, 0.5f, {}};
    const Shape aboveCircle{true, {1.4f, 0.8f}, 0.5f, {}};
    struct Case {
        const Shape* a;
        const Shape* b;
        bool overlap;
    };
    const Case cases[] = {
        {&square, &inner, true},  // one wholly inside the other, no edges crossing
        {&inner, &square, true},
        {&square, &nearCircle, true},
        {&nearCircle, &square, true},
        {&square, &cornerCircle, false},  // near the corner but more than the radius away
        {&square, &farCircle, false},
        {&nearCircle, &farCircle, false},
        {&nearCircle, &aboveCircle, true},
        {&nearCircle, &cornerCircle, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Collider2D::ShapesOverlap(*cases[i].a, *cases[i].b), cases[i].overlap) << "case " << i;
    }
}
