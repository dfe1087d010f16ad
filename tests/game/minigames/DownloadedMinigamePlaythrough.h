#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MinigamePlaythrough.h"
#include "engine/platform/DataFolder.h"
#include "game/minigames/Minigame.h"

namespace hog::testing {

// The real game at an episode of part one's downloaded chapters 4 to 6: the chapter's file, as
// the build packs it for the content server, lies in the data folder's cache as a finished
// download would have left it, so the episode opens from it without a server.
class DownloadedMinigamePlaythrough : public MinigamePlaythrough {
protected:
    static bool CacheChapter(int chapter) {
        const std::string number = std::to_string(chapter);
        const std::filesystem::path packed =
            std::filesystem::path(HOG_BINARY_DIR) / "server/downloadable_files_v1" / ("part_1_chapter_" + number);
        const std::filesystem::path cache = std::filesystem::path(stage::DataFolder::Path()) / "PART_1";
        std::error_code ec;
        std::filesystem::create_directories(cache, ec);
        std::filesystem::copy_file(packed, cache / ("Chapter_" + number + ".prefab"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        return !ec;
    }

    // Opens the episode and finds its words until the minigame under the chapter shows.
    bool OpenMinigame(int chapter, int episode, const std::string& root) {
        for (int c = 4; c <= 6; ++c) {
            if (!CacheChapter(c)) {
                ADD_FAILURE() << "chapter " << c << " has not been packed";
                return false;
            }
        }
        if (!OpenEpisode(1280, 720, chapter, episode)) {
            ADD_FAILURE() << "episode " << episode << " of chapter " << chapter << " did not open";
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
