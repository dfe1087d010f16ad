#pragma once
#include <cstdlib>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace stage::testing {

// The content fixtures under tests/data/content, found through HOG_SOURCE_DIR (set by CTest)
// or by walking up from the working folder.
inline std::filesystem::path ContentData() {
    if (const char* source = std::getenv("HOG_SOURCE_DIR")) return std::filesystem::path(source) / "tests/data/content";
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "tests/data/content")) return dir / "tests/data/content";
        if (dir == dir.parent_path()) break;
    }
    return "tests/data/content";
}

// A clean world with the resource layer and scenes pointed at the "good" fixture folder.
class ContentFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::Reset();
        Resources::SetRoots({ContentData() / "good/resources"});
        SceneManager::SetScenesFolder(ContentData() / "good/scenes");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Resources::Reset();
        SceneManager::SetScenesFolder("assets/scenes");
    }
};

}  // namespace stage::testing
