#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/automation/SceneQuery.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/tutorials/TutorialDialogsController.h"

namespace hog::testing {

// What the game tests look at and press on a booted screen: objects shown, label texts, taps
// through the input queue (as the window backend delivers them) and where pictures are kept.
// Fixtures take it as a base, so their tests call these by their short names.
struct ScreenProbe {
    static constexpr float PROBE_FRAME = 1.0f / 60;

    // The object at this path is active in the scene.
    static bool Shown(const std::string& path) {
        const stage::Object* o = stage::World::FindByPath(path, true);
        return o && o->IsActiveInHierarchy();
    }

    // The text of the interface label at this path, or a note saying there is none.
    static std::string TextAt(const std::string& path) {
        const stage::Object* o = stage::World::FindByPath(path, true);
        const stage::Text* text = o ? o->GetComponent<stage::Text>() : nullptr;
        return text ? text->GetText() : "<no text at " + path + ">";
    }

    // A press and a release on the screen point of a world position, a frame each.
    static void TapWorld(stage::Vec3 world) {
        const stage::Vec3 screen = stage::Camera::Main()->WorldToScreen(world);
        stage::InputQueue::PushMouseDown(screen.XY());
        stage::FrameLoop::Step(PROBE_FRAME);
        stage::InputQueue::PushMouseUp(screen.XY());
        stage::FrameLoop::Step(PROBE_FRAME);
    }

    // A tap through the input queue on the middle of an interface element.
    static void TapElement(const std::string& path) {
        stage::Object* o = stage::World::FindByPath(path, true);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->IsActiveInHierarchy()) << path << " is hidden";
        const auto at = stage::SceneQuery::TapPoint(*o);
        ASSERT_TRUE(at.has_value()) << path;
        stage::InputQueue::PushMouseDown(*at);
        stage::FrameLoop::Step(PROBE_FRAME);
        stage::InputQueue::PushMouseUp(*at);
        stage::FrameLoop::Step(PROBE_FRAME);
    }

    // The timer lesson that opens chapter 1 waits for a press on its bubble: one press, if it
    // shows.
    static void PressThroughTimerLesson() {
        const char* bubble = "TutorialCanvas/TutorialDialog";
        const auto* lessons = stage::World::FindObjectOfType<TutorialDialogsController>();
        if (!lessons || !lessons->IsTutorialShown() || !lessons->GetTutorialInfo() ||
            lessons->GetTutorialInfo()->GetType() != TutorialTypes::TIMER_TUT) {
            return;
        }
        TapElement(bubble);
    }

    // Where the tests keep a picture of this name, so it can be looked at after the run.
    static std::string Shot(const std::string& name) {
        const std::string folder = std::string(HOG_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(folder);
        return folder + "/" + name + ".png";
    }

};

}  // namespace hog::testing
