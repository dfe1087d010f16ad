#pragma once
#include <filesystem>

namespace stage {
class ContentReport;
}

namespace hog {

// The content rule of the findable words, run by the content check over an assets folder: every
// word asset names its object in all ten languages. A word missing in a language would leave the
// player's panel with an empty slot (the game leaves such a placement out of its draws, but the
// build must not ship one).
class WordRules {
public:
    static void Check(const std::filesystem::path& assetsFolder, stage::ContentReport& report);
};

}  // namespace hog
