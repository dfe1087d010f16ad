/*
 * Loads settings from files and text and checks which value a reader gets. Three layers are
 * involved: built-in values, which nothing may change, then overrides, then the loaded file. A
 * load replaces the file layer as a whole, also when it fails, and leaves the other two alone.
 * Server addresses are filtered on the way in, and typed getters give the caller's default for a
 * value of another type. The layers are static, so the fixture clears them before and after each
 * test.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/platform/Files.h"
#include "support/SourceDir.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

using stage::Settings;

namespace {

// Each test starts from no settings and leaves none behind.
struct SettingsTest : ::testing::Test {
    SettingsTest() { Reset(); }
    ~SettingsTest() override { Reset(); }
    // Each layer needs its own call: loading an empty object drops the file's values but touches
    // neither the built-in values nor the overrides. The capture keeps messages from these calls
    // out of the test output.
    static void Reset() {
        stage::LogCapture quiet;
        Settings::ClearBuiltIns();
        Settings::LoadText("{}", "test");
        Settings::ClearOverrides();
    }
};

}  // namespace

TEST_F(SettingsTest, ShippedFileHoldsEveryBuildSetting) {
    stage::LogCapture log;
    ASSERT_TRUE(Settings::LoadFile(stage::testing::SourceDir() + "/" + Settings::DEFAULT_FILE));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Settings::GetString("applicationIdentifier"), "com.inkwell.hiddencases");
    EXPECT_EQ(Settings::GetString("seasonalEventEndDate"), "2027-01-15");
    const std::string base = Settings::GetString("contentBaseAddress");
    EXPECT_TRUE(base.ends_with("downloadable_files_v1/")) << base;
    // The shipped addresses must be real https. The exception for plain http on the local machine,
    // tested further down, is not enough here.
    for (const char* name : {"contentBaseAddress", "connectivityProbeAddress"}) {
        SCOPED_TRACE(name);
        const auto url = stage::Url::Parse(Settings::GetString(name));
        ASSERT_TRUE(url.has_value());
        EXPECT_TRUE(url->IsHttps());
    }
    for (const char* name : {"storePageAddress", "socialAppLink", "socialWebAddress", "rewardedAdUnitId",
                             "interstitialAdUnitId", "bannerAdUnitId", "receiptKey"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Settings::GetString(name).empty());
    }
    EXPECT_TRUE(Settings::Has("analyticsCollectorAddress"));
    EXPECT_EQ(Settings::GetString("analyticsCollectorAddress", "unset"), "");
}

TEST_F(SettingsTest, UnreadableFilesGiveDefaultsAndSayWhy) {
    TemporaryFolder temp;
    struct Case { const char* name; const char* text; };
    const Case cases[] = {
        {"truncated.json", "{\"applicationIdentifier\": \"com.x"},
        {"array.json", "[\"applicationIdentifier\"]"},
        {"number.json", "42"},
        {"empty.json", ""},
        {"binary.json", "\x89PNG\r\n\x1a\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good value is loaded before each case. Getting "fallback" afterwards proves that a
        // failed load drops the earlier values instead of keeping them.
        ASSERT_TRUE(Settings::LoadText("{\"applicationIdentifier\": \"old\"}", "before"));
        const std::string text = c.text;
        ASSERT_TRUE(stage::Files::WriteAllBytes(temp / c.name, {(const std::uint8_t*)text.data(), text.size()}));
        stage::LogCapture log;
        EXPECT_FALSE(Settings::LoadFile(temp / c.name));
        EXPECT_TRUE(log.Contains("SETTINGS", c.name));
        EXPECT_EQ(Settings::GetString("applicationIdentifier", "fallback"), "fallback");
    }
    stage::LogCapture log;
    EXPECT_FALSE(Settings::LoadFile(temp / "absent.json"));
    // Settings report an absent file, although `Files::ReadAllBytes` itself stays silent about
    // one.
    EXPECT_TRUE(log.Contains("SETTINGS", "absent.json"));
}

TEST_F(SettingsTest, ABuiltInValueSurvivesEveryFileAndOnlyAnAgreeingOneLoads) {
    Settings::BuildIn("applicationIdentifier", "com.example.game");
    // `conflict` is set only for a readable object that names the built-in setting with something
    // else, be it another text, a number or an empty string. A broken file fails to load without
    // being a conflict.
    struct Case {
        const char* text;
        bool loads;
        bool conflict;
    };
    const Case cases[] = {
        {"{\"applicationIdentifier\": \"com.example.game\", \"a\": 1}", true, false},
        {"{\"a\": 1}", true, false},  // the file need not name it
        {"{\"applicationIdentifier\": \"com.other\", \"a\": 1}", false, true},
        {"{\"applicationIdentifier\": 7, \"a\": 1}", false, true},
        {"{\"applicationIdentifier\": \"\", \"a\": 1}", false, true},
        {"{\"applicationIdentifier\": \"com.x", false, false},  // truncated: defaults
        {"[1]", false, false},
        {"", false, false},
        {"{\"a\": \"\xff\xfe\"}", false, false},  // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        stage::LogCapture log;
        EXPECT_EQ(Settings::LoadText(c.text, "case"), c.loads);
        EXPECT_EQ(!Settings::BuiltInConflict().empty(), c.conflict) << Settings::BuiltInConflict();
        EXPECT_EQ(Settings::GetString("applicationIdentifier"), "com.example.game");
        // "a" tells whether the file's other values were taken. The third case follows one that
        // loaded 1 and must read 0, so a refused file also clears what was loaded before it.
        EXPECT_EQ(Settings::GetInt("a", 0), c.loads ? 1 : 0);
    }
    stage::LogCapture log;
    // An override is refused as well, and the log says why.
    Settings::OverrideString("applicationIdentifier", "com.other");
    EXPECT_EQ(Settings::GetString("applicationIdentifier"), "com.example.game");
    EXPECT_TRUE(log.Contains("SETTINGS", "built into the program"));
}

TEST_F(SettingsTest, ServerAddressesThatAreNotHttpsReadAsEmpty) {
    struct Case { const char* address; bool kept; };
    // Plain http is kept only when the host is the local machine. The host has to be parsed and
    // compared whole: one refused address merely begins with the loopback digits, and another has
    // "localhost" as the user name before the "@", so its host is a different one.
    const Case cases[] = {
        {"https://content.inkwell-games.example/downloadable_files_v1/", true},
        {"http://127.0.0.1:8765/downloadable_files_v1/", true},
        {"http://localhost:8765/downloadable_files_v1/", true},
        {"http://[::1]:8765/downloadable_files_v1/", true},
        {"http://content.inkwell-games.example/downloadable_files_v1/", false},
        {"http://127.0.0.1.evil.com/downloadable_files_v1/", false},
        {"http://localhost@evil.com/", false},
        {"ftp://127.0.0.1/", false},
        {"not an address", false},
    };
    // Three settings with nine addresses each are tried by both ways in, first through a file and
    // then as an override.
    for (const char* name : {"contentBaseAddress", "connectivityProbeAddress", "analyticsCollectorAddress"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " = " + c.address);
            // Plain joining gives valid JSON because none of the addresses holds a quote or a
            // backslash.
            const std::string json = std::string("{\"") + name + "\": \"" + c.address + "\"}";
            {
                stage::LogCapture log;
                Settings::LoadText(json, "settings.json");
                EXPECT_EQ(Settings::GetString(name), c.kept ? c.address : "");
                // The log must name the setting exactly when its address is refused; an accepted
                // one passes in silence.
                EXPECT_EQ(log.Contains("SETTINGS", name), !c.kept);
            }
            {
                stage::LogCapture log;
                Settings::OverrideString(name, c.address);
                // A refused override still counts as present: the caller's "x" is not returned.
                EXPECT_EQ(Settings::GetString(name, "x"), c.kept ? c.address : "");
                EXPECT_EQ(log.Contains("SETTINGS", name), !c.kept);
                // Left in place, this override would hide the file value that the next case loads
                // for the same setting.
                Settings::ClearOverrides();
            }
        }
    }
    // Pages opened in the browser are not server addresses and are left alone.
    Settings::LoadText(R"({"storePageAddress": "http://store.example/app"})", "settings.json");
    EXPECT_EQ(Settings::GetString("storePageAddress"), "http://store.example/app");
}

TEST_F(SettingsTest, OverridesWinOverTheFileAndSurviveReloading) {
    Settings::LoadText(R"({"contentBaseAddress": "https://content.inkwell-games.example/downloadable_files_v1/",
                          "applicationIdentifier": "com.inkwell.hiddencases"})", "settings.json");
    Settings::OverrideString("contentBaseAddress", "http://127.0.0.1:8765/downloadable_files_v1/");
    Settings::OverrideInt("retries", 3);
    Settings::OverrideBool("verbose", true);
    Settings::OverrideFloat("probeTimeout", 5.5);
    // This second load comes after the overrides and names only one setting, so it shows both that
    // overrides outlast a reload and that a load replaces the file's values instead of merging
    // them.
    Settings::LoadText(R"({"contentBaseAddress": "https://other.example/downloadable_files_v1/"})", "other.json");

    EXPECT_EQ(Settings::GetString("contentBaseAddress"), "http://127.0.0.1:8765/downloadable_files_v1/");
    EXPECT_EQ(Settings::GetInt("retries"), 3);
    EXPECT_TRUE(Settings::GetBool("verbose"));
    EXPECT_DOUBLE_EQ(Settings::GetFloat("probeTimeout"), 5.5);
    EXPECT_EQ(Settings::GetString("applicationIdentifier", "none"), "none") << "the reload replaced the file's values";

    Settings::ClearOverrides();
    // With the override gone, the value from the second file shows through. "retries" existed only
    // as an override and so disappears altogether.
    EXPECT_EQ(Settings::GetString("contentBaseAddress"), "https://other.example/downloadable_files_v1/");
    EXPECT_FALSE(Settings::Has("retries"));
}

TEST_F(SettingsTest, ValuesOfAnotherTypeGiveTheDefault) {
    Settings::LoadText(R"({"text": "7", "whole": 7, "fraction": 2.5, "flag": true, "nothing": null,
                          "huge": 18446744073709551615})", "settings.json");
    stage::LogCapture log;
    // A whole number may be read as a float, since 7 becomes 7.0 without loss. These matching
    // reads must log nothing, and that is checked before the mismatched reads below write to the
    // same capture.
    EXPECT_EQ(Settings::GetInt("whole", -1), 7);
    EXPECT_DOUBLE_EQ(Settings::GetFloat("whole", -1), 7.0);
    EXPECT_DOUBLE_EQ(Settings::GetFloat("fraction", -1), 2.5);
    EXPECT_TRUE(Settings::GetBool("flag", false));
    EXPECT_EQ(Settings::GetString("text", "d"), "7");
    EXPECT_TRUE(log.Lines().empty());

    // Nothing is converted across types: the text "7" is not parsed, 2.5 is not cut to 2, and 7 is
    // not taken as true. "huge" is the largest unsigned 64-bit number, more than a signed one can
    // hold, and gives the default too.
    EXPECT_EQ(Settings::GetInt("text", -1), -1);
    EXPECT_EQ(Settings::GetInt("fraction", -1), -1);
    EXPECT_EQ(Settings::GetInt("huge", -1), -1);
    EXPECT_FALSE(Settings::GetBool("whole", false));
    EXPECT_EQ(Settings::GetString("flag", "d"), "d");
    EXPECT_DOUBLE_EQ(Settings::GetFloat("text", -1), -1);
    EXPECT_TRUE(log.Contains("SETTINGS", "fraction"));
    // A null value gives the default, just as an absent setting does.
    EXPECT_EQ(Settings::GetString("nothing", "d"), "d");
    EXPECT_EQ(Settings::GetInt("absent", 9), 9);
}
