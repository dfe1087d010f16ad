#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class PackageInfo;

// The player's progress through the chapters, per package: the furthest chapter reached, the
// episode reached in each chapter and the chapter last started; and the language code every
// localized path begins with. Keeps nothing itself: each call reads or writes the preference
// store, so a value written is seen by the next read in any scene. A package of null means the
// current package.
class ProgressManager : public stage::Component {
public:
    static void Describe(stage::Schema<ProgressManager>& s);

    static inline stage::Ref<ProgressManager> instance;

    // The stored language lower-cased ("ja"); "en" when none is stored or the stored value is
    // not a plain code of 1 to 8 letters.
    static std::string GetLanguage();

    static int GetLastPlayedChapterNumber(const PackageInfo* package = nullptr);
    static void SetLastPlayedChapterNumber(int chapterNumber, const PackageInfo* package = nullptr);
    static int GetReachedEpisodeNumber(int chapterNumber, const PackageInfo* package = nullptr);
    static void SetReachedEpisodeNumber(int chapterNumber, int episodeNumber, const PackageInfo* package = nullptr);
    // Absent: the package's first open chapter.
    static int GetReachedChapterNumber(const PackageInfo* package = nullptr);
    static void SetReachedChapterNumber(int chapterNumber, const PackageInfo* package = nullptr);
    // The whole package is passed once the reached chapter reaches its chapter count.
    static bool IsChapterPassed(const PackageInfo* package = nullptr);

protected:
    void Awake() override;
};

}  // namespace hog
