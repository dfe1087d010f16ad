/*
 * Runs a headless engine around one loaded scene so that tests can send JSON command lines to an
 * automation driver and check the parsed answers. SetUp starts the backend, loads the scene, then
 * builds the preference store and the driver that uses it. TearDown takes these apart and resets
 * static engine state that would otherwise reach the next test. Tests use AskOk where a command
 * should succeed and Ask where they expect an error.
 */
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/AutomationDriver.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/SourceDir.h"
#include "support/TemporaryFolder.h"

namespace stage::testing {

// The "Board" scene of tests/data/automation on a 960 × 540 headless output (54 pixels per world
// unit, world origin at pixel (480, 270)), a preference store in a temporary folder, and a
// driver stepping 1/60 s frames.
class AutomationFixture : public EngineFixture {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    // A failed ASSERT_TRUE leaves this function early; GoogleTest then skips the test body but
    // still runs TearDown, which may find no driver or store.
    void SetUp() override {
        EngineFixture::SetUp();
        SortingLayers::Reset();
        Input::Reset();
        ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 960, 540}));
        SceneManager::SetScenesFolder(TestData("automation/scenes"));
        ASSERT_TRUE(SceneManager::LoadScene("Board"));
        preferences = std::make_unique<PreferenceStore>(folder / "prefs.db");
        AutomationDriver::Options options;
        options.frameSeconds = FRAME;
        options.preferences = preferences.get();
        options.applicationId = "com.example.cases";
        options.echoLog = false;
        driver = std::make_unique<AutomationDriver>(options);
    }
    void TearDown() override {
        // The driver was given a raw pointer to the store, so it has to go first.
        driver.reset();
        preferences.reset();
        Backend::Stop();
        Input::Uninstall();
        Input::Reset();
        SceneManager::SetScenesFolder("assets/scenes");
        EngineFixture::TearDown();
        Screen::Reset();
    }

    // The answer to one command line, parsed.
    nlohmann::json Ask(const std::string& line) {
        const std::string answer = driver->Execute(line);
        EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
        // With exceptions turned off, malformed JSON yields a discarded value that the next check
        // reports.
        nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << answer;
        return parsed;
    }
    nlohmann::json AskOk(const std::string& line) {
        nlohmann::json answer = Ask(line);
        // The default is false, so an answer without "ok" fails too.
        EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
        return answer;
    }

    // Declared first so that it is destroyed last, after the store whose file lies in it.
    TemporaryFolder folder;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<AutomationDriver> driver;
};

}  // namespace stage::testing
