#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/integration/HogRun.h"

namespace fs = std::filesystem;
using nlohmann::json;
using hog::testing::HogRun;

TEST_F(HogRun, AutomationFromStandardInputAnswersEveryLineAndQuits) {
    const int code = Run("--automation - --seed 7 --window 320x180",
                         "{\"cmd\":\"scene\"}\n"
                         "{\"cmd\":\"step\",\"frames\":5}\n"
                         "this is not a command\n"
                         "{\"cmd\":\"screenshot\",\"file\":\"shot.png\"}\n"
                         "{\"cmd\":\"quit\"}\n"
                         "{\"cmd\":\"step\",\"frames\":1}\n");
    EXPECT_EQ(code, 0) << Read("log.txt");
    const std::vector<json> answers = Answers();
    ASSERT_EQ(answers.size(), 5u) << Read("answers.txt") << Read("log.txt");
    EXPECT_EQ(answers[0].value("ok", false), true);
    EXPECT_TRUE(answers[0].at("scene").is_string());
    EXPECT_EQ(answers[1].at("frames"), 5);
    EXPECT_NEAR(answers[1].at("time").get<double>(), 5.0 / 60, 1e-6);
    EXPECT_EQ(answers[2].at("ok"), false);
    EXPECT_EQ(answers[2].at("error"), "malformed JSON");
    EXPECT_EQ(answers[3].at("ok"), true) << answers[3].dump();
    EXPECT_TRUE(fs::is_regular_file(folder / "shot.png"));
    EXPECT_EQ(answers[4], json({{"ok", true}}));
    // The line after quit is never run.
    EXPECT_TRUE(fs::is_directory(folder / "data"));
}

TEST_F(HogRun, EndOfTheScriptEndsAHeadlessRun) {
    EXPECT_EQ(Run("--automation -", "{\"cmd\":\"step\",\"frames\":2}"), 0) << Read("log.txt");
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0].at("frames"), 2);
}

TEST_F(HogRun, FramesWithAScreenshotSaveThePictureAndQuit) {
    EXPECT_EQ(Run("--frames 3 --screenshot frame.png --frame-time 0.02"), 0) << Read("log.txt");
    std::ifstream png(folder / "frame.png", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HogRun, BadOptionsStopBeforeStartingWithAMessage) {
    struct Case {
        const char* options;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"--frames zero", 2, "--frames"},
        {"--bogus", 2, "unknown option --bogus"},
        {"--scene NoSuchRoom --frames 1", 1, "no scene NoSuchRoom"},
        {"--automation missing.jsonl", 1, "cannot open the script"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.options), c.code) << c.options;
        EXPECT_NE(Read("log.txt").find(c.message), std::string::npos) << c.options << ": " << Read("log.txt");
    }
}

TEST_F(HogRun, AScreenshotReplacesOnlyAnEarlierPicture) {
    fs::create_directories(folder / "pictures");
    fs::create_directories(folder / "empty-folder");
    std::ofstream(folder / "notes.txt") << "not a picture";
    const std::string script = "{\"cmd\":\"screenshot\",\"file\":\"shot.png\"}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\"shot.png\"}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\"empty-folder\"}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\"notes.txt\"}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\"pictures/\"}\n";
    EXPECT_EQ(Run("--automation - --window 64x36", script), 0) << Read("log.txt");
    const std::vector<json> a = Answers();
    ASSERT_EQ(a.size(), 5u) << Read("answers.txt") << Read("log.txt");
    EXPECT_EQ(a[0].value("ok", false), true) << a[0].dump();
    EXPECT_EQ(a[1].value("ok", false), true) << a[1].dump();  // an earlier picture is replaced
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(a[i].value("ok", true), false) << a[i].dump();
        EXPECT_NE(a[i].value("error", "").find("refused"), std::string::npos) << a[i].dump();
    }
    EXPECT_TRUE(fs::is_directory(folder / "empty-folder"));
    EXPECT_EQ(Read("notes.txt"), "not a picture");
    EXPECT_TRUE(fs::is_empty(folder / "pictures"));
    // No temporary file is left beside the picture.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.path().filename().string().starts_with("shot");
    EXPECT_EQ(files, 1);

    // The launcher's own screenshot option is refused before the game starts.
    EXPECT_EQ(Run("--frames 1 --screenshot notes.txt"), 1);
    EXPECT_EQ(Read("notes.txt"), "not a picture");
}
