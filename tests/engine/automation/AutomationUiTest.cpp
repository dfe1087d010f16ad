/*
 * Checks how automation commands see interface objects: where "find" and "tap" aim on a rect, what
 * "tap" answers when there is no target, and which string "text" returns. Each test builds its own
 * objects in the fixture's loaded scene with MakeCanvas and MakeRect, then addresses them by
 * object path, such as "Menu/Title", in a JSON command.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/automation/AutomationFixture.h"

using namespace stage;
using stage::testing::AutomationFixture;
using nlohmann::json;

namespace {

// A canvas scaled from the 1920 × 1080 reference: on the fixture's 960 × 540 output one canvas
// unit is half a pixel.
Canvas* MakeCanvas(const std::string& name, Canvas::RenderMode mode) {
    Object* o = Object::Create(name);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SetRenderMode(mode);
    o->AddComponent<CanvasScaler>();
    return canvas;
}

// Both anchors get the same point, so the size delta is the rect's full size. The pivot then lies
// at that anchor point plus the position. A null parent leaves the rect outside any canvas.
RectTransform* MakeRect(const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position) {
    Object* o = Object::Create(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

}  // namespace

class AutomationUiTest : public AutomationFixture {};

TEST_F(AutomationUiTest, FindAndTapAimAtTheMiddleOfAnInterfaceRectWhereverItsPivotIs) {
    struct Case {
        Canvas::RenderMode mode;
        Vec2 anchor;
        Vec2 pivot;
        Vec2 size;
        Vec2 position;
        Vec2 screen;  // worked out by hand at half a pixel per canvas unit
    };
    // The expected pixel is half of anchor point + position + (0.5 - pivot) * size. For the last
    // case that is x = 960 - 600 + 150 = 510 and y = 540 + 200 - 30 = 710 units, so pixel (255,
    // 355).
    const Case cases[] = {
        // Lower-left corner element: units (100..300, 50..150).
        {Canvas::RenderMode::OVERLAY, {0, 0}, {0, 0}, {200, 100}, {100, 50}, {100, 50}},
        // Hanging down-left from the middle of the screen: units (-400..0, -200..0) about it.
        {Canvas::RenderMode::OVERLAY, {0.5f, 0.5f}, {1, 1}, {400, 200}, {0, 0}, {380, 220}},
        // The same rects in front of the board's camera land on the same pixels.
        {Canvas::RenderMode::CAMERA, {0, 0}, {0, 0}, {200, 100}, {100, 50}, {100, 50}},
        {Canvas::RenderMode::CAMERA, {1, 1}, {0.5f, 0.5f}, {100, 100}, {-200, -100}, {860, 490}},
        {Canvas::RenderMode::CAMERA, {0.5f, 0.5f}, {0, 1}, {300, 60}, {-600, 200}, {255, 355}},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(caseNumber);
        const std::string name = "Canvas" + std::to_string(caseNumber++);
        Canvas* canvas = MakeCanvas(name, c.mode);
        RectTransform* rect = MakeRect("Ok", canvas->GetObject(), c.anchor, c.pivot, c.size, c.position);
        rect->GetObject()->AddComponent<UiImage>();
        int clicks = 0;
        rect->GetObject()->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
        // Runs a frame with the new objects in place before their position is asked for.
        AskOk(R"({"cmd":"step"})");

        const json found = AskOk(R"({"cmd":"find","path":")" + name + R"(/Ok"})").at("objects").at(0);
        EXPECT_NEAR(found.at("screen")[0].get<float>(), c.screen.x, 0.01);
        EXPECT_NEAR(found.at("screen")[1].get<float>(), c.screen.y, 0.01);
        const json tapped = AskOk(R"({"cmd":"tap","path":")" + name + R"(/Ok"})");
        EXPECT_NEAR(tapped.at("screen")[0].get<float>(), c.screen.x, 0.01);
        EXPECT_NEAR(tapped.at("screen")[1].get<float>(), c.screen.y, 0.01);
        // The listener runs within the tap command itself, and the find before it must not have
        // clicked anything.
        EXPECT_EQ(clicks, 1);
        // Cases 0 and 2 share pixel (100, 50), so an earlier canvas must not stay in the way of a
        // later tap. Its listener also refers to this pass's clicks, which is gone once the pass
        // ends.
        canvas->GetObject()->SetActive(false);
    }
}

TEST_F(AutomationUiTest, ARectOnNoCanvasHasNothingToAimAt) {
    MakeRect("Loose", nullptr, {0, 0}, {0, 0}, {100, 100}, {10, 10});
    const json answer = Ask(R"({"cmd":"tap","path":"Loose"})");
    // The default is true here, the opposite of AskOk, so a missing "ok" cannot pass for the
    // expected refusal.
    EXPECT_EQ(answer.value("ok", true), false);
    EXPECT_NE(answer.value("error", std::string()).find("has no collider or rect"), std::string::npos) << answer.dump();
}

TEST_F(AutomationUiTest, TextReadsLabelsAndWorldTextsTagsIncluded) {
    Canvas* canvas = MakeCanvas("Menu", Canvas::RenderMode::OVERLAY);
    MakeRect("Title", canvas->GetObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 80}, {})
        ->GetObject()
        ->AddComponent<Text>()
        ->SetText("Chapter <b>2</b> <sprite=2>");
    Object::Create("Bonus")->AddComponent<WorldText>()->SetText("+20 <color=#FFCC00>sec</color>");
    // An empty label is still a label.
    MakeRect("Empty", canvas->GetObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {})->GetObject()->AddComponent<Text>();

    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"Menu/Title", "Chapter <b>2</b> <sprite=2>"},
        {"Bonus", "+20 <color=#FFCC00>sec</color>"},
        {"Menu/Empty", ""},
    };
    // AskOk also demands success, so the empty label has to answer with an empty string and not
    // with an error.
    for (const Case& c : cases) {
        EXPECT_EQ(AskOk(std::string(R"({"cmd":"text","path":")") + c.path + "\"}").at("text"), c.text) << c.path;
    }
    // The canvas object has no text of its own, and the command must not fall back to the labels
    // of its children.
    EXPECT_EQ(Ask(R"({"cmd":"text","path":"Menu"})").at("error"), "no text");
}
