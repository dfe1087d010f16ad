/*
 * Checks that two global counters move exactly when they should: Transform::Changes for a new
 * place, turn or scale, and World::StructureVersion for objects being created, destroyed, switched
 * on or off, or given another parent. A table of actions runs in order on one small hierarchy, and
 * both counters are read before and after each action. The cases share their objects, so an
 * earlier case sets the state that a later one starts from.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/EngineFixture.h"

using namespace stage;
using stage::testing::EngineFixture;

class TransformTest : public EngineFixture {};

// Caches of world places (the draw list's) trust these counts: a missed change would leave a
// picture drawn where it was, or left out while it is in view.
TEST_F(TransformTest, ChangesAndStructureCountWhatMovesAndOnlyThat) {
    Object* parent = Object::Create("Parent");
    Object* child = Object::Create("Child", parent);
    // The cases that expect no change write these same values again, so they have to be in place
    // before the table runs.
    parent->GetTransform().SetPosition({1, 2, 3});
    child->GetTransform().SetLocalRotation(30);
    child->GetTransform().SetLocalScale(2);
    Object* other = Object::Create("Other");
    struct Case {
        const char* what;
        std::function<void()> act;
        bool moves;      // Transform::Changes
        bool restructs;  // World::StructureVersion
    };
    // Destroying other stays last, because by then the child is nested under it and a later case
    // could use neither.
    const Case cases[] = {
        {"the same local place", [&] { child->GetTransform().SetLocalPosition(child->GetTransform().GetLocalPosition()); }, false, false},
        {"the same world place", [&] { parent->GetTransform().SetPosition({1, 2, 3}); }, false, false},
        {"the same turn", [&] { child->GetTransform().SetLocalRotation(30); }, false, false},
        {"the same scale", [&] { child->GetTransform().SetLocalScale(2); }, false, false},
        {"a new place", [&] { parent->GetTransform().SetPosition({1, 2, 4}); }, true, false},
        {"a new world turn", [&] { child->GetTransform().SetRotation(10); }, true, false},
        {"a new scale", [&] { child->GetTransform().SetLocalScale({2, 3, 1}); }, true, false},
        {"translated", [&] { other->GetTransform().Translate({1, 0, 0}); }, true, false},
        {"moved to another parent", [&] { child->SetParent(other, false); }, false, true},
        {"deactivated", [&] { other->SetActive(false); }, false, true},
        {"activated", [&] { other->SetActive(true); }, false, true},
        {"a new object", [&] { Object::Create("New"); }, false, true},
        {"destroyed", [&] { World::Destroy(other); }, false, true},
    };
    for (const Case& c : cases) {
        // Fresh readings per case keep earlier actions out of the result. A difference is enough;
        // how far a counter moves is not checked.
        const uint64_t changes = Transform::Changes(), structure = World::StructureVersion();
        c.act();
        EXPECT_EQ(Transform::Changes() != changes, c.moves) << c.what;
        EXPECT_EQ(World::StructureVersion() != structure, c.restructs) << c.what;
    }
}
