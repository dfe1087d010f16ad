#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DownloadedMinigamePlaythrough.h"
#include "engine/assets/Resources.h"
#include "engine/platform/DataFolder.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/ProgressManager.h"

namespace hog::testing {

// The real game at an episode of a downloaded chapter of another package than part one (the
// seasonal chapter, part two): the chapter's packed file lies in the data folder's cache as a
// finished download leaves it, and the episode is started from the packages screen with that
// package chosen.
class PackageMinigamePlaythrough : public DownloadedMinigamePlaythrough {
protected:
    // package: "Packages/ChristmasPackage"; folder: "CHRISTMAS"; server: "christmas_chapter_1".
    bool OpenPackageEpisode(const std::string& package, const std::string& folder, const std::string& server, int chapter,
                            int episode) {
        const std::filesystem::path cache = std::filesystem::path(stage::DataFolder::Path()) / folder;
        std::error_code ec;
        std::filesystem::create_directories(cache, ec);
        std::filesystem::copy_file(std::filesystem::path(HOG_BINARY_DIR) / "server/downloadable_files_v1" / server,
                                   cache / ("Chapter_" + std::to_string(chapter) + ".prefab"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            ADD_FAILURE() << server << " has not been packed";
            return false;
        }
        if (!stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, 1280, 720})) return false;
        const std::shared_ptr<PackageInfo> info = stage::Resources::Load<PackageInfo>(package);
        const auto part1 = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
        if (!info || !part1) return false;
        // A player who has finished part one, so the packages screen opens rather than the tutorial.
        ProgressManager::SetReachedChapterNumber(part1->GetTotalChaptersCount(), part1.get());
        for (int c = 0; c < part1->GetTotalChaptersCount(); ++c) ProgressManager::SetReachedEpisodeNumber(c, 8, part1.get());
        ProgressManager::SetReachedChapterNumber(chapter, info.get());
        ProgressManager::SetReachedEpisodeNumber(chapter, episode, info.get());
        if (!stage::SceneManager::LoadScene("Consent")) return false;
        if (!stage::FrameLoop::RunUntil(
                [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME && PackagesController::Instance; },
                600, FRAME)) {
            return false;
        }
        stage::FrameLoop::Advance(0.5, FRAME);
        PackagesController::Instance->SetPackageInfo(info);
        LevelLoaderManager::Instance->SetCurrChapterNumber(info.get(), chapter);
        const bool opened = stage::FrameLoop::RunUntil(
            [] {
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::GAMEPLAY_SCENE_NAME &&
                       GameController::sInstantiated && GameController::Instance && !GameController::Instance->GetWords().empty() &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            900, FRAME);
        if (!opened) return false;
        TapThroughConversation();
        if (GameController::Instance->GetEpisodeNumber() != episode) {
            ADD_FAILURE() << "episode " << GameController::Instance->GetEpisodeNumber() << " opened";
            return false;
        }
        return true;
    }

    // The episode, then its words found until the minigame under the chapter shows.
    bool OpenPackageMinigame(const std::string& package, const std::string& folder, const std::string& server, int chapter,
                             int episode, const std::string& root) {
        if (!OpenPackageEpisode(package, folder, server, chapter, episode)) return false;
        GameController& game = *GameController::Instance;
        stage::FrameLoop::Advance(0.5, FRAME);
        if (!FindUntilMinigameOpens(game, root)) return false;
        stage::FrameLoop::Advance(0.5, FRAME);
        TapThroughConversation();
        return true;
    }
};

}  // namespace hog::testing
