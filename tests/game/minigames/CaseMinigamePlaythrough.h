#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PackageMinigamePlaythrough.h"

namespace hog::testing {

// The real game at an episode of a case: the case's file, as the build packs it for the content
// server, lies in the data folder's cache as a finished download leaves it, the cases before it
// are solved, and the episode is started from the packages screen with the cases chosen.
class CaseMinigamePlaythrough : public PackageMinigamePlaythrough {
protected:
    // Opens the case's episode and finds its words until the minigame under the chapter shows.
    bool OpenCaseMinigame(int number, int episode, const std::string& root) {
        const auto cases = stage::Resources::Load<PackageInfo>("Packages/CasesPackage");
        if (!cases) return false;
        for (int c = 1; c < number; ++c) ProgressManager::SetReachedEpisodeNumber(c, 5, cases.get());
        if (!OpenPackageMinigame("Packages/CasesPackage", "CASES", "cases_chapter_" + std::to_string(number), number, episode, root)) {
            ADD_FAILURE() << "episode " << episode << " of case " << number << " did not open";
            return false;
        }
        return true;
    }
};

}  // namespace hog::testing
