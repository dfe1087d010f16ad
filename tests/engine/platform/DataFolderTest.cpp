/*
 * Checks how the data folder is chosen, from `XDG_DATA_HOME`, then `HOME`, or from an override,
 * and that asking for `Path()` creates it. The environment and the override belong to the whole
 * process, so the fixture restores both after each test.
 */
#include "engine/platform/DataFolder.h"

#include "engine/platform/Files.h"
#include "tests/engine/platform/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

using stage::DataFolder;

namespace {

// Every test leaves the data folder where it found it (no override).
struct DataFolderTest : ::testing::Test {
    // The destructor's body runs before the members are destroyed, so the override is cleared
    // first and the environment is restored after that.
    ~DataFolderTest() override { DataFolder::SetOverride(""); }
    ScopedEnvironment env;
};

}  // namespace

TEST_F(DataFolderTest, DefaultFollowsXdgDataHomeThenHome) {
    struct Case { const char* xdg; const char* home; const char* expected; };
    const Case cases[] = {
        {"/srv/data", "/home/ann", "/srv/data/hog"},
        {"/srv/data/", "/home/ann", "/srv/data/hog"},
        {nullptr, "/home/ann", "/home/ann/.local/share/hog"},
        {"", "/home/ann", "/home/ann/.local/share/hog"},
        // A relative value does not count.
        {"relative/data", "/home/ann/", "/home/ann/.local/share/hog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // A null entry removes the variable and "" sets it to an empty value. Both must fall back
        // to `HOME`.
        if (c.xdg) env.Set("XDG_DATA_HOME", c.xdg); else env.Clear("XDG_DATA_HOME");
        env.Set("HOME", c.home);
        EXPECT_EQ(DataFolder::DefaultPath(), c.expected);
    }
}

TEST_F(DataFolderTest, PathCreatesTheFolderWithItsParents) {
    TemporaryFolder temp;
    env.Set("XDG_DATA_HOME", temp / "deep/data");
    // Without this precondition the later check could pass on a folder that was there before the
    // call.
    ASSERT_FALSE(stage::Files::Exists(temp / "deep"));
    EXPECT_EQ(DataFolder::Path(), temp / "deep/data/hog");
    EXPECT_TRUE(stage::Files::IsFolder(temp / "deep/data/hog"));
}

TEST_F(DataFolderTest, OverrideWinsUntilCleared) {
    TemporaryFolder temp;
    env.Set("XDG_DATA_HOME", temp / "xdg");
    DataFolder::SetOverride(temp / "launcher/");
    // An override is taken as the folder itself: its trailing slash is dropped and no "hog" is
    // added. The environment's folder must not be created on the side.
    EXPECT_EQ(DataFolder::Path(), temp / "launcher");
    EXPECT_TRUE(stage::Files::IsFolder(temp / "launcher"));
    EXPECT_FALSE(stage::Files::Exists(temp / "xdg"));

    // An empty override means none, and the path must then be worked out again from the
    // environment.
    DataFolder::SetOverride("");
    EXPECT_EQ(DataFolder::Path(), temp / "xdg/hog");
}
