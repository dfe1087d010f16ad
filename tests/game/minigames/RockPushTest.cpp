/*
 * Exercises the boiler's pushing rules without a scene, then its content check on small JSON
 * templates. Touch turns the head's box into four edge contacts, Pushes weighs those contacts
 * against the drag, and the two clamps bound where the poker and the rocks may go. CheckTemplate
 * is fed whole object trees and judged by the number of errors it leaves in the report.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentReport.h"
#include "engine/math/Bounds.h"
#include "game/minigames/boiler/BoilerRules.h"
#include "game/minigames/boiler/RockPush.h"

namespace hog {
namespace {

using RockPush::Contact;

// Both corners lie at z 0, so a point tested against such a box must have z 0 as well.
stage::Bounds Box(float minX, float minY, float maxX, float maxY) {
    return stage::Bounds::FromMinMax({minX, minY, 0}, {maxX, maxY, 0});
}

TEST(RockPush, TheHeadsLeadingEdgePushesOnlyInTheDragsDirection) {
    struct Case {
        const char* what;
        Contact contact;  // left, right, top, bottom point inside the rock
        float dx, dy;
        bool pushed;
    };
    // An axis pushes when one of its two edge points is inside, the opposite one is not, and the
    // drag goes that way. With left and right both inside they cancel out, so only top against
    // bottom can decide. Up is positive dy. A dx of 0 falls on the left side's branch, which is
    // why a head standing still can push there.
    const Case cases[] = {
        {"right edge in, dragging right", {false, true, false, false}, 0.1f, 0, true},
        {"right edge in, dragging left: pulled away", {false, true, false, false}, -0.1f, 0, false},
        {"left edge in, dragging left", {true, false, false, false}, -0.1f, 0, true},
        {"left edge in, standing still counts as not right", {true, false, false, false}, 0, 0, true},
        {"left edge in, dragging right: pulled away", {true, false, false, false}, 0.1f, 0, false},
        {"top edge in, dragging up", {false, false, true, false}, 0, 0.1f, true},
        {"top edge in, dragging down", {false, false, true, false}, 0, -0.1f, false},
        {"bottom edge in, dragging down", {false, false, false, true}, 0, -0.1f, true},
        {"bottom edge in, dragging up", {false, false, false, true}, 0, 0.1f, false},
        {"head wholly inside: no side leads", {true, true, true, true}, 0.1f, 0.1f, false},
        {"both side points in, top leads up", {true, true, true, false}, 0.1f, 0.1f, true},
        {"touching nothing", {false, false, false, false}, 0.3f, 0.3f, false},
        {"diagonal: right edge in, up and right", {false, true, false, false}, 0.1f, 0.1f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(RockPush::Pushes(c.contact, c.dx, c.dy), c.pushed) << c.what;
}

TEST(RockPush, TheFourEdgePointsOfTheHeadAreTestedAtTheMiddleOfEachEdge) {
    // The points tested are (0, 1), (1, 1), (0.5, 2) and (0.5, 0). The rock spans x 0.8 to 3 and y
    // 0.5 to 1.5, so it holds only the right one.
    const stage::Bounds head = Box(0, 0, 1, 2);  // centre (0.5, 1)
    const stage::Bounds rock = Box(0.8f, 0.5f, 3, 1.5f);
    const Contact c = RockPush::Touch(head, [&](stage::Vec2 p) { return rock.Contains({p.x, p.y, 0}); });
    EXPECT_FALSE(c.left);
    EXPECT_TRUE(c.right);  // (1, 1)
    EXPECT_FALSE(c.top);   // (0.5, 2)
    EXPECT_FALSE(c.bottom);
}

TEST(RockPush, PokerAndRocksStayInsideTheirPartsOfTheBorder) {
    const stage::Bounds border = Box(-4, -2.2f, 4, 2.2f);
    struct Case {
        stage::Vec3 at;
        stage::Vec3 poker;
        stage::Vec3 rock;
    };
    // With this border the poker's x runs from -8 to 8 and a rock's from -4 to 4. Both stop at
    // -2.2 below, but above the poker may reach 2.2 and a rock only 1.1.
    const Case cases[] = {
        {{0, 0, 3}, {0, 0, 0}, {0, 0, 0}},              // depth goes to 0
        {{-6, 0, 0}, {-6, 0, 0}, {-4, 0, 0}},           // the poker reaches twice the left edge, a rock the edge
        {{9, 0, 0}, {8, 0, 0}, {4, 0, 0}},
        {{0, 2, 0}, {0, 2, 0}, {0, 1.1f, 0}},           // rocks never above half the top edge
        {{0, 5, 0}, {0, 2.2f, 0}, {0, 1.1f, 0}},
        {{0, -3, 0}, {0, -2.2f, 0}, {0, -2.2f, 0}},
    };
    for (const Case& c : cases) {
        const stage::Vec3 poker = RockPush::ClampPoker(c.at, border);
        const stage::Vec3 rock = RockPush::ClampRock(c.at, border);
        EXPECT_NEAR(poker.x, c.poker.x, 1e-5f);
        EXPECT_NEAR(poker.y, c.poker.y, 1e-5f);
        EXPECT_EQ(poker.z, 0);
        EXPECT_NEAR(rock.x, c.rock.x, 1e-5f);
        EXPECT_NEAR(rock.y, c.rock.y, 1e-5f);
        EXPECT_EQ(rock.z, 0);
    }
}

TEST(BoilerRules, ABadgeThatNoRockCoversAtTheStartIsAContentError) {
    struct Case {
        const char* what;
        const char* json;
        int errors;
    };
    // The badge box at (1, 1) with size 1 spans 0.5 to 1.5 on both axes. A rock at x 1.8 starts at
    // 1.3 and overlaps it; one at 2.1 starts at 1.6 and misses. In the scaled pile the rock's
    // place is 1 + 2 * 0 and 0 + 2 * 0.5, the badge's centre, so parent transforms have to be
    // applied. In the moved pile the first rock lands at 5 - 4 = 1 and covers the badge, and one
    // covering rock is enough although the second lies at x 5.
    const Case cases[] = {
        {"covered", R"({"id": "root", "children": [
            {"name": "Badge", "transform": {"position": [1, 1]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]},
              {"type": "MetalBadge", "_rocksParent": "#rocks"}]},
            {"id": "rocks", "children": [{"transform": {"position": [1.8, 1]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]}]})",
         0},
        {"the rock only beside it", R"({"id": "root", "children": [
            {"name": "Badge", "transform": {"position": [1, 1]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]},
              {"type": "MetalBadge", "_rocksParent": "#rocks"}]},
            {"id": "rocks", "children": [{"transform": {"position": [2.1, 1]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]}]})",
         1},
        {"covered through a scaled, moved pile", R"({"id": "root", "children": [
            {"name": "Badge", "transform": {"position": [1, 1]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]},
              {"type": "MetalBadge", "_rocksParent": "#rocks"}]},
            {"id": "rocks", "transform": {"position": [1, 0], "scale": 2},
             "children": [{"transform": {"position": [0, 0.5]}, "components": [{"type": "BoxCollider2D", "size": [0.3, 0.3]}]}]}]})",
         0},
        {"a pile moved away by its parent", R"({"id": "root", "children": [
            {"name": "Badge", "transform": {"position": [1, 1]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]},
              {"type": "MetalBadge", "_rocksParent": "#rocks"}]},
            {"id": "rocks", "transform": {"position": [5, 0]},
             "children": [{"transform": {"position": [-4, 1]}, "components": [{"type": "BoxCollider2D", "size": [0.1, 0.1]}]},
                          {"transform": {"position": [0, 1]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]}]})",
         0},
        {"no rocks named", R"({"id": "root", "children": [
            {"name": "Badge", "components": [{"type": "BoxCollider2D"}, {"type": "MetalBadge"}]}]})",
         1},
        {"named rocks missing", R"({"id": "root", "children": [
            {"name": "Badge", "components": [{"type": "BoxCollider2D"}, {"type": "MetalBadge", "_rocksParent": "#pile"}]}]})",
         1},
        {"a badge without a box", R"({"id": "root", "children": [
            {"name": "Badge", "components": [{"type": "MetalBadge", "_rocksParent": "#rocks"}]}, {"id": "rocks"}]})",
         1},
    };
    for (const Case& c : cases) {
        // A new report for each case keeps the errors of one template out of the next count.
        stage::ContentReport report;
        BoilerRules::CheckTemplate(nlohmann::json::parse(c.json), "boiler.template.json", report);
        // Only the number of errors is compared, so a broken reference must give exactly one error
        // and not a second for the badge left uncovered.
        EXPECT_EQ(int(report.Errors().size()), c.errors) << c.what;
    }
}

}  // namespace
}  // namespace hog
