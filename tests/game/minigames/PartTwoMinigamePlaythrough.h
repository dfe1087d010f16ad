#pragma once
#include <gtest/gtest.h>

#include <string>

#include "PackageMinigamePlaythrough.h"

namespace hog::testing {

// The real game at an episode of part two's harbour chapters, opened from the packages screen
// with part two chosen and the chapter's file in the download cache.
class PartTwoMinigamePlaythrough : public PackageMinigamePlaythrough {
protected:
    // Opens the episode and finds its words until the minigame under the chapter shows; the
    // start conversation, if any, is left on screen.
    bool OpenMinigame(int chapter, int episode, const std::string& root) {
        if (!OpenPackageEpisode("Packages/Part2Package", "PART_2", "part_2_chapter_" + std::to_string(chapter), chapter, episode)) {
            ADD_FAILURE() << "episode " << episode << " of part two's chapter " << chapter << " did not open";
            return false;
        }
        stage::FrameLoop::Advance(0.5, FRAME);
        if (!FindUntilMinigameOpens(*GameController::Instance, root)) return false;
        stage::FrameLoop::Advance(0.5, FRAME);
        return true;
    }
};

}  // namespace hog::testing
