#pragma once

namespace hog {

// The seasonal event's chapter card: plays its own progress and clue animations.
class ISeasonalChapterItem {
public:
    virtual ~ISeasonalChapterItem() = default;
    virtual void AnimateProgress() = 0;
    virtual void AnimateClue() = 0;
};

}  // namespace hog
