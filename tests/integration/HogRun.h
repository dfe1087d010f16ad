#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hog::testing {

// A new player's first episode opens on the letter: once it lies on screen a tap opens it, and
// once its skip button has filled (3.2 s) a second tap closes it. Four commands, four answers.
inline constexpr size_t LETTER_ANSWERS = 4;
inline std::string ReadTheLetter() {
    const std::string letter = nlohmann::json({{"cmd", "tap"}, {"path", "Chapter_0/Letter"}}).dump() + "\n";
    return nlohmann::json({{"cmd", "until"}, {"path", "Chapter_0/Letter"}, {"active", true}, {"timeout", 20}}).dump() +
           "\n" + letter + nlohmann::json({{"cmd", "wait"}, {"seconds", 3.6}}).dump() + "\n" + letter;
}
// The first guided step waits for a press on its bubble. Two commands, two answers.
inline constexpr size_t GUIDED_STEP_ANSWERS = 2;
inline std::string PressTheFirstGuidedStep() {
    return nlohmann::json({{"cmd", "tap"}, {"path", "TutorialCanvas/TutorialDialog"}}).dump() + "\n" +
           nlohmann::json({{"cmd", "wait"}, {"seconds", 0.3}}).dump() + "\n";
}


// Runs the real game program headless in a fresh folder under the build folder, with the given
// options and standard input; gives its exit code, answers (standard output) and log (standard
// error).
class HogRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(HOG_BINARY_DIR) / "integration" /
                 (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(folder);
    }

    int Run(const std::string& options, const std::string& input = "") {
        std::ofstream(folder / "input.txt") << input;
        // English unless a test asks for another system language.
        const std::string command = std::string("cd '") + folder.string() + "' && LANGUAGE=" + systemLanguage +
                                    " '" HOG_BINARY_DIR "/hog' --headless" +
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
    std::vector<nlohmann::json> Answers() const {
        std::vector<nlohmann::json> out;
        std::istringstream lines(Read("answers.txt"));
        for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }

    std::filesystem::path folder;
    std::string systemLanguage = "en";
};

}  // namespace hog::testing
