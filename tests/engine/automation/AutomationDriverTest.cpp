#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/engine/automation/AutomationFixture.h"
#include "tests/engine/automation/AutomationTestTypes.h"

using namespace stage;
using stage::testing::AutomationFixture;
using stage::testing::AutomationProbe;
using stage::testing::AutomationSceneSwitch;
using nlohmann::json;

namespace {

AutomationProbe* ProbeAt(const char* path) {
    Object* o = World::FindByPath(path, true);
    return o ? o->GetComponent<AutomationProbe>() : nullptr;
}

std::vector<std::string> Paths(const json& answer) {
    std::vector<std::string> out;
    for (const json& o : answer.at("objects")) out.push_back(o.at("path").get<std::string>());
    return out;
}

// Lamp's collider centre: world (-2.5, 1) → pixels (345, 324); the door's (3, -1) → (642, 216).
constexpr float LAMP_X = 345, LAMP_Y = 324;
constexpr float DOOR_X = 642, DOOR_Y = 216;

}  // namespace

class AutomationDriverTest : public AutomationFixture {};

TEST_F(AutomationDriverTest, SceneNamesTheLoadedScene) {
    EXPECT_EQ(AskOk(R"({"cmd":"scene"})").at("scene"), "Board");
}

TEST_F(AutomationDriverTest, FindByPathNameAndTypeSkipsInactiveUnlessAll) {
    struct Case {
        const char* command;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {R"({"cmd":"find","path":"Table/Lamp"})", {"Table/Lamp"}},
        {R"({"cmd":"find","path":"Table/Drawer/Key"})", {}},
        {R"({"cmd":"find","path":"Table/Drawer/Key","all":true})", {"Table/Drawer/Key"}},
        {R"({"cmd":"find","path":"Nowhere"})", {}},
        {R"({"cmd":"find","name":"Lamp"})", {"Table/Lamp", "Lamp"}},
        {R"({"cmd":"find","type":"BoxCollider2D"})", {"Table/Lamp", "Door"}},
        {R"({"cmd":"find","type":"Collider2D","all":true})", {"Table/Lamp", "Table/Drawer", "Door"}},
        {R"({"cmd":"find","type":"AutomationProbe","all":true})",
         {"Table", "Table/Lamp", "Table/Drawer", "Table/Drawer/Key", "Door"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Paths(AskOk(c.command)), c.paths) << c.command;
    }
}

TEST_F(AutomationDriverTest, FindDescribesComponentsWorldAndColliderCentreOnScreen) {
    const json lamp = AskOk(R"({"cmd":"find","path":"Table/Lamp"})").at("objects").at(0);
    EXPECT_EQ(lamp.at("name"), "Lamp");
    EXPECT_EQ(lamp.at("active"), true);
    EXPECT_EQ(lamp.at("components"), json::array({"BoxCollider2D", "AutomationProbe"}));
    EXPECT_NEAR(lamp.at("world")[0].get<float>(), -3, 1e-4);
    EXPECT_NEAR(lamp.at("world")[1].get<float>(), 1, 1e-4);
    // The collider's offset moves the centre away from the object's position.
    EXPECT_NEAR(lamp.at("screen")[0].get<float>(), LAMP_X, 0.01);
    EXPECT_NEAR(lamp.at("screen")[1].get<float>(), LAMP_Y, 0.01);

    // Without a collider: where the object itself is.
    const json other = AskOk(R"({"cmd":"find","path":"Lamp"})").at("objects").at(0);
    EXPECT_NEAR(other.at("screen")[0].get<float>(), 480 + 3 * 54, 0.01);
    EXPECT_NEAR(other.at("screen")[1].get<float>(), 270 + 3 * 54, 0.01);
}

TEST_F(AutomationDriverTest, MalformedAndFailingCommandsAreAnswersThatMoveNoTime) {
    struct Case {
        std::string line;
        std::string error;  // part of the answer's error
    };
    const Case cases[] = {
        {"not json", "malformed JSON"},
        {R"({"cmd":"scene")", "malformed JSON"},
        {"[1,2]", "a command is a JSON object"},
        {"{}", "missing \"cmd\""},
        {R"({"cmd":5})", "\"cmd\" must be a string"},
        {R"({"cmd":"dance"})", "unknown command dance"},
        {R"({"cmd":"find"})", "find needs"},
        {R"({"cmd":"find","type":"Sofa"})", "unknown type Sofa"},
        {R"({"cmd":"find","name":"Lamp","all":"yes"})", "\"all\" must be true or false"},
        {R"({"cmd":"tap"})", "a target needs"},
        {R"({"cmd":"tap","screen":[1]})", "\"screen\" must be [x, y]"},
        {R"({"cmd":"tap","screen":["a","b"]})", "\"screen\" must be [x, y]"},
        {R"({"cmd":"tap","path":"Nowhere"})", "no object at Nowhere"},
        {R"({"cmd":"tap","path":"Table/Drawer"})", "Table/Drawer is not active"},
        {R"({"cmd":"tap","path":"Table"})", "has no collider or rect"},
        {R"({"cmd":"tap","screen":[10,10],"seconds":-1})", "must not be negative"},
        {R"({"cmd":"drag","from":{"path":"Door"}})", "missing \"to\""},
        {R"({"cmd":"drag","from":3,"to":{"path":"Door"}})", "a target is an object"},
        {R"({"cmd":"pinch","screen":[10,10]})", "missing \"spread\""},
        {R"({"cmd":"step","frames":-1})", "whole number"},
        {R"({"cmd":"step","frames":1.5})", "whole number"},
        {R"({"cmd":"step","frames":1e12})", "beyond the limit"},
        {R"({"cmd":"wait","seconds":1e9})", "beyond the limit"},
        {R"({"cmd":"wait"})", "missing \"seconds\""},
        {R"({"cmd":"until","timeout":1})", "until needs"},
        {R"({"cmd":"until","path":"Door","component":"AutomationProbe","field":"nope","equals":1})",
         "AutomationProbe has no field nope"},
        {R"({"cmd":"get","path":"Nowhere","component":"AutomationProbe","field":"downs"})", "no object at Nowhere"},
        {R"({"cmd":"get","path":"Door","component":"Sofa","field":"downs"})", "unknown type Sofa"},
        {R"({"cmd":"get","path":"Door","component":"Camera","field":"main"})", "no Camera on Door"},
        {R"({"cmd":"get","path":"Door","component":"AutomationProbe","field":"colour"})",
         "AutomationProbe has no field colour"},
        {R"({"cmd":"text","path":"Door"})", "no text"},
        {R"({"cmd":"prefs"})", "prefs needs"},
        {R"({"cmd":"screenshot"})", "missing \"file\""},
        {R"({"cmd":"tree","path":5})", "\"path\" must be a string"},
        {R"({"cmd":"log","tail":-2})", "whole number"},
    };
    for (const Case& c : cases) {
        const json answer = Ask(c.line);
        EXPECT_EQ(answer.value("ok", true), false) << c.line;
        EXPECT_NE(answer.value("error", std::string()).find(c.error), std::string::npos)
            << c.line << " -> " << answer.dump();
    }
    EXPECT_EQ(Time::FrameCount(), 0u);
    EXPECT_FALSE(driver->QuitRequested());
}

TEST_F(AutomationDriverTest, AnswersCarryTheCommandsId) {
    EXPECT_EQ(AskOk(R"({"cmd":"scene","id":7})").at("id"), 7);
    EXPECT_EQ(Ask(R"({"cmd":"dance","id":"x"})").at("id"), "x");
}

TEST_F(AutomationDriverTest, TapReachesTheCollidersPointerHandlersThroughTheInputQueue) {
    AutomationProbe* lamp = ProbeAt("Table/Lamp");
    AutomationProbe* door = ProbeAt("Door");
    ASSERT_TRUE(lamp && door);

    const json answer = AskOk(R"({"cmd":"tap","path":"Table/Lamp"})");
    EXPECT_EQ(answer.at("frames"), 2);
    EXPECT_EQ(lamp->downs, 1);
    EXPECT_EQ(lamp->ups, 1);
    EXPECT_EQ(lamp->drags, 0);
    EXPECT_NEAR(lamp->downAt.x, LAMP_X, 0.01);
    EXPECT_NEAR(lamp->downAt.y, LAMP_Y, 0.01);
    EXPECT_EQ(door->downs, 0);

    // A world point inside the door and a screen point on it reach the door.
    AskOk(R"({"cmd":"tap","world":[3.5,0]})");
    AskOk(R"({"cmd":"tap","screen":[642,216]})");
    EXPECT_EQ(door->downs, 2);
    EXPECT_EQ(door->ups, 2);
    // An empty spot reaches nobody.
    AskOk(R"({"cmd":"tap","screen":[5,5]})");
    EXPECT_EQ(lamp->downs + door->downs, 3);

    // Held: the press stays down and drags every frame in between.
    const json held = AskOk(R"({"cmd":"tap","path":"Door","seconds":0.5})");
    EXPECT_EQ(held.at("frames"), 31);
    EXPECT_EQ(door->drags, 29);
    EXPECT_EQ(door->ups, 3);
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(AutomationDriverTest, DragMovesThePressFromOneTargetToTheOther) {
    AutomationProbe* door = ProbeAt("Door");
    ASSERT_TRUE(door);
    const json answer = AskOk(R"({"cmd":"drag","from":{"path":"Door"},"to":{"screen":[100,100]},"seconds":0.1})");
    EXPECT_EQ(answer.at("frames"), 8);  // down, six moves, up
    EXPECT_EQ(door->downs, 1);
    EXPECT_EQ(door->drags, 6);
    EXPECT_EQ(door->exits, 1);  // left the door on the way
    EXPECT_EQ(door->ups, 1);
    EXPECT_NEAR(door->downAt.x, DOOR_X, 0.01);
    EXPECT_NEAR(door->lastDragAt.x, 100, 0.01);
    EXPECT_NEAR(door->upAt.x, 100, 0.01);
    EXPECT_NEAR(door->upAt.y, 100, 0.01);

    // Object to object: the press stays with the collider that took it.
    AskOk(R"({"cmd":"drag","from":{"path":"Table/Lamp"},"to":{"path":"Door"},"seconds":0.05})");
    EXPECT_EQ(ProbeAt("Table/Lamp")->ups, 1);
    EXPECT_EQ(door->downs, 1);
    EXPECT_NEAR(ProbeAt("Table/Lamp")->upAt.x, DOOR_X, 0.01);
}

TEST_F(AutomationDriverTest, PinchReachesInputAsTwoTouchesAndTheirDistanceChange) {
    struct Case {
        const char* command;
        float spread;
    };
    const Case cases[] = {
        {R"({"cmd":"pinch","screen":[480,270],"spread":150,"seconds":0.25})", 150},
        {R"({"cmd":"pinch","screen":[480,270],"spread":-320,"seconds":0.1})", -320},
    };
    for (const Case& c : cases) {
        AutomationProbe* table = ProbeAt("Table");
        table->pinchSum = 0;
        table->maxTouches = 0;
        AskOk(c.command);
        EXPECT_NEAR(table->pinchSum, c.spread, 0.05) << c.command;
        EXPECT_EQ(table->maxTouches, 2) << c.command;
        // The last frame reports both fingers lifted.
        ASSERT_EQ(Input::TouchCount(), 2) << c.command;
        EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::ENDED);
        EXPECT_EQ(Input::GetTouch(1).phase, Touch::Phase::ENDED);
    }
}

TEST_F(AutomationDriverTest, StepAndWaitMoveGameTimeByWholeFrames) {
    AskOk(R"({"cmd":"step","frames":10})");
    EXPECT_EQ(Time::FrameCount(), 10u);
    const json wait = AskOk(R"({"cmd":"wait","seconds":0.5})");
    EXPECT_EQ(wait.at("frames"), 30);
    EXPECT_EQ(Time::FrameCount(), 40u);
    EXPECT_EQ(AskOk(R"({"cmd":"get","path":"Door","component":"AutomationProbe","field":"updates"})").at("value"), 40);
}

TEST_F(AutomationDriverTest, UntilWaitsForItsConditionOrTimesOutInGameTime) {
    // A run-time field reaching a value.
    json answer = AskOk(R"({"cmd":"until","path":"Door","component":"AutomationProbe","field":"updates","equals":12,"timeout":1})");
    EXPECT_EQ(answer.at("frames"), 12);
    // Already true: no frame.
    EXPECT_EQ(AskOk(R"({"cmd":"until","path":"Table/Drawer","active":false})").at("frames"), 0);

    // Never true: the time-out in game seconds.
    const uint64_t before = Time::FrameCount();
    answer = Ask(R"({"cmd":"until","path":"Table/Drawer","active":true,"timeout":0.5})");
    EXPECT_EQ(answer.at("ok"), false);
    EXPECT_EQ(answer.at("error"), "timeout");
    EXPECT_EQ(answer.at("value"), false);
    EXPECT_EQ(Time::FrameCount() - before, 30u);
    answer = Ask(R"({"cmd":"until","path":"Door","component":"AutomationProbe","field":"label","equals":"window","timeout":0.1})");
    EXPECT_EQ(answer.at("error"), "timeout");
    EXPECT_EQ(answer.at("value"), "door");

    // An object switched on by the game.
    World::FindByPath("Table/Drawer", true)->SetActive(true);
    EXPECT_EQ(AskOk(R"({"cmd":"until","path":"Table/Drawer/Key","active":true,"timeout":0.1})").at("frames"), 0);

}

TEST_F(AutomationDriverTest, UntilSeesASceneLoadStartedByTheGame) {
    ProbeAt("Door")->GetObject()->GetComponent<AutomationSceneSwitch>()->afterSeconds = 0.25f;
    EXPECT_EQ(Ask(R"({"cmd":"until","scene":"Hall","timeout":0.1})").at("error"), "timeout");
    const json answer = AskOk(R"({"cmd":"until","scene":"Hall","timeout":2})");
    // 0.25 s in all, 0.1 s of them spent by the first wait.
    EXPECT_GE(answer.at("frames").get<int>(), 9);
    EXPECT_LE(answer.at("frames").get<int>(), 11);
    EXPECT_EQ(AskOk(R"({"cmd":"scene"})").at("scene"), "Hall");
    EXPECT_EQ(Paths(AskOk(R"({"cmd":"find","name":"Stairs"})")), std::vector<std::string>{"Stairs"});
}

TEST_F(AutomationDriverTest, GetReadsConfigurationRunTimeStateAndReferencesAsPaths) {
    AskOk(R"({"cmd":"tap","path":"Door"})");
    struct Case {
        const char* command;
        json value;
    };
    const Case cases[] = {
        {R"({"cmd":"get","path":"Door","component":"AutomationProbe","field":"downs"})", 1},
        {R"({"cmd":"get","path":"Door","component":"AutomationProbe","field":"label"})", "door"},
        {R"({"cmd":"get","path":"Table","component":"AutomationProbe","field":"buddy"})", "Table/Lamp"},
        {R"({"cmd":"get","path":"Door","component":"AutomationProbe","field":"buddy"})", nullptr},
        {R"({"cmd":"get","path":"Door","component":"BoxCollider2D","field":"size"})", json::array({2, 4})},
        // Through a base type, and on an inactive object.
        {R"({"cmd":"get","path":"Table/Lamp","component":"Collider2D","field":"offset"})", json::array({0.5, 0})},
        {R"({"cmd":"get","path":"Table/Drawer","component":"AutomationProbe","field":"label"})", "drawer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AskOk(c.command).at("value"), c.value) << c.command;
    }
}

TEST_F(AutomationDriverTest, PrefsReadEveryStoredTypeByRawOrGlobalKey) {
    preferences->SetInt("coins", 250);
    preferences->SetFloat("com.example.cases.volume", 0.75f);
    preferences->SetString("com.example.cases.language", "fr");
    preferences->SetString("seen", "");
    struct Case {
        const char* command;
        bool exists;
        json type;
        json value;
    };
    const Case cases[] = {
        {R"({"cmd":"prefs","key":"coins"})", true, "int", 250},
        {R"({"cmd":"prefs","global":"volume"})", true, "float", 0.75},
        {R"({"cmd":"prefs","global":"language"})", true, "string", "fr"},
        {R"({"cmd":"prefs","key":"seen"})", true, "string", ""},
        {R"({"cmd":"prefs","key":"missing"})", false, nullptr, nullptr},
        {R"({"cmd":"prefs","global":"coins"})", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const json answer = AskOk(c.command);
        EXPECT_EQ(answer.at("exists"), c.exists) << c.command;
        EXPECT_EQ(answer.at("type"), c.type) << c.command;
        EXPECT_EQ(answer.at("value"), c.value) << c.command;
    }
    EXPECT_EQ(AskOk(R"({"cmd":"prefs","global":"language"})").at("key"), "com.example.cases.language");

    AutomationDriver::Options options;
    options.echoLog = false;
    AutomationDriver withoutStore(options);
    EXPECT_NE(withoutStore.Execute(R"({"cmd":"prefs","key":"coins"})").find("no preference store"), std::string::npos);
}

TEST_F(AutomationDriverTest, ScreenshotWritesAPictureOfTheNextFrame) {
    const std::string file = folder / "shot.png";
    // An earlier picture of the same name is replaced, and must not count as the new one.
    const std::string stale = "\x89PNG\r\n\x1a\nold";
    std::ofstream(file, std::ios::binary) << stale;
    const json answer = AskOk(R"({"cmd":"screenshot","file":")" + file + R"("})");
    EXPECT_EQ(answer.at("file"), file);
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(file), stale.size());
    EXPECT_EQ(Time::FrameCount(), 1u);

    const json bad = Ask(R"({"cmd":"screenshot","file":")" + folder.Path() + R"(/no/such/folder/shot.png"})");
    EXPECT_EQ(bad.at("ok"), false);
    Backend::Stop();
    EXPECT_EQ(Ask(R"({"cmd":"screenshot","file":")" + file + R"("})").at("error"), "no output to take a picture of");
}

TEST_F(AutomationDriverTest, TreeGivesTheSubtreeWithFieldsWhenAsked) {
    const json tree = AskOk(R"({"cmd":"tree","path":"Table"})").at("tree");
    EXPECT_EQ(tree.at("name"), "Table");
    ASSERT_EQ(tree.at("children").size(), 2u);
    EXPECT_EQ(tree.at("children")[1].at("name"), "Drawer");
    EXPECT_EQ(tree.at("children")[1].at("active"), false);
    EXPECT_EQ(tree.at("children")[1].at("children")[0].at("name"), "Key");
    EXPECT_EQ(tree.at("components"), json::array({"AutomationProbe"}));

    const json detailed = AskOk(R"({"cmd":"tree","path":"Table/Lamp","fields":true})").at("tree");
    const json& collider = detailed.at("components")[0];
    EXPECT_EQ(collider.at("type"), "BoxCollider2D");
    EXPECT_EQ(collider.at("fields").at("size"), json::array({1, 1}));
    EXPECT_EQ(collider.at("fields").at("offset"), json::array({0.5, 0}));
    EXPECT_EQ(detailed.at("components")[1].at("fields").at("label"), "lamp");
}

TEST_F(AutomationDriverTest, LogTailGivesTheLastLinesWrittenWhileTheDriverRuns) {
    Log::Write("GAME", "first");
    Log::Write("GAME", "second");
    Log::Write("GAME", "third");
    EXPECT_EQ(AskOk(R"({"cmd":"log","tail":2})").at("lines"), json::array({"GAME: second", "GAME: third"}));
    EXPECT_EQ(AskOk(R"({"cmd":"log","tail":0})").at("lines"), json::array());
    EXPECT_EQ(AskOk(R"({"cmd":"log","tail":100})").at("lines").size(), 3u);
}

TEST_F(AutomationDriverTest, QuitIsAnsweredAndRemembered) {
    EXPECT_FALSE(driver->QuitRequested());
    AskOk(R"({"cmd":"quit"})");
    EXPECT_TRUE(driver->QuitRequested());
}

class AutomationFrameBounds : public stage::testing::EngineFixture {};

TEST_F(AutomationFrameBounds, ATinyFrameTimeCannotMakeOneCommandStepMillionsOfFrames) {
    AutomationDriver::Options options;
    options.echoLog = false;
    options.frameSeconds = 0.001f;
    AutomationDriver driver(options);
    struct Case {
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {R"({"cmd":"wait","seconds":100})", true},     // 100000 frames: the most one command steps
        {R"({"cmd":"wait","seconds":100.01})", false},
        {R"({"cmd":"until","scene":"Nowhere","timeout":3000})", false},
        {R"({"cmd":"step","frames":100001})", false},
        {R"({"cmd":"tap","screen":[1,1],"seconds":1000})", false},
    };
    for (const Case& c : cases) {
        const json answer = json::parse(driver.Execute(c.line));
        EXPECT_EQ(answer.at("ok"), c.ok) << c.line << " -> " << answer.dump();
    }
}
