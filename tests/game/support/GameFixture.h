#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/Localization.h"
#include "engine/core/Object.h"
#include "game/analytics/Constants.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "support/SourceDir.h"
#include "support/TemporaryFolder.h"

namespace hog::testing {

// A clean world, a fresh preference store in a temporary data folder, a fixed application
// identifier and the game's own resources. Frames are stepped by hand.
class GameFixture : public ::testing::Test {
protected:
    static constexpr const char* APP_ID = "com.test.cases";
    static constexpr std::uint32_t SEED = 7;

    void SetUp() override {
        stage::FrameLoop::ResetForTests();
        // Every run draws the same episodes, so a failure can be replayed.
        stage::Random::Seed(SEED);
        stage::DataFolder::SetOverride(_folder.Path());
        stage::Settings::OverrideString("applicationIdentifier", APP_ID);
        GamePreferences::Open(_folder / GamePreferences::FILE_NAME);
        stage::Resources::Reset();
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources"});
    }
    void TearDown() override {
        stage::FrameLoop::ResetForTests();
        // The start-up scene sets the analytics and the locale up for the whole run.
        stage::AnalyticsService::Shutdown();
        Constants::sCanUseAnalytics = false;
        stage::Localization::Reset();
        GamePreferences::Close();
        stage::Resources::Reset();
        stage::Settings::ClearOverrides();
        stage::DataFolder::SetOverride("");
    }

    static stage::PreferenceStore& Store() { return GamePreferences::Store(); }
    static std::string Global(const std::string& name) { return std::string(APP_ID) + "." + name; }

    static void StepFrames(int count, float frameSeconds) {
        for (int i = 0; i < count; ++i) stage::FrameLoop::Step(frameSeconds);
    }

    // A package with the given identity and this house's path parts.
    static std::shared_ptr<PackageInfo> MakePackage(PackageType type, std::string prefName, int firstChapter = 0,
                                                    int totalChapters = 24) {
        PackageInfo::Fields f;
        f.packageName = std::string(PackageTypeName(type));
        f.packType = type;
        f.reachedChapterDefValue = firstChapter;
        f.prefName = std::move(prefName);
        f.totalChaptersCount = totalChapters;
        f.chapterInfoPath = "/Test/ChaptersInfo/Chapter_";
        f.cluesInfoPath = "/Test/CluesInfo/Chapter_";
        f.conversationsInfoPath = "/Test/Conversations/Chapter_";
        f.menuConversationsInfoPath = "/Test/MenuConversations/Chapter_";
        f.templatesPath = "Test/ChapterTemplates/Chapter_";
        f.episodesInfoPath = "Test/EpisodesInfo/Chapter_";
        f.tutorialPath = "/Test/Tutorials/Chapter_";
        return PackageInfo::Make(f);
    }

    // A live package registry with four test packages, PART_1 current.
    PackagesController* MakePackagesController() {
        part1 = MakePackage(PackageType::PART_1, "p1_", 0, 24);
        part2 = MakePackage(PackageType::PART_2, "p2_", 1, 18);
        christmas = MakePackage(PackageType::CHRISTMAS, "xm_", 0, 5);
        cases = MakePackage(PackageType::CASES, "cs_", 0, 6);
        auto* controller = stage::Object::Create("Packages")->AddComponent<PackagesController>();
        controller->SetPackages(part1, part2, christmas, cases);
        return controller;
    }

    std::shared_ptr<PackageInfo> part1, part2, christmas, cases;
    TemporaryFolder _folder;
};

}  // namespace hog::testing
