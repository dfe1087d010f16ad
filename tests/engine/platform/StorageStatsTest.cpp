/*
 * Checks the free-space query against statvfs on a temporary folder, by explicit path and through
 * the data folder override, and that a missing folder gives no figure but a log line.
 */
#include "engine/platform/StorageStats.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

TEST(StorageStats, AvailableBytesAreTheUnprivilegedBlocksOfTheFolder) {
    TemporaryFolder temp;
    struct statvfs info {};
    ASSERT_EQ(statvfs(temp.Path().c_str(), &info), 0);
    const auto bytes = stage::StorageStats::AvailableBytes(temp.Path());
    ASSERT_TRUE(bytes.has_value());
    // The figure moves with other processes' writes; it must stay within a few megabytes.
    const double expected = double(info.f_bavail) * double(info.f_frsize);
    EXPECT_NEAR(double(*bytes), expected, 64.0 * 1024 * 1024);

    // The override is shared static state that the overload without a path reads, so it is changed
    // back before the temporary folder goes away.
    stage::DataFolder::SetOverride(temp.Path());
    EXPECT_TRUE(stage::StorageStats::AvailableBytes().has_value());
    stage::DataFolder::SetOverride("");
}

TEST(StorageStats, AMissingFolderHasNoFigure) {
    TemporaryFolder temp;
    stage::LogCapture log;
    EXPECT_FALSE(stage::StorageStats::AvailableBytes(temp / "gone").has_value());
    EXPECT_TRUE(log.Contains("PLATFORM", "gone"));
}
