#pragma once
// The booted game with its meta locations served by nginx with the production rules from the
// build's packed files, as a player downloads them; steps in real time as well, so downloads
// can arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "game/content/AssetLoader.h"
#include "game/content/WarningDialogsController.h"
#include "game/meta/MetaGameController.h"
#include "game/support/BootedGame.h"
#include "integration/NginxServer.h"

namespace hog::testing {

class MetaServedGame : public BootedGame {
protected:
    void SetUp() override {
        BootedGame::SetUp();
        nginx = std::make_unique<NginxServer>(std::string(HOG_BINARY_DIR) + "/server", _folder / "nginx");
        std::string error;
        ASSERT_TRUE(nginx->Start(&error)) << error;
        stage::Settings::OverrideString("contentBaseAddress", nginx->BaseAddress() + "downloadable_files_v1/");
        stage::Settings::OverrideString("connectivityProbeAddress",
                                        nginx->BaseAddress() + "downloadable_files_v1/meta_game_2");
        ASSERT_TRUE(BootToPackages("en"));
        // After the boot, which starts the frame loop afresh: the web requests are polled from it.
        stage::Runtime::Start({_folder.Path(), true, false});
    }
    void TearDown() override {
        nginx.reset();
        BootedGame::TearDown();
        stage::Runtime::Stop();
        AssetLoader::sIsDownloading = false;
        WarningDialogsController::sThereIsAnError = false;
    }

    // Steps in real time as well, so a download can arrive.
    static bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            stage::FrameLoop::Step(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // The meta game shows this location, loaded, restored and uncovered.
    static bool LocationShown(int index) {
        return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::METAGAME_SCENE_NAME &&
               MetaGameController::sInstantiated && MetaGameController::Instance &&
               MetaGameController::Instance->GetLocationIndex() == index &&
               !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
    }

    std::unique_ptr<NginxServer> nginx;
};

}  // namespace hog::testing
