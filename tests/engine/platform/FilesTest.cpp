/*
 * Exercises file operations on real temporary folders, where failures are reported by return value
 * and, in several cases, by a log line. Writing puts the bytes aside and then renames them over
 * the target, so the tests count folder entries to see that no temporary file remains. An absent
 * file is treated as an ordinary answer when reading or deleting, while a folder in a file's place
 * is refused.
 */
#include "engine/platform/Files.h"

#include "engine/core/Log.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using stage::Files;

namespace {

// Takes plain integers so that the tests can list byte values without casts. Values must lie
// within 0 to 255, as the conversion keeps only the low eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(std::uint8_t(v));
    return out;
}

// Counts only direct entries, not those in subfolders. That is enough to notice a temporary file
// left beside its target.
std::size_t EntriesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

}  // namespace

TEST(Files, WrittenBytesReadBackExactly) {
    TemporaryFolder temp;
    const std::vector<std::vector<std::uint8_t>> contents = {
        {},
        Bytes({0, 1, 0, 255, 10, 13, 0}),
        std::vector<std::uint8_t>(300000, 0xAB),  // more than one read chunk
    };
    // All three contents go to the same path, so the second and third writes replace an existing
    // file, the last growing it from 7 bytes to 300000.
    for (const auto& content : contents) {
        SCOPED_TRACE(content.size());
        ASSERT_TRUE(Files::WriteAllBytes(temp / "chapter.prefab", content));
        const auto back = Files::ReadAllBytes(temp / "chapter.prefab");
        // An empty file must give an empty vector, not an empty optional, so presence is checked
        // apart from content.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, content);
    }
    // Replacing leaves only the file itself: no temporary file behind.
    EXPECT_EQ(EntriesIn(temp.Path()), 1u);
}

TEST(Files, FailedWriteLeavesTheTargetAndNoTemporaryFile) {
    TemporaryFolder temp;
    stage::LogCapture log;
    {
        // The folder does not exist.
        EXPECT_FALSE(Files::WriteAllBytes(temp / "missing/file.bin", Bytes({1, 2})));
        EXPECT_TRUE(log.Contains("FILES", "missing/file.bin"));
    }
    {
        // The target is a folder: the rename fails after the bytes were written aside.
        ASSERT_TRUE(Files::CreateFolder(temp / "PART_1"));
        ASSERT_TRUE(Files::WriteAllBytes(temp / "PART_1/keep.bin", Bytes({7})));
        EXPECT_FALSE(Files::WriteAllBytes(temp / "PART_1", Bytes({1, 2, 3})));
        EXPECT_TRUE(Files::IsFolder(temp / "PART_1"));
        // An optional without a value never equals a vector, so this also proves that the file
        // could be read.
        EXPECT_EQ(Files::ReadAllBytes(temp / "PART_1/keep.bin"), Bytes({7}));
        // The one entry is the folder itself. `keep.bin` lies a level deeper and is not counted.
        EXPECT_EQ(EntriesIn(temp.Path()), 1u);
    }
    EXPECT_FALSE(Files::WriteAllBytes("", Bytes({1})));
}

TEST(Files, ReadingWhatIsNoFileGivesNothing) {
    TemporaryFolder temp;
    stage::LogCapture log;
    EXPECT_FALSE(Files::ReadAllBytes(temp / "absent.bin").has_value());
    // This must be checked before the next read, which logs into the same capture.
    EXPECT_TRUE(log.Lines().empty()) << "an absent file is an ordinary answer";
    EXPECT_FALSE(Files::ReadAllBytes(temp.Path()).has_value());
    EXPECT_TRUE(log.Contains("FILES", temp.Path()));
}

TEST(Files, CreateFolderMakesParentsAndRefusesAFile) {
    TemporaryFolder temp;
    stage::LogCapture log;
    EXPECT_TRUE(Files::CreateFolder(temp / "a/b/c"));
    EXPECT_TRUE(Files::IsFolder(temp / "a/b/c"));
    EXPECT_TRUE(Files::CreateFolder(temp / "a/b/c")) << "an existing folder is fine";

    ASSERT_TRUE(Files::WriteAllBytes(temp / "plain", Bytes({1})));
    EXPECT_FALSE(Files::CreateFolder(temp / "plain"));
    // Here a parent in the path is a plain file, so nothing can be created below it.
    EXPECT_FALSE(Files::CreateFolder(temp / "plain/below"));
    EXPECT_FALSE(Files::CreateFolder(""));
}

TEST(Files, DeleteLeavesNoFile) {
    TemporaryFolder temp;
    stage::LogCapture log;
    ASSERT_TRUE(Files::WriteAllBytes(temp / "cache.prefab", Bytes({1})));
    EXPECT_TRUE(Files::Exists(temp / "cache.prefab"));
    EXPECT_TRUE(Files::Delete(temp / "cache.prefab"));
    EXPECT_FALSE(Files::Exists(temp / "cache.prefab"));
    EXPECT_TRUE(Files::Delete(temp / "cache.prefab")) << "nothing to delete is success";

    ASSERT_TRUE(Files::CreateFolder(temp / "folder"));
    // The folder is empty, the very case in which `std::filesystem::remove` would delete it, so
    // refusing folders needs a check of its own.
    EXPECT_FALSE(Files::Delete(temp / "folder")) << "folders are not files";
    EXPECT_TRUE(Files::IsFolder(temp / "folder"));
}
