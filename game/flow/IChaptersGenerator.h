#pragma once

namespace hog {

// A chapter list of the packages screen: builds its chapter cards and plays a card's progress and
// clue animations, given the card's position in the list (it clamps the position itself).
class IChaptersGenerator {
public:
    virtual ~IChaptersGenerator() = default;
    virtual void GenerateChapters() = 0;
    virtual void AnimateProgress(int position) = 0;
    virtual void AnimateClue(int position) = 0;
};

}  // namespace hog
