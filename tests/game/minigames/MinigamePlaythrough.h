#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/services/AnalyticsService.h"
#include "engine/physics/Physics2D.h"
#include "game/episode/PlaythroughFixture.h"

namespace hog::testing {

// The real game at an episode with a minigame: the words are found through taps until the
// minigame opens, and pieces are moved by presses, drags and releases in the input queue.
class MinigamePlaythrough : public PlaythroughTest {
protected:
    static stage::Vec2 ScreenOf(stage::Vec3 world) { return stage::Camera::Main()->WorldToScreen(world).XY(); }

    // Taps the asked objects until the minigame's root shows (or nothing more can be found).
    static bool FindUntilMinigameOpens(GameController& game, const std::string& rootPath, int limit = 30) {
        for (int found = 0; found < limit; ++found) {
            if (Shown(rootPath)) return true;
            stage::FrameLoop::RunUntil([&] { return NextTarget(game) != nullptr || Shown(rootPath); }, int(6 / FRAME), FRAME);
            if (Shown(rootPath)) return true;
            stage::Object* target = NextTarget(game);
            if (!target) {
                std::string words;
                for (const auto& w : game.GetWords()) words += "[" + w + "] ";
                ADD_FAILURE() << "nothing to find; the panel shows " << words;
                return false;
            }
            TapWorld(target->GetTransform().GetPosition());
            if (!target->GetComponent<FindableObject>()->IsFounded()) {
                ADD_FAILURE() << "the tap on " << target->GetName() << " found nothing";
                return false;
            }
            stage::FrameLoop::Advance(0.3, FRAME);
        }
        return Shown(rootPath);
    }

    // A point of the object's collider where no other collider of a minigame piece lies on top.
    static stage::Vec3 FreePointOn(const stage::Object& object, const std::vector<stage::Object*>& others) {
        const auto* collider = object.GetComponent<stage::Collider2D>();
        const stage::Bounds b = collider->GetBounds();
        for (int iy = 1; iy < 8; ++iy) {
            for (int ix = 1; ix < 8; ++ix) {
                const stage::Vec2 p{b.Min().x + b.Size().x * float(ix) / 8, b.Min().y + b.Size().y * float(iy) / 8};
                bool covered = false;
                for (stage::Collider2D* c : stage::Physics2D::OverlapPointAll(p)) {
                    const stage::Object* o = c->GetObject();
                    if (o != &object && std::find(others.begin(), others.end(), o) != others.end()) covered = true;
                }
                if (!covered) return {p.x, p.y, 0};
            }
        }
        return collider->GetBounds().Center();
    }

    // Press at a world point, move in steps by delta, release.
    static void DragWorld(stage::Vec3 from, stage::Vec3 delta, int steps = 12) {
        stage::InputQueue::PushMouseDown(ScreenOf(from));
        stage::FrameLoop::Step(FRAME);
        for (int i = 1; i <= steps; ++i) {
            stage::InputQueue::PushMouseMove(ScreenOf(from + delta * (float(i) / float(steps))));
            stage::FrameLoop::Step(FRAME);
        }
        stage::InputQueue::PushMouseUp(ScreenOf(from + delta));
        stage::FrameLoop::Step(FRAME);
    }

    // The analytics events logged so far, one JSON line each.
    std::string AnalyticsEvents() const {
        stage::AnalyticsService::Flush();
        std::ifstream file(std::filesystem::path(_folder.Path()) / "analytics.jsonl");
        std::stringstream events;
        events << file.rdbuf();
        return events.str();
    }

    static void Screenshot(const std::string& name) {
        stage::Backend::RequestScreenshot(Shot(name));
        stage::FrameLoop::Step(FRAME);
    }

    static void TapObject(const std::string& path) {
        stage::Object* o = stage::World::FindByPath(path, true);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->IsActiveInHierarchy()) << path;
        TapWorld(o->GetTransform().GetPosition());
    }

    // The word revealed by the minigame is collected and the episode goes on to its victory.
    static void ExpectVictory(stage::LogCapture& log) {
        GameController& game = *GameController::Instance;
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return game.GetGameStatus(); }, int(12 / FRAME), FRAME)) << Lines(log);
        EXPECT_FALSE(game.IsMinigameRunning());
        for (int i = 0; i < 4 && !Shown(VICTORY); ++i) {
            TapThroughConversation();
            stage::FrameLoop::Advance(1.0, FRAME);
        }
        EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(VICTORY); }, int(6 / FRAME), FRAME)) << Lines(log);
    }

    // The skip offer: its button fills for 20 seconds, then the offer is paid with coins.
    static void SkipWithCoins() {
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"); },
                                               int(22 / FRAME), FRAME));
        TapElement("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton");
        stage::FrameLoop::Advance(0.6, FRAME);
        TapElement("DialogsCanvas/SkipMinigameDialog/Body/SkipWithCoinsButton");
        stage::FrameLoop::Step(FRAME);
    }
};

}  // namespace hog::testing
