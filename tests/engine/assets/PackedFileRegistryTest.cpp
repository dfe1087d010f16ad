/*
 * Checks how the registry mounts packed files under names, which file answers for a path, and how
 * long a file lives. Pack turns path and content pairs into an opened file in memory, and the
 * tests mount, look up and release such files. Lookups go from the newest mount to the oldest,
 * while ownership is shared, so a release ends the registry's hold and not that of others.
 */
#include "engine/assets/pack/PackedFileRegistry.h"

#include "engine/assets/pack/PackedFile.h"
#include "tests/engine/assets/TestArchive.h"

#include <gtest/gtest.h>

namespace {

using stage::PackedFile;
using stage::PackedFileRegistry;

// Opens the archive from bytes, so no file on disk has to be cleaned up. It uses EXPECT because
// ASSERT cannot be used in a function that returns a value; after a failure the caller gets null,
// which Mount turns down.
std::shared_ptr<PackedFile> Pack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    TestArchive archive;
    archive.Name(name);
    for (const auto& [path, content] : entries) archive.Add(path, content);
    std::string error;
    auto file = PackedFile::OpenBytes(archive.Bytes(), &error);
    EXPECT_NE(file, nullptr) << error;
    return file;
}

TEST(PackedFileRegistry, FindsEntriesNewestMountFirst) {
    PackedFileRegistry registry;
    ASSERT_TRUE(registry.Mount("Chapter_1", Pack("Chapter_1", {{"Chapter_1.json", "one"}, {"shared.json", "old"}})));
    ASSERT_TRUE(registry.Mount("Chapter_2", Pack("Chapter_2", {{"Chapter_2.json", "two"}, {"shared.json", "new"}})));
    EXPECT_EQ(registry.MountedNames(), (std::vector<std::string>{"Chapter_1", "Chapter_2"}));
    EXPECT_EQ(ToText(registry.ReadEntry("Chapter_1.json").value()), "one");
    // Both files have shared.json. Chapter_2 was mounted last, so its "new" hides the "old" of
    // Chapter_1, although MountedNames lists the names in mounting order.
    EXPECT_EQ(ToText(registry.ReadEntry("shared.json").value()), "new");
    EXPECT_EQ(registry.FindEntry("shared.json"), registry.Get("Chapter_2"));
    EXPECT_EQ(registry.FindEntry("absent.json"), nullptr);
    EXPECT_FALSE(registry.ReadEntry("absent.json").has_value());
    // An empty name and a null file are both refused, and the refused mount leaves no "x" behind.
    EXPECT_FALSE(registry.Mount("", Pack("x", {})));
    EXPECT_FALSE(registry.Mount("x", nullptr));
    EXPECT_FALSE(registry.IsMounted("x"));
}

TEST(PackedFileRegistry, MountingTheSameNameAgainReplacesTheOldFile) {
    PackedFileRegistry registry;
    registry.Mount("Chapter_1", Pack("Chapter_1", {{"a.json", "first"}}));
    registry.Mount("Chapter_1", Pack("Chapter_1", {{"a.json", "second"}}));
    EXPECT_EQ(registry.MountedNames(), (std::vector<std::string>{"Chapter_1"}));
    EXPECT_EQ(ToText(registry.ReadEntry("a.json").value()), "second");
}

TEST(PackedFileRegistry, ReleasedFileStaysReadableForWhoeverHoldsIt) {
    PackedFileRegistry registry;
    std::weak_ptr<PackedFile> watch;
    {
        auto file = Pack("Chapter_4", {{"Chapter_4.json", "template"}, {"voice.ogg", "clip"}});
        // The weak pointer watches the file without keeping it alive. The move then hands over the
        // local reference, leaving the registry as the sole owner.
        watch = file;
        registry.Mount("Chapter_4", std::move(file));
    }
    registry.Mount("Chapter_5", Pack("Chapter_5", {{"Chapter_5.json", "five"}}));

    // Content made from the file holds it; bytes read before the release are the caller's.
    const std::shared_ptr<PackedFile> held = registry.Get("Chapter_4");
    const std::vector<uint8_t> copied = registry.ReadEntry("Chapter_4.json").value();
    EXPECT_TRUE(registry.Release("Chapter_4"));
    // The name is already gone, so a second release reports false.
    EXPECT_FALSE(registry.Release("Chapter_4"));
    EXPECT_FALSE(registry.IsMounted("Chapter_4"));
    EXPECT_EQ(registry.FindEntry("voice.ogg"), nullptr);
    EXPECT_EQ(ToText(copied), "template");
    EXPECT_EQ(ToText(held->ReadEntry("voice.ogg").value()), "clip");
    EXPECT_FALSE(watch.expired());

    registry.ReleaseAll();
    EXPECT_TRUE(registry.MountedNames().empty());
    EXPECT_FALSE(registry.ReadEntry("Chapter_5.json").has_value());
    // Only the holder keeps it now; once it lets go the file is gone.
    EXPECT_EQ(ToText(held->ReadEntry("Chapter_4.json").value()), "template");
    // ReleaseAll dropped the registry's share, so the one owner left is held. A count of 2 would
    // mean that the registry or a lookup still kept a reference.
    EXPECT_EQ(watch.use_count(), 1);
}

}  // namespace
