#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EpisodeFixture.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/ClickDetector.h"
#include "game/episode/GameController.h"
#include "game/episode/Timer.h"
#include "game/episode/WordsPanelController.h"
#include "game/flow/ProgressManager.h"

namespace hog::testing {

// A running episode built in code: camera with its movement, a words panel with four slots, a
// timer, the episode controller, and a chapter whose background catches blind taps. The episode
// data is read by path from a temporary resources folder, as in the game. The camera shows world
// (0, 0) at the screen centre, 108 pixels per world unit.
class LiveEpisode : public EpisodeFixture {
protected:
    static constexpr float FRAME = 0.05f;
    static constexpr float PIXELS_PER_UNIT = 108;

    void SetUp() override {
        EpisodeFixture::SetUp();
        MakePackagesController();
        stage::Resources::SetRoots({_folder / "resources"});
        camera = MakeCamera();
        camera->GetObject()->AddComponent<CameraMovement>();
        scene = MakeScene();
        auto* surface = scene.root->AddComponent<stage::BoxCollider2D>();
        surface->SetSize({40, 20});
        detector = scene.root->AddComponent<ClickDetector>();
    }

    void WriteEpisode(int chapter, int episode, const std::string& members) {
        const std::filesystem::path file = _folder / ("resources/Test/EpisodesInfo/Chapter_" + std::to_string(chapter) +
                                     "_Episodes/Episode_" + std::to_string(episode) + ".asset.json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "{\"type\": \"EpisodeInfo\", " << members << "}";
    }

    // Builds the interface and the controller and runs the episode's first frames.
    void Start(int chapter = 1, int episode = 0) {
        ProgressManager::SetLastPlayedChapterNumber(chapter);
        ProgressManager::SetReachedEpisodeNumber(chapter, episode);
        stage::Object* panelObject = stage::Object::Create("WordsPanel");
        panel = panelObject->AddComponent<WordsPanelController>();
        std::vector<stage::Text*> slots;
        std::vector<stage::UiGraphic*> locks;
        for (int i = 0; i < 4; ++i) {
            stage::Object* slot = stage::Object::Create("Word " + std::to_string(i), panelObject);
            slot->GetTransform().SetPosition({-6 + 4.0f * float(i), -4.5f, 0});
            slots.push_back(slot->AddComponent<stage::Text>());
            locks.push_back(stage::Object::Create("Lock", slot)->AddComponent<stage::UiImage>());
            locks.back()->SetEnabled(false);
        }
        panel->SetSlots(slots, locks);
        stage::Object* timerObject = stage::Object::Create("Timer");
        timer = timerObject->AddComponent<Timer>();
        stage::Object* controllerObject = stage::Object::Create("GameController");
        game = controllerObject->AddComponent<GameController>();
        StepFrames(3, FRAME);
    }

    static stage::Vec2 Pixel(stage::Vec2 world) {
        return {960 + world.x * PIXELS_PER_UNIT, 540 + world.y * PIXELS_PER_UNIT};
    }
    // A press and release within one frame at a world point.
    static void Tap(stage::Vec2 world) {
        stage::InputQueue::PushMouseDown(Pixel(world));
        stage::InputQueue::PushMouseUp(Pixel(world));
        stage::FrameLoop::Step(FRAME);
    }
    static void Wait(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) stage::FrameLoop::Step(FRAME);
    }
    std::vector<std::string> PanelWords() const { return game->GetWords(); }

    stage::Camera* camera = nullptr;
    Scene scene;
    ClickDetector* detector = nullptr;
    WordsPanelController* panel = nullptr;
    Timer* timer = nullptr;
    GameController* game = nullptr;
};

}  // namespace hog::testing
