#pragma once
#include <memory>
#include <vector>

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

// The right page of a chapter's spread in the clue book: up to three clues, each with its picture
// and what it told the detective, shown only once the clue has been found.
class ClueBookPage : public stage::Component {
public:
    static void Describe(stage::Schema<ClueBookPage>& s);

    static constexpr size_t SLOTS = 3;

    void SetPackageInfoToPage(std::shared_ptr<PackageInfo> package) { _packageInfo = std::move(package); }
    void SetChapterNumber(int chapter);
    int GetChapterNumber() const { return _chapterNumber; }
    void UpdateLanguage();

private:
    void ShowSlot(size_t slot, bool shown) const;

    stage::Ref<stage::Text> pageNumber;
    std::vector<stage::Ref<stage::UiImage>> cluesImages;
    std::vector<stage::Ref<stage::Text>> cluesDescriptions;

    std::shared_ptr<PackageInfo> _packageInfo;
    int _chapterNumber = -1;
};

}  // namespace hog
