#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/IContentPrefetcher.h"
#include "game/flow/SharedTypes.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// Knows which chapters and meta-game locations are downloadable and how the content server
// names their files ("part_1_chapter_4", "meta_game_2"), and hands the requests to the content
// loader: the chapter or location the player starts, and the next one fetched ahead while the
// current one is played.
class DownloadableContentController : public stage::Component, public IContentPrefetcher {
public:
    static void Describe(stage::Schema<DownloadableContentController>& s);

    static inline stage::Ref<DownloadableContentController> Instance;

    // Chapters of the first package below this number ship with the game.
    static constexpr int INSTALLED_PART_1_CHAPTERS = 4;
    // So does this meta-game location.
    static constexpr int INSTALLED_META_LOCATION = 1;
    // No prefetch while the first package's reached chapter is this or lower.
    static constexpr int NO_PREFETCH_UNTIL_CHAPTER = 2;

    // False when the chapter ships with the game or does not exist.
    bool LoadChapter(PackageType packType, int chapterNumber, bool background);
    // IContentPrefetcher: the chapter after the reached one, in the background.
    void LoadNecessaryContent(PackageType packType, int chapterNumber) override;
    bool LoadMetaLocation(int locationIndex, bool background);
    void MetaGamePlayed(int locationIndex, bool background);

    // The content base address, ending in "downloadable_files_v1/".
    const std::string& GetChapterContentLink() const { return _chapterContentLink; }
    void SetChapterContentLink(std::string link) { _chapterContentLink = std::move(link); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Configuration: from the build settings unless the scene sets one.
    std::string _chapterContentLink;
};

}  // namespace hog
