#pragma once
#include "game/flow/SharedTypes.h"

namespace hog {

// Fetches chapter content in the background: given a chapter, the content of the one after it.
class IContentPrefetcher {
public:
    virtual ~IContentPrefetcher() = default;
    virtual void LoadNecessaryContent(PackageType packType, int chapterNumber) = 0;
};

}  // namespace hog
