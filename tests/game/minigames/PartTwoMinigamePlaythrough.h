#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MinigamePlaythrough.h"
#include "engine/platform/DataFolder.h"
#include "game/flow/PackagesController.h"
#include "game/minigames/Minigame.h"

namespace hog::testing {

// The real game at an episode of part two's harbour chapters: the player has finished part one,
// the chapters' files lie in the download cache as a finished download leaves them, and the
// episode is opened from the packages screen with part two chosen.
class PartTwoMinigamePlaythrough : public MinigamePlaythrough {
protected:
    static bool CacheChapters() {
        const std::filesystem::path cache = std::filesystem::path(stage::DataFolder::Path()) / "PART_2";
        std::error_code ec;
        std::filesystem::create_directories(cache, ec);
        for (int chapter = 1; chapter <= 3; ++chapter) {
            const std::string n = std::to_string(chapter);
            std::filesystem::copy_file(std::filesystem::path(HOG_BINARY_DIR) / "server/downloadable_files_v1" / ("part_2_chapter_" + n),
                                       cache / ("Chapter_" + n + ".prefab"), std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) return false;
        }
        return true;
    }

    bool OpenPartTwoEpisode(int chapter, int episode) {
        if (!CacheChapters() || !stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, 1280, 720})) return false;
        const auto part1 = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
        const auto part2 = stage::Resources::Load<PackageInfo>("Packages/Part2Package");
        if (!part1 || !part2) return false;
        ProgressManager::SetReachedChapterNumber(part1->GetTotalChaptersCount(), part1.get());
        for (int c = 0; c < part1->GetTotalChaptersCount(); ++c) ProgressManager::SetReachedEpisodeNumber(c, 8, part1.get());
        ProgressManager::SetReachedChapterNumber(chapter, part2.get());
        for (int c = 1; c < chapter; ++c) ProgressManager::SetReachedEpisodeNumber(c, 8, part2.get());
        ProgressManager::SetReachedEpisodeNumber(chapter, episode, part2.get());
        if (!stage::SceneManager::LoadScene("Consent")) return false;
        if (!stage::FrameLoop::RunUntil(
                [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME; }, 600, FRAME)) {
            return false;
        }
        PackagesController* packages = PackagesController::Instance.Get();
        if (!packages) return false;
        const std::shared_ptr<PackageInfo>& two = packages->GetPackageInfoForType(PackageType::PART_2);
        packages->SetPackageInfo(two);
        LevelLoaderManager::Instance->SetCurrChapterNumber(two.get(), chapter);
        return stage::FrameLoop::RunUntil(
            [] {
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::GAMEPLAY_SCENE_NAME &&
                       GameController::sInstantiated && GameController::Instance && !GameController::Instance->GetWords().empty() &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            1800, FRAME);
    }

    // Opens the episode and finds its words until the minigame under the chapter shows; the
    // start conversation, if any, is left on screen.
    bool OpenMinigame(int chapter, int episode, const std::string& root) {
        if (!OpenPartTwoEpisode(chapter, episode)) {
            ADD_FAILURE() << "episode " << episode << " of part two's chapter " << chapter << " did not open";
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
        return true;
    }
};

}  // namespace hog::testing
