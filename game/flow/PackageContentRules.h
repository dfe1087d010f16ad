#pragma once
#include <filesystem>

namespace stage {
class ContentReport;
}

namespace hog {

// The content rules of the packages, run by the content check over an assets folder: every
// chapter a package's list can offer has its English chapter data (part one from chapter 0, part
// two and the cases from 1, the seasonal package its one chapter); every case but the last has the
// menu conversation after its fifth episode, the only way the next case opens; and each language's
// case data carries the pictures and the scene numbers, which case data needs in every language.
class PackageContentRules {
public:
    static constexpr int CASE_SCENES = 5;
    static void Check(const std::filesystem::path& assetsFolder, stage::ContentReport& report);
};

}  // namespace hog
