/*
 * Checks which renderers a camera's draw list holds, in what order, and how many draw calls they
 * turn into. Order tests fill a DrawList with Collect and compare object names. Drawing tests
 * start a headless 64 by 64 backend, step a frame and read the counters in
 * Graphics::LastFrameStats, so objects of an earlier case must be destroyed or deactivated first.
 * Entries sort by layer and order ascending, then by distance descending, and ties keep hierarchy
 * order. One list may be collected again and again, and must then show whatever changed in the
 * world, the layers or the camera since.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"

using namespace stage;
using stage::testing::RenderFixture;

namespace {

std::vector<std::string> Names(const DrawList& list) {
    std::vector<std::string> names;
    for (const DrawList::Entry& e : list.Entries()) {
        // An entry points to the drawable interface, and the cast crosses over to the component
        // that carries the object's name. It gives null for a drawable that is not a Component, so
        // these tests may only list component drawables.
        names.push_back(dynamic_cast<Component*>(e.drawable)->GetObject()->GetName());
    }
    return names;
}

}  // namespace

class DrawListTest : public RenderFixture {
protected:
    void SetUp() override {
        // The fixture's own set-up runs before the texture is made; the sprite is shared by the
        // tests that care about order and not about pixels.
        RenderFixture::SetUp();
        const uint8_t white[4] = {255, 255, 255, 255};
        sprite = Sprite::FromTexture(MakeTexture(10, 10, white));
    }
    std::shared_ptr<Sprite> sprite;
};

TEST_F(DrawListTest, SortsByLayerThenOrderThenFarthestFirstKeepingHierarchyOrder) {
    Camera* camera = MakeCamera();
    struct Case {
        const char* name;
        const char* layer;
        int order;
        float z;
    };
    // Made in this order; the expected drawing order is below.
    const Case cases[] = {
        {"ui", "UI", -5, 0},
        {"near", "Default", 3, -2},
        {"far", "Default", 3, 4},
        {"tieA", "Default", 3, 1},
        {"tieB", "Default", 3, 1},
        {"low", "Default", -1, -9},
        {"tool", "canvas", 10, 0},
        {"piece", "miniGame", 0, 0},
        {"drag", "miniGameDragElement", 0, 0},
    };
    // The layer outranks the order: ui comes last despite its -5, and tool with 10 precedes piece
    // with 0. Within Default, low goes first on its order of -1 although it is nearest. The four
    // with order 3 then go by z: 4, the two at 1 as they were made, then -2.
    for (const Case& c : cases) MakeSprite(c.name, sprite, {0, 0, c.z}, c.layer, c.order);

    DrawList list;
    list.Collect(*camera);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"low", "far", "tieA", "tieB", "near", "tool", "piece", "drag", "ui"}));
}

TEST_F(DrawListTest, LeavesOutHiddenDisabledInactiveAndClippedRenderers) {
    Camera* camera = MakeCamera();
    MakeSprite("shown", sprite, {0, 0, 0});
    MakeSprite("disabled", sprite, {0, 0, 0})->SetEnabled(false);
    MakeSprite("inactive", sprite, {0, 0, 0})->GetObject()->SetActive(false);
    MakeSprite("transparent", sprite, {0, 0, 0})->SetAlpha(0);
    MakeSprite("empty", nullptr, {0, 0, 0});
    // This one fails on depth, being behind the camera, while the sprite at z = 90 below is far
    // off but still inside the clip range.
    MakeSprite("behind", sprite, {0, 0, -20});
    MakeSprite("collect particle", sprite, {0, 0, 90});
    Object* parent = Object::Create("Hidden parent");
    MakeSprite("child", sprite, {0, 0, 0}, "Default", 0, parent);
    // The child itself stays active and enabled; it must drop out only because its parent is
    // inactive.
    parent->SetActive(false);

    DrawList list;
    list.Collect(*camera);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"collect particle", "shown"})) << "farther first";
}

TEST_F(DrawListTest, UnknownLayerDrawsAsDefaultWithOneDiagnostic) {
    LogCapture log;
    Camera* camera = MakeCamera();
    MakeSprite("canvas", sprite, {0, 0, 0}, "canvas", 0);
    MakeSprite("typo", sprite, {0, 0, 0}, "Defualt", 5);
    MakeSprite("default", sprite, {0, 0, 0}, "Default", 4);
    DrawList list;
    list.Collect(*camera);
    // The second collection meets the same unknown name again and must not log it again, hence the
    // single line counted below.
    list.Collect(*camera);
    // typo has order 5 and default has 4, so typo follows default only if both count as the same
    // layer; canvas is a later layer and ends the list.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"default", "typo", "canvas"}));
    int lines = 0;
    for (const std::string& line : log.Lines()) lines += line.find("Defualt") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // Content declaring the layer later puts it where it declares it.
    SortingLayers::Declare({"Background", "Defualt", "Default", "canvas"});
    list.Collect(*camera);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"typo", "default", "canvas"}));
    EXPECT_EQ(SortingLayers::Order("Background"), 0);
}

TEST_F(DrawListTest, BatchesRunsOfOneTextureIntoOneGeometryCall) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 64, 64}));
    // With copies allowed, the software renderer would draw these plain rectangles as copies and
    // the geometry calls could not be counted. The setting is static, so it is turned on again at
    // the end.
    Graphics::SetCopiesOnSoftware(false);
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t blue[4] = {0, 0, 255, 255};
    auto a = Sprite::FromTexture(MakeTexture(8, 8, red), 16);
    auto b = Sprite::FromTexture(MakeTexture(8, 8, blue), 16);
    MakeCamera();
    struct Case {
        std::vector<int> orderOfA, orderOfB;
        int calls;
    };
    const Case cases[] = {
        {{0, 1, 2}, {3, 4}, 2},     // all of A, then all of B
        {{0, 2, 4}, {1, 3}, 5},     // interleaved by order: every change of texture is a new call
        {{0, 0, 0}, {}, 1},
    };
    // Calls follow changes of texture along the sorted list. Orders 0, 2, 4 for A and 1, 3 for B
    // give A B A B A, five calls; 0, 1, 2 and 3, 4 give A A A B B, two calls. The number of quads
    // is the same in both.
    for (const Case& c : cases) {
        std::vector<Object*> made;
        for (int order : c.orderOfA) made.push_back(MakeSprite("a", a, {0, 0, 0}, "Default", order)->GetObject());
        for (int order : c.orderOfB) made.push_back(MakeSprite("b", b, {0, 0, 0}, "Default", order)->GetObject());
        StepFrames(1);
        EXPECT_EQ(Graphics::LastFrameStats().geometryCalls, c.calls);
        EXPECT_EQ(Graphics::LastFrameStats().quads, int(c.orderOfA.size() + c.orderOfB.size()));
        for (Object* o : made) World::Destroy(o);
        StepFrames(1);
    }
    Graphics::SetCopiesOnSoftware(true);
}

TEST_F(DrawListTest, SoftwareRendererDrawsRectanglesAsCopiesAndSkewedQuadsAsTriangles) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 64, 64}));
    const uint8_t red[4] = {255, 0, 0, 255};
    auto a = Sprite::FromTexture(MakeTexture(8, 8, red), 16);
    MakeCamera();
    MakeSprite("plain", a, {0, 0, 0});
    // A turn alone keeps the corners square, so this one still counts as a copy, which makes two
    // with the plain sprite.
    MakeSprite("turned", a, {1, 0, 0})->GetTransform().SetRotation(30);
    // Turned inside an unevenly scaled parent: a skewed quad no copy can draw.
    Object* stretched = Object::Create("Stretched");
    // The parent stretches x after the child has turned. Sides along (0.87, 0.5) and (-0.5, 0.87)
    // become (2.6, 0.5) and (-1.5, 0.87), which are no longer at right angles.
    stretched->GetTransform().SetLocalScale({3, 1, 1});
    MakeSprite("skewed", a, {0, 1, 0}, "Default", 0, stretched)->GetTransform().SetLocalRotation(30);
    StepFrames(1);
    EXPECT_EQ(Graphics::LastFrameStats().quads, 3);
    EXPECT_EQ(Graphics::LastFrameStats().copies, 2);
    EXPECT_EQ(Graphics::LastFrameStats().geometryCalls, 1);
}

TEST_F(DrawListTest, RendererBoundsFollowPivotScaleRotationAndFlip) {
    const uint8_t white[4] = {255, 255, 255, 255};
    // 200 × 100 pixels at 100 per unit: 2 × 1 units, pivot at the lower-left corner.
    auto wide = std::make_shared<Sprite>(MakeTexture(200, 100, white), Rect{0, 0, 200, 100}, Vec2{0, 0}, 100);
    EXPECT_EQ(wide->GetSize(), Vec2(2, 1));
    SpriteRenderer* r = MakeSprite("wide", wide, {1, 1, 3});
    struct Case {
        Vec3 scale;
        float rotation;
        bool flipX;
        Vec3 min, max;
    };
    // The pivot sits at (1, 1), the lower-left corner. Doubling the scale reaches 4 by 2 units
    // from it, to (5, 3). A quarter turn lays the width of 2 along y and the height to the left,
    // giving x from 0 to 1 and y from 1 to 3. A flip mirrors around the pivot and not around the
    // middle, so x runs from -1 to 1.
    const Case cases[] = {
        {{1, 1, 1}, 0, false, {1, 1, 3}, {3, 2, 3}},
        {{2, 2, 1}, 0, false, {1, 1, 3}, {5, 3, 3}},
        {{1, 1, 1}, 90, false, {0, 1, 3}, {1, 3, 3}},
        {{1, 1, 1}, 0, true, {-1, 1, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Every case sets scale, rotation and flip, so nothing is carried over from the one
        // before.
        r->GetTransform().SetLocalScale(c.scale);
        r->GetTransform().SetRotation(c.rotation);
        r->SetFlipX(c.flipX);
        const Bounds b = r->GetBounds();
        EXPECT_EQ(b.Min(), c.min) << c.rotation << " " << c.flipX;
        EXPECT_EQ(b.Max(), c.max) << c.rotation << " " << c.flipX;
        EXPECT_FLOAT_EQ(b.Size().z, 0);
    }
}

TEST_F(DrawListTest, ManyEntriesSortLikeAStableSortAndAnOrderChangeIsSeenNextFrame) {
    // Entries added by hand: keys with many ties, in a scrambled order.
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 300; ++i) renderers.push_back(MakeSprite("s" + std::to_string(i), sprite, {0, 0, 0}));
    DrawList list;
    std::vector<DrawList::Entry> expected;
    for (int i = 0; i < 300; ++i) {
        // The keys repeat every 3 * 5 * 4 = 60 entries, so each combination occurs five times
        // among the 300: entries 0, 60, 120, 180 and 240 tie completely. Those ties show whether
        // the sort keeps the order in which entries were added.
        const DrawList::Entry e{renderers[size_t(i)], (i * 7) % 3, (i * 13) % 5, float((i * 31) % 4)};
        list.Add(e);
        expected.push_back(e);
    }
    list.Sort();
    // The reference result: layer and order ascending, distance descending so that the farthest is
    // drawn first.
    std::stable_sort(expected.begin(), expected.end(), [](const DrawList::Entry& a, const DrawList::Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });
    ASSERT_EQ(list.Entries().size(), expected.size());
    // Drawables are compared rather than keys, since tied entries have equal keys and a swap among
    // them would go unnoticed.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list.Entries()[i].drawable, expected[i].drawable) << i;

    // A frame that finds the order unchanged keeps it; one order changed moves that renderer.
    Camera* camera = MakeCamera();
    list.Collect(*camera);
    const std::vector<std::string> first = Names(list);
    list.Collect(*camera);
    EXPECT_EQ(Names(list), first);
    // -1 brings s0 to the front. The -2 given to s299 below must then carry the last renderer past
    // it, so a change at either end of the kept order is noticed.
    renderers[0]->SetSortingOrder(-1);
    list.Collect(*camera);
    EXPECT_EQ(Names(list).front(), "s0");
    renderers[299]->SetSortingOrder(-2);
    list.Collect(*camera);
    EXPECT_EQ(Names(list)[0], "s299");
    EXPECT_EQ(Names(list)[1], "s0");
}

TEST_F(DrawListTest, PicturesBesideTheViewAreLeftOutAndOnesReachingIntoItAreDrawn) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 64, 64}));
    const uint8_t red[4] = {255, 0, 0, 255};
    // Two units wide at 16 pixels per unit; the view is ten units high and wide.
    auto a = Sprite::FromTexture(MakeTexture(32, 32, red), 16);
    struct Case {
        const char* name;
        Vec3 position;
        float rotation;
        float parentScale;
        float cameraRotation;
        bool drawn;
    };
    // The view reaches 5 units each way and the sprite 1 unit from its middle. At x = 5.5 its left
    // edge is at 4.5, inside; at 6.1 it is at 5.1, outside. Turned by 45 degrees the corner
    // reaches 1.41 units, so from 6.3 it comes in to 4.89. A camera turned by 45 degrees has its
    // corner 7.07 units up, which takes in the sprite at y = 6.3.
    const Case cases[] = {
        {"inside", {0, 0, 0}, 0, 1, 0, true},
        {"half over the right edge", {5.5f, 0, 0}, 0, 1, 0, true},
        {"turned, only a corner over the edge", {6.3f, 0, 0}, 45, 1, 0, true},
        {"just beside the right edge", {6.1f, 0, 0}, 0, 1, 0, false},
        {"far above", {0, 40, 0}, 0, 1, 0, false},
        {"scaled up by its parent, reaching in", {4, 0, 0}, 0, 3, 0, true},
        {"beside a turned camera's view", {0, 9, 0}, 0, 1, 30, false},
        {"inside a turned camera's corner", {0, 6.3f, 0}, 0, 1, 45, true},
    };
    Object* previous[2] = {nullptr, nullptr};
    for (const Case& c : cases) {
        // The camera and parent of the last case are switched off, so the frame is drawn through
        // the new camera and counts only the new sprite. On the first pass both pointers are null.
        for (Object* o : previous) {
            if (o) o->SetActive(false);
        }
        Camera* camera = MakeCamera();
        camera->GetTransform().SetRotation(c.cameraRotation);
        Object* parent = Object::Create("Parent");
        parent->GetTransform().SetLocalScale({c.parentScale, c.parentScale, 1});
        SpriteRenderer* r = MakeSprite("sprite", a, {0, 0, 0}, "Default", 0, parent);
        // The world position is set after the sprite has its parent, so the parent's scale
        // enlarges the picture without moving it from the place named in the case.
        r->GetTransform().SetPosition(c.position);
        r->GetTransform().SetRotation(c.rotation);
        previous[0] = camera->GetObject();
        previous[1] = parent;
        StepFrames(1);
        EXPECT_EQ(Graphics::LastFrameStats().quads, c.drawn ? 1 : 0) << c.name;
    }
}

TEST_F(DrawListTest, AKeptListSeesEveryChangeOfTheWorldAndOfWhatLiesBesideTheView) {
    const uint8_t white[4] = {255, 255, 255, 255};
    // One unit square and a fifty-unit one, pivot in the middle; the view is ten units high.
    auto small = Sprite::FromTexture(MakeTexture(10, 10, white), 10);
    // At x = 30 this picture spans 5 to 55 and reaches into a 16:9 view, which ends at about 8.9;
    // the small one spans 29.5 to 30.5 and does not.
    auto big = Sprite::FromTexture(MakeTexture(500, 500, white), 10);
    Camera* camera = MakeCamera();
    DrawList list;
    SpriteRenderer* a = MakeSprite("a", small, {0, 0, 0});
    SpriteRenderer* beside = MakeSprite("beside", small, {30, 0, 0});
    SpriteRenderer* c = MakeSprite("c", small, {0, 0, 0});
    list.Collect(*camera);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> drawn;
    };
    // The lambdas capture this by reference. It stays null until the step that makes the parent
    // runs, and the two steps after that use it, so they cannot move ahead.
    Object* parent = nullptr;
    // The steps build on each other: each starts from the world the last one left and names the
    // full list expected afterwards. When adding one in the middle, check the expectations of all
    // that follow. In the last two, the parent at x = 30 takes a out of the view, then a scale of
    // 60 makes the one-unit picture span 0 to 60 and brings it back.
    const Step steps[] = {
        {"nothing changes", [] {}, {"a", "c"}},
        {"moved into the view", [&] { beside->GetTransform().SetPosition({1, 0, 0}); }, {"a", "beside", "c"}},
        {"moved out again", [&] { beside->GetTransform().SetPosition({30, 0, 0}); }, {"a", "c"}},
        {"a bigger picture reaching in", [&] { beside->SetSprite(big); }, {"a", "beside", "c"}},
        {"back to the small one", [&] { beside->SetSprite(small); }, {"a", "c"}},
        {"the camera goes to it", [&] { camera->GetTransform().SetPosition({30, 0, -10}); }, {"beside"}},
        {"and back", [&] { camera->GetTransform().SetPosition({0, 0, -10}); }, {"a", "c"}},
        {"a new sprite", [&] { MakeSprite("d", small, {0, 0, 0}); }, {"a", "c", "d"}},
        {"one deactivated", [&] { a->GetObject()->SetActive(false); }, {"c", "d"}},
        {"and active again", [&] { a->GetObject()->SetActive(true); }, {"a", "c", "d"}},
        {"one destroyed", [&] { World::Destroy(c->GetObject()); StepFrames(1); }, {"a", "d"}},
        {"moved under a parent made later: hierarchy order",
         [&] {
             parent = Object::Create("parent");
             a->GetObject()->SetParent(parent);
         },
         {"d", "a"}},
        {"the parent moves it beside the view", [&] { parent->GetTransform().SetPosition({30, 0, 0}); }, {"d"}},
        {"the parent grows it back into the view", [&] { parent->GetTransform().SetLocalScale(60); }, {"d", "a"}},
    };
    for (const Step& s : steps) {
        s.change();
        // The same list is collected after each change, never a new one, so a result kept from an
        // earlier step would show up as a wrong set of names.
        list.Collect(*camera);
        EXPECT_EQ(Names(list), s.drawn) << s.what;
    }
}
