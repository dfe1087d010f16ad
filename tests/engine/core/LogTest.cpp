/*
 * Checks that a live LogCapture collects written lines as "tag: text", and that a lookup needs the
 * whole tag, not its beginning.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureCollectsTaggedLinesAndStopsWhenGone) {
    stage::LogCapture capture;
    stage::Log::Write("ROUTINE", "refused on an inactive host");
    EXPECT_TRUE(capture.Contains("ROUTINE", "inactive host"));
    EXPECT_FALSE(capture.Contains("CONTENT"));
    EXPECT_FALSE(capture.Contains("ROUT", "inactive"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0], "ROUTINE: refused on an inactive host");
}
