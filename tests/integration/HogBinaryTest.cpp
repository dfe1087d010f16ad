#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the real game program headless in a fresh folder under the build folder, with the given
// options and standard input; gives its exit code, answers (standard output) and log (standard
// error).
class HogRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(HOG_BINARY_DIR) / "integration" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder);
    }

    int Run(const std::string& options, const std::string& input = "") {
        std::ofstream(folder / "input.txt") << input;
        const std::string command = std::string("cd '") + folder.string() + "' && '" HOG_BINARY_DIR "/hog' --headless" +
                                    " --assets '" HOG_SOURCE_DIR "/assets' --data-dir data " + options +
                                    " < input.txt > answers.txt 2> log.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<json> Answers() const {
        std::vector<json> out;
        std::istringstream lines(Read("answers.txt"));
        for (std::string line; std::getline(lines, line);) out.push_back(json::parse(line, nullptr, false));
        return out;
    }

    fs::path folder;
};

}  // namespace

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

TEST_F(HogRun, ANewPlayerBootsFromTheConsentSceneIntoTheFirstEpisode) {
    EXPECT_EQ(Run("--automation -", "{\"cmd\":\"scene\"}\n"
                                     "{\"cmd\":\"until\",\"scene\":\"GamePlay\",\"timeout\":10}\n"
                                     "{\"cmd\":\"quit\"}\n"),
              0)
        << Read("log.txt");
    const std::vector<json> answers = Answers();
    ASSERT_EQ(answers.size(), 3u) << Read("answers.txt");
    EXPECT_EQ(answers[0].at("scene"), "Consent");
    EXPECT_EQ(answers[1].at("ok"), true) << answers[1].dump() << Read("log.txt");
    // The game's store lives in the data folder the launcher was given.
    EXPECT_TRUE(fs::is_regular_file(folder / "data" / "preferences.db"));
}
