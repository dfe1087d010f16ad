#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GamePreferences.h"
#include "support/SourceDir.h"
#include "support/TemporaryFolder.h"

namespace hog::testing {

// A clean world, a fresh preference store in a temporary data folder, a fixed application
// identifier and the game's own resources. Frames are stepped by hand.
class GameFixture : public ::testing::Test {
protected:
    static constexpr const char* APP_ID = "com.test.cases";

    void SetUp() override {
        stage::FrameLoop::ResetForTests();
        stage::DataFolder::SetOverride(_folder.Path());
        stage::Settings::OverrideString("applicationIdentifier", APP_ID);
        GamePreferences::Open(_folder / GamePreferences::FILE_NAME);
        stage::Resources::Reset();
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources"});
    }
    void TearDown() override {
        stage::FrameLoop::ResetForTests();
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

    TemporaryFolder _folder;
};

}  // namespace hog::testing
