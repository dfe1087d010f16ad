#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;

// The left page of a chapter's spread in the clue book: the chapter's name and picture, the story
// so far (the synopsis grows with the episodes played) and how much of the chapter is done.
class ChapterBookPage : public stage::Component {
public:
    static void Describe(stage::Schema<ChapterBookPage>& s);

    void SetPackageInfoToPage(std::shared_ptr<PackageInfo> package) { _packageInfo = std::move(package); }
    void SetChapterNumber(int chapter);
    int GetChapterNumber() const { return _chapterNumber; }
    void UpdateLanguage();
    // The share shown for a chapter's played episodes: chapter 0 at a half per episode, others by
    // their episode count, never past the whole.
    static float FillFor(int chapter, int episodes, int maxEpisodes);
    static int PercentFor(int chapter, int episodes, int maxEpisodes);

private:
    stage::Ref<stage::Text> pageNumber;
    stage::Ref<stage::Text> chapterNumberAndName;
    stage::Ref<stage::UiImage> chapterImage;
    stage::Ref<stage::UiImage> progressImage;
    stage::Ref<stage::Text> progressPassedPercent;
    stage::Ref<stage::Text> chapterDescription;

    std::shared_ptr<PackageInfo> _packageInfo;
    int _chapterNumber = -1;
};

}  // namespace hog
