/*
 * Checks how JSON text becomes object trees, data assets and scene roots, and how faults in it are
 * reported. Each test hands text straight to the loader with a file name that serves as a label,
 * plus a report that collects errors and warnings. An error makes the loader return nothing, while
 * a warning still lets the tree through. Errors are matched by their JSON pointer and usually a
 * piece of the reason. The assets and templates named in the text come from the fixture's good
 * resources folder.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tests/engine/assets/ContentFixture.h"
#include "tests/engine/assets/ContentTestTypes.h"

using namespace stage;
using namespace stage::testing;

class ContentLoaderTest : public ContentFixture {};

TEST_F(ContentLoaderTest, ReadsEveryFieldKindAndTheTransform) {
    // The linker on the root refers to "#child", which appears later in the text, so references
    // can only be bound once the children have been read.
    ContentReport report;
    auto root = ContentLoader::LoadObjectTree("inline.template.json", R"({
        "id": "root", "name": "Root", "active": false,
        "transform": {"position": [1, 2], "rotation": -90, "scale": [2, 3]},
        "components": [
          {"type": "TestMover", "enabled": false, "speed": 1.5, "count": -4, "loop": true, "label": "Ω label",
           "size": [3, 4], "offset": [1, 2, 3], "tint": [255, 0, 0, 128], "mood": "SLEEPY", "steps": [1, 2.5]},
          {"type": "TestLinker", "target": "#child", "mover": "#root", "objects": ["#child", null],
           "movers": ["#root"], "info": "Infos/Old Key", "infos": ["Infos/Chain"], "spawn": "Templates/Item"}
        ],
        "children": [{"id": "child", "name": "Child"}]
    })", report);
    // The first error is printed only if there is one, since indexing an empty list would be
    // undefined behaviour.
    ASSERT_TRUE(root) << (report.Errors().empty() ? "" : report.Errors()[0].ToString());
    EXPECT_TRUE(report.Warnings().empty());
    EXPECT_EQ(root->GetName(), "Root");
    EXPECT_FALSE(root->IsActiveSelf());
    // Two numbers are enough for position and scale. The missing z becomes 0 for the position and
    // 1 for the scale, so a flat scale does not collapse depth.
    EXPECT_EQ(root->GetTransform().GetLocalPosition(), (Vec3{1, 2, 0}));
    // Angles come back in positive form: -90 + 360 = 270.
    EXPECT_FLOAT_EQ(root->GetTransform().GetLocalRotation(), 270);
    EXPECT_EQ(root->GetTransform().GetLocalScale(), (Vec3{2, 3, 1}));

    auto* mover = root->GetComponent<TestMover>();
    ASSERT_TRUE(mover);
    EXPECT_FALSE(mover->IsEnabled());
    EXPECT_FLOAT_EQ(mover->speed, 1.5f);
    EXPECT_EQ(mover->count, -4);
    EXPECT_TRUE(mover->loop);
    EXPECT_EQ(mover->label, "Ω label");
    EXPECT_EQ(mover->size, (Vec2{3, 4}));
    EXPECT_EQ(mover->offset, (Vec3{1, 2, 3}));
    // Channels are written as bytes from 0 to 255, with alpha as an optional fourth number.
    EXPECT_EQ(mover->tint, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(mover->mood, Mood::SLEEPY);
    EXPECT_EQ(mover->steps, (std::vector<float>{1, 2.5f}));

    auto* linker = root->GetComponent<TestLinker>();
    ASSERT_TRUE(linker);
    Object* child = root->GetChild(0);
    EXPECT_EQ(linker->target.Get(), child);
    // The text names an object, "#root", but the field wants a component, so the reference
    // resolves to the TestMover on that object.
    EXPECT_EQ(linker->mover.Get(), mover);
    ASSERT_EQ(linker->objects.size(), 2u);
    EXPECT_EQ(linker->objects[0].Get(), child);
    // A null in the list keeps its place as an empty reference, so later indices do not shift.
    EXPECT_TRUE(linker->objects[1].IsNull());
    ASSERT_EQ(linker->movers.size(), 1u);
    EXPECT_EQ(linker->movers[0].Get(), mover);
    ASSERT_TRUE(linker->info);
    EXPECT_EQ(linker->info->title, "Old Key");
    ASSERT_EQ(linker->infos.size(), 1u);
    EXPECT_EQ(linker->infos[0]->title, "Chain");
    // A template field keeps the path it was given and also leads to the loaded template, whose
    // prototype can be examined.
    EXPECT_EQ(linker->spawn.Path(), "Templates/Item");
    ASSERT_TRUE(linker->spawn.Get());
    EXPECT_EQ(linker->spawn.Get()->Prototype().GetName(), "Item");
}

TEST_F(ContentLoaderTest, EveryErrorNamesTheFileThePointerAndTheReason) {
    // One broken text with the single place and reason it must be reported under. The first member
    // only labels the case in failure output.
    struct Case {
        const char* what;
        const char* text;
        const char* pointer;
        const char* reason;
    };
    // Pointers start at the top of the text and count from 0, so "/children/1/components/0/sped"
    // is a field of the first component of the second child. They go as deep as the fault does: a
    // bad list element is named by its index, a bad override by its field. A slash inside a key is
    // written ~1, which turns the child path "Lid/Nope" into "Lid~1Nope". When adding a case, keep
    // the rest of the text valid, so that the expected error is the one being tested.
    const Case cases[] = {
        {"malformed JSON", R"({"name": "A",})", "", "malformed JSON"},
        {"unknown type", R"({"components": [{"type": "Nope"}]})", "/components/0/type", "unknown component type 'Nope'"},
        {"data-asset type as component", R"({"components": [{"type": "TestInfo"}]})", "/components/0/type",
         "not a component type"},
        {"unknown field", R"({"children": [{}, {"components": [{"type": "TestMover", "sped": 1}]}]})",
         "/children/1/components/0/sped", "unknown field 'sped' of TestMover"},
        {"state is not configuration", R"({"components": [{"type": "TestMover", "hits": 1}]})",
         "/components/0/hits", "run-time state"},
        {"unknown object key", R"({"name": "A", "colour": 1})", "/colour", "unknown key 'colour'"},
        {"wrong type: string for float", R"({"components": [{"type": "TestMover", "speed": "fast"}]})",
         "/components/0/speed", "expected a number, found a string"},
        {"wrong type: float for int", R"({"components": [{"type": "TestMover", "count": 1.5}]})",
         "/components/0/count", "expected an integer"},
        {"wrong type: list element", R"({"components": [{"type": "TestMover", "steps": [1, "x"]}]})",
         "/components/0/steps/1", "expected a number"},
        {"wrong type: vector size", R"({"components": [{"type": "TestMover", "size": [1, 2, 3]}]})",
         "/components/0/size", "expected [x, y]"},
        {"bad colour", R"({"components": [{"type": "TestMover", "tint": "#12345"}]})", "/components/0/tint",
         "not a colour"},
        {"colour channel", R"({"components": [{"type": "TestMover", "tint": [0, 300, 0]}]})",
         "/components/0/tint/1", "0..255"},
        {"unknown enum value", R"({"components": [{"type": "TestMover", "mood": "HAPPY"}]})", "/components/0/mood",
         "'HAPPY' is not a value of Mood (one of CALM, ANGRY, SLEEPY)"},
        {"bad transform", R"({"transform": {"position": [1, "a"]}})", "/transform/position", "expected [x, y]"},
        {"dangling reference", R"({"components": [{"type": "TestLinker", "target": "#ghost"}]})",
         "/components/0/target", "dangling reference '#ghost'"},
        {"dangling child path", R"({"id": "r", "components": [{"type": "TestLinker", "target": "#r/Nope"}]})",
         "/components/0/target", "has no child 'Nope'"},
        {"reference without a component of the type",
         R"({"id": "r", "components": [{"type": "TestLinker", "mover": "#r"}]})", "/components/0/mover",
         "has no component of type TestMover"},
        {"not a reference", R"({"components": [{"type": "TestLinker", "target": "Root"}]})",
         "/components/0/target", "expected an object reference"},
        {"duplicate id", R"({"id": "a", "children": [{"id": "a"}]})", "/children/0/id", "duplicate id 'a'"},
        {"data asset path of the wrong JSON type", R"({"components": [{"type": "TestLinker", "infos": [1]}]})",
         "/components/0/infos/0", "expected a data asset path"},
        {"data asset of the wrong type", R"({"components": [{"type": "TestLinker", "info": "Infos/Note"}]})",
         "/components/0/info", "'Infos/Note' is a TestNote, not a TestInfo"},
        {"unsafe path", R"({"components": [{"type": "TestLinker", "spawn": "../secret"}]})", "/components/0/spawn",
         "unsafe resource path"},
        {"missing template", R"({"children": [{"template": "Templates/Nope"}]})", "/children/0/template",
         "template 'Templates/Nope' does not exist"},
        {"override of an absent component", R"({"children": [{"template": "Templates/Item", "components": {"TestLinker": {}}}]})",
         "/children/0/components/TestLinker", "has no TestLinker component"},
        {"override of an absent child", R"({"children": [{"template": "Templates/Item", "children": {"Lid/Nope": {}}}]})",
         "/children/0/children/Lid~1Nope", "has no child 'Lid/Nope'"},
        {"override field error",
         R"({"children": [{"template": "Templates/Item", "children": {"Lid/Knob": {"components": {"TestMover": {"count": "x"}}}}}]})",
         "/children/0/children/Lid~1Knob/components/TestMover/count", "expected an integer"},
        {"bad binding method", R"({"id": "r", "components": [{"type": "TestLinker", "onClick": {"target": "#r", "method": "TestMover.Fly"}}]})",
         "/components/0/onClick/method", "TestMover has no bindable method 'Fly'"},
        {"bad binding form", R"({"id": "r", "components": [{"type": "TestLinker", "onClick": {"target": "#r", "method": "Hit"}}]})",
         "/components/0/onClick/method", "is not \"Component.Method\""},
        {"binding argument", R"({"id": "r", "components": [{"type": "TestMover"}, {"type": "TestLinker", "onClick": {"target": "#r", "method": "TestMover.Add", "arg": "x"}}]})",
         "/components/1/onClick/arg", "takes an integer argument"},
        {"binding argument not taken", R"({"id": "r", "components": [{"type": "TestMover"}, {"type": "TestLinker", "onClick": {"target": "#r", "method": "TestMover.Hit", "arg": 1}}]})",
         "/components/1/onClick/arg", "takes no argument"},
        {"binding target lacks the component", R"({"id": "r", "components": [{"type": "TestLinker", "events": [{"target": "#r", "method": "TestMover.Hit"}]}]})",
         "/components/0/events/0/target", "has no TestMover component"},
    };
    for (const Case& c : cases) {
        // Keeps the log output of the expected failures apart; a new capture and a new report for
        // each case stop messages carrying over.
        LogCapture quiet;
        ContentReport report;
        auto root = ContentLoader::LoadObjectTree("Broken.template.json", c.text, report);
        EXPECT_FALSE(root) << c.what;
        // Looks for the expected error among those reported, but prints just the first one when it
        // is absent.
        EXPECT_TRUE(report.HasError(c.pointer, c.reason)) << c.what << ": got "
                                                          << (report.Errors().empty() ? std::string("no error")
                                                                                      : report.Errors()[0].ToString());
        // Holds for the override cases too: a fault in an override belongs to the file that
        // contains it, not to Templates/Item, which it changes.
        for (const ContentError& e : report.Errors()) EXPECT_EQ(e.file, "Broken.template.json") << c.what;
    }
}

// Loading must go on after a fault. Two bad fields in one component, an unknown type beside it and
// a dangling reference in a child make four errors, so references are still checked when earlier
// parts have failed.
TEST_F(ContentLoaderTest, OnePassReportsEveryErrorOfAFile) {
    ContentReport report;
    auto root = ContentLoader::LoadObjectTree("Many.template.json", R"({
        "components": [{"type": "TestMover", "speed": "x", "count": "y"}, {"type": "Nope"}],
        "children": [{"components": [{"type": "TestLinker", "target": "#nobody"}]}]
    })", report);
    EXPECT_FALSE(root);
    // The exact count also rules out follow-on errors, such as a second one caused by the
    // component that could not be created.
    EXPECT_EQ(report.Errors().size(), 4u);
    EXPECT_TRUE(report.HasError("/components/0/speed"));
    EXPECT_TRUE(report.HasError("/components/0/count"));
    EXPECT_TRUE(report.HasError("/components/1/type"));
    EXPECT_TRUE(report.HasError("/children/0/components/0/target"));
}

// A missing data asset is milder than the cases in the table above, where a missing template or an
// asset of the wrong type is an error. Here the tree still loads, and code using the field has to
// expect null.
TEST_F(ContentLoaderTest, AMissingDataAssetLeavesTheFieldEmptyWithAWarning) {
    LogCapture log;
    ContentReport report;
    auto root = ContentLoader::LoadObjectTree("Warn.template.json",
                                              R"({"components": [{"type": "TestLinker", "info": "Infos/Nope"}]})", report);
    ASSERT_TRUE(root);
    // Both lists are checked, so the message can neither be raised to an error nor appear twice.
    EXPECT_FALSE(report.HasErrors());
    ASSERT_EQ(report.Warnings().size(), 1u);
    EXPECT_EQ(report.Warnings()[0].pointer, "/components/0/info");
    EXPECT_EQ(root->GetComponent<TestLinker>()->info, nullptr);
}

TEST_F(ContentLoaderTest, DataAssetsRejectSceneReferences) {
    ContentReport report;
    // TestLinker is a component type, so it is refused at "/type". This mirrors the table case
    // that uses the data asset type TestInfo as a component.
    auto asset = ContentLoader::LoadDataAsset("X.asset.json", R"({"type": "TestLinker"})", report, "X", "X");
    EXPECT_FALSE(asset);
    EXPECT_TRUE(report.HasError("/type", "not a data asset type"));

    // A second report keeps the error above from mixing with this one.
    ContentReport unknown;
    EXPECT_FALSE(ContentLoader::LoadDataAsset("Y.asset.json", R"({"type": "TestInfo", "colour": 1})", unknown, "Y", "Y"));
    EXPECT_TRUE(unknown.HasError("/colour", "unknown field 'colour' of TestInfo"));
}

TEST_F(ContentLoaderTest, ASceneNeedsItsRootsList) {
    // An empty pointer means the fault is pinned on the document itself, both when the top level
    // is a list and when "roots" is an object instead of a list. The other two have a valid list
    // and fail deeper down, at an unknown key and at a name that is not a string.
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", ""},
        {R"({"roots": {}})", ""},
        {R"({"roots": [], "extra": 1})", "/extra"},
        {R"({"roots": [{"name": 3}]})", "/roots/0/name"},
    };
    for (const auto& [text, pointer] : cases) {
        ContentReport report;
        EXPECT_FALSE(ContentLoader::LoadSceneRoots("S.scene.json", text, report)) << text;
        // No reason is given, so an error at that pointer is enough whatever its wording.
        EXPECT_TRUE(report.HasError(pointer)) << text;
    }
}
