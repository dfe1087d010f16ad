/*
 * Checks the launcher's option parser by handing it argument lists directly, so no game process is
 * started. One test follows accepted lists into the fields of the result, the other follows
 * refused lists to the reason left in the error string. Parse reports both ways at once: the
 * result tests as true or false, and the caller's string carries the message, so the result has to
 * be tested before its fields are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The launcher is a program, not a library: its option parser is compiled into this test.
#include "app/LaunchOptions.cpp"

using hog::LaunchOptions;

TEST(LaunchOptions, ReadsEveryOptionsValue) {
    std::string error;
    const auto o = LaunchOptions::Parse({"--assets", "A", "--headless", "--data-dir", "D", "--settings", "S.json",
                                         "--seed", "42", "--frame-time", "0.02", "--window", "800x450",
                                         "--automation", "-", "--content-server", "http://127.0.0.1:8080/x/",
                                         "--scene", "GamePlay"},
                                        error);
    // A refusal ends the test here, because the lines below dereference the result.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->assetsFolder, "A");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->dataFolder, "D");
    EXPECT_EQ(o->settingsFile, "S.json");
    EXPECT_EQ(o->seed, 42u);
    // 0.02 has no exact binary form, so the comparison allows a few units of rounding.
    EXPECT_FLOAT_EQ(*o->frameSeconds, 0.02f);
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 450);
    EXPECT_EQ(o->automation, "-");
    EXPECT_TRUE(o->HasAutomation());
    EXPECT_EQ(o->contentServer, "http://127.0.0.1:8080/x/");
    EXPECT_EQ(o->scene, "GamePlay");

    // Port 0 counts as a given port, so automation must be on even though the number is zero.
    const auto port = LaunchOptions::Parse({"--automation-port", "0"}, error);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->automationPort, 0);
    EXPECT_TRUE(port->HasAutomation());
    const auto shot = LaunchOptions::Parse({"--frames", "10", "--screenshot", "a.png"}, error);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->frames, 10);
    EXPECT_FALSE(shot->HasAutomation());
}

TEST(LaunchOptions, RefusesBadValuesAndCombinationsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // A fragment looked for anywhere in the message; the text around it may change freely.
        const char* error;
    };
    // Several values sit just past a limit: 4294967296 is 2^32, one more than 32 unsigned bits
    // hold, and 65536 is one above the highest port. "0x100" reads as width 0 and height 100. The
    // token with a space has 17 characters, so its length is enough and the space is what gets it
    // refused.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames: a whole number of frames"},
        {{"--frames", "12x"}, "--frames: a whole number"},
        {{"--seed", "-1"}, "--seed: a whole number"},
        {{"--seed", "4294967296"}, "--seed: a whole number"},
        {{"--frame-time", "0"}, "--frame-time: seconds"},
        {{"--frame-time", "nan"}, "--frame-time: seconds"},
        {{"--frame-time", "2"}, "--frame-time: seconds"},
        {{"--frame-time", "0.0009"}, "--frame-time: seconds from 0.001 to 1"},
        {{"--frame-time", "1e-9"}, "--frame-time: seconds from 0.001 to 1"},
        {{"--window", "800"}, "--window: WIDTHxHEIGHT"},
        {{"--window", "0x100"}, "--window: WIDTHxHEIGHT"},
        {{"--window", "800x450x2"}, "--window: WIDTHxHEIGHT"},
        {{"--automation-port", "65536"}, "--automation-port: a port"},
        {{"--assets", ""}, "--assets: a non-empty value"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"--automation", "-", "--automation-port", "4000"}, "do not go together"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames"},
        {{"--frames", "5", "--automation", "-"}, "--frames does not go with automation"},
        {{"--automation-token", "0123456789abcdef"}, "--automation-token needs --automation-port"},
        {{"--automation-port", "0", "--automation-token", "short"}, "--automation-token: at least 16"},
        {{"--automation-port", "0", "--automation-token", "0123456789 abcdef"}, "--automation-token: at least 16"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an earlier message can't satisfy a later check.
        std::string error;
        EXPECT_FALSE(LaunchOptions::Parse(c.args, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}
