#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DownloadedMinigamePlaythrough.h"
#include "engine/platform/DataFolder.h"
#include "game/flow/PackagesController.h"
#include "game/minigames/Minigame.h"

namespace hog::testing {

// The real game at an episode of a case: the case's file, as the build packs it for the content
// server, lies in the data folder's cache as a finished download leaves it, and a player who has
// started the case plays the episode reached.
class CaseMinigamePlaythrough : public DownloadedMinigamePlaythrough {
protected:
    static bool CacheCase(int number) {
        const std::string n = std::to_string(number);
        const std::filesystem::path packed =
            std::filesystem::path(HOG_BINARY_DIR) / "server/downloadable_files_v1" / ("cases_chapter_" + n);
        const std::filesystem::path cache = std::filesystem::path(stage::DataFolder::Path()) / "CASES";
        std::error_code ec;
        std::filesystem::create_directories(cache, ec);
        std::filesystem::copy_file(packed, cache / ("Chapter_" + n + ".prefab"), std::filesystem::copy_options::overwrite_existing, ec);
        return !ec;
    }

    bool OpenCaseEpisode(int number, int episode) {
        if (!stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, 1280, 720})) return false;
        for (int c = 1; c <= 2; ++c) {
            if (!CacheCase(c)) {
                ADD_FAILURE() << "case " << c << " has not been packed";
                return false;
            }
        }
        const auto part1 = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
        const auto cases = stage::Resources::Load<PackageInfo>("Packages/CasesPackage");
        if (!part1 || !cases) return false;
        // Part one is behind the player, and the case has been started.
        ProgressManager::SetReachedChapterNumber(part1->GetTotalChaptersCount(), part1.get());
        for (int c = 0; c < part1->GetTotalChaptersCount(); ++c) ProgressManager::SetReachedEpisodeNumber(c, 8, part1.get());
        ProgressManager::SetReachedChapterNumber(number, cases.get());
        for (int c = 1; c < number; ++c) ProgressManager::SetReachedEpisodeNumber(c, 5, cases.get());
        ProgressManager::SetReachedEpisodeNumber(number, episode, cases.get());
        if (!stage::SceneManager::LoadScene("Consent")) return false;
        if (!stage::FrameLoop::RunUntil(
                [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME; }, 600, FRAME)) {
            return false;
        }
        PackagesController* packages = PackagesController::Instance.Get();
        if (!packages) return false;
        const std::shared_ptr<PackageInfo>& live = packages->GetPackageInfoForType(PackageType::CASES);
        packages->SetPackageInfo(live);
        LevelLoaderManager::Instance->SetCurrChapterNumber(live.get(), number);
        return stage::FrameLoop::RunUntil(
            [] {
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::GAMEPLAY_SCENE_NAME &&
                       GameController::sInstantiated && GameController::Instance && !GameController::Instance->GetWords().empty() &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            900, FRAME);
    }

    // Opens the case's episode and finds its words until the minigame under the chapter shows.
    bool OpenCaseMinigame(int number, int episode, const std::string& root) {
        if (!OpenCaseEpisode(number, episode)) {
            ADD_FAILURE() << "episode " << episode << " of case " << number << " did not open";
            return false;
        }
        TapThroughConversation();
        GameController& game = *GameController::Instance;
        if (game.GetEpisodeNumber() != episode) {
            ADD_FAILURE() << "episode " << game.GetEpisodeNumber() << " opened";
            return false;
        }
        stage::FrameLoop::Advance(0.5, FRAME);
        if (!FindUntilMinigameOpens(game, root)) return false;
        stage::FrameLoop::Advance(0.5, FRAME);
        TapThroughConversation();
        return true;
    }
};

}  // namespace hog::testing
