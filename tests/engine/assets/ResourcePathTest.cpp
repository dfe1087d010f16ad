/*
 * Checks which strings IsSafeResourcePath accepts as paths below a resource root. Spaces, leading
 * dots and letters outside ASCII pass, while absolute paths, parent steps, backslashes, drive
 * prefixes, control characters and empty or "." segments are refused.
 */
#include "engine/assets/ResourcePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResourcePath, AcceptsPathsInsideTheRoot) {
    const char* good[] = {"manifest.json", "Chapter_3.json", "resources/Clues/Old Key.json",
                          "EpisodePrefabs/MetaGame/12", "languages/fr/TutorialsInfo/Intro.json", "a/b.c/d", ".hidden",
                          "Détective/探偵.png"};
    for (const char* path : good) EXPECT_TRUE(stage::IsSafeResourcePath(path)) << path;
}

TEST(ResourcePath, RefusesPathsThatCouldLeaveTheRoot) {
    // These are std::string and not C strings, so that the entry with a NUL keeps all 8 of its
    // bytes; otherwise it would shrink to "ok".
    const std::string refused[] = {
        "",
        "/etc/passwd",
        "../secrets",
        "resources/../../x",
        "resources/..",
        "a/..b",  // ".." anywhere is refused outright
        "resources\\Clues\\key.json",
        "C:/game/save",
        "c:relative",
        std::string("ok\0.json", 8),
        "tab\there",
        "resources//Clues",
        "resources/",
        "./resources",
        "resources/./Clues",
        std::string(1025, 'a'),
    };
    for (const std::string& path : refused) EXPECT_FALSE(stage::IsSafeResourcePath(path)) << path;
    // 1024 bytes is the longest path allowed; the last entry above, one byte longer, is refused.
    EXPECT_TRUE(stage::IsSafeResourcePath(std::string(1024, 'a')));
}

}  // namespace
