#pragma once
#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// Marks a findable object as the episode's clue, the story object whose word comes last; it may
// stay hidden until a tool or a minigame reveals it.
class ClueComponent : public stage::Component {
public:
    static void Describe(stage::Schema<ClueComponent>& s);

    bool IsClue() const { return _isClue; }
    // Shows the clue's object (a minigame revealed it).
    void ShowClue();
    // The clue's object is shown exactly when it is meant to be visible from the start.
    void InitClueState();
    void SetShowFromStart(bool show) { _needToShowFromTheBegginingOfEpisode = show; }

private:
    bool _isClue = true;
    bool _needToShowFromTheBegginingOfEpisode = true;
};

}  // namespace hog
