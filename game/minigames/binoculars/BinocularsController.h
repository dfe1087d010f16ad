#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/binoculars/BinocularsFocus.h"

namespace stage {
class AudioSource;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class BinocularsView;
class SelectorForBinoculars;

// Binoculars over the quay: each eyepiece's selector steps round its diopter marks, and every
// step throws the view out of focus by a new amount, until both stand at their right mark and the
// far pier comes sharp with what there is to see.
class BinocularsController : public Minigame {
public:
    static void Describe(stage::Schema<BinocularsController>& s);

    static constexpr float HIDE_DELAY = 0.5f;

    const BinocularsFocus& GetFocus() const { return _focus; }
    void SelectorPressed(SelectorForBinoculars* selector);
    void SkipMinigame();

protected:
    void Start() override;

private:
    void Complete();
    stage::Routine HandOver();

    // Configuration
    stage::Ref<SelectorForBinoculars> _leftSelector;
    stage::Ref<SelectorForBinoculars> _rightSelector;
    int _leftRightPosition = 1;
    int _rightRightPosition = 1;
    stage::Ref<BinocularsView> _view;
    stage::Ref<stage::Object> _clueThatNeedToFind;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _selectorSound;
    stage::Ref<stage::AudioSource> _focusSound;

    // Run-time state
    BinocularsFocus _focus;
    int _leftPosition = 1;
    int _rightPosition = 1;
};

}  // namespace hog
