#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace hog {

class PackageInfo;

// A card of a chapter list on the packages screen (a story chapter, a case or the seasonal
// chapter): where its play button's energy icon is, its chapter, and the two animations the
// return from an episode plays on it.
class ChapterItem : public stage::Component {
public:
    virtual stage::Vec3 GetPlayButtonPosition() const = 0;
    virtual void SetChapterNumber(int number) = 0;
    virtual void AnimateProgress() = 0;
    virtual void AnimateClue() = 0;
    virtual int GetChapterNumber() const = 0;
    // One card template serves several lists: a card that names no package takes its list's.
    virtual void UsePackageIfNone(std::shared_ptr<PackageInfo> package) = 0;
};

}  // namespace hog
