/*
 * Plays the binoculars minigame from its first blur to the prize. Start builds the focus rules
 * from the configured selectors and places both; after that each accepted tap comes in through
 * SelectorPressed, which steps the rules, moves the tapped selector and either blurs the view
 * afresh or wins. Winning and skipping meet in Complete, which ends the minigame at once and
 * leaves the prize to a short routine.
 */
#include "game/minigames/binoculars/BinocularsController.h"

#include <algorithm>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/minigames/binoculars/BinocularsView.h"
#include "game/minigames/binoculars/SelectorForBinoculars.h"

namespace hog {

void BinocularsController::Describe(stage::Schema<BinocularsController>& s) {
    s.Field("_leftSelector", &BinocularsController::_leftSelector);
    s.Field("_rightSelector", &BinocularsController::_rightSelector);
    s.Field("_leftRightPosition", &BinocularsController::_leftRightPosition);
    s.Field("_rightRightPosition", &BinocularsController::_rightRightPosition);
    s.Field("_view", &BinocularsController::_view);
    s.Field("_clueThatNeedToFind", &BinocularsController::_clueThatNeedToFind);
    s.Field("_minigame", &BinocularsController::_minigame);
    s.Field("_selectorSound", &BinocularsController::_selectorSound);
    s.Field("_focusSound", &BinocularsController::_focusSound);
    s.State("_leftPosition", &BinocularsController::_leftPosition);
    s.State("_rightPosition", &BinocularsController::_rightPosition);
    s.Method("SkipMinigame", &BinocularsController::SkipMinigame);
}

void BinocularsController::Start() {
    SelectorForBinoculars* left = _leftSelector.Get();
    SelectorForBinoculars* right = _rightSelector.Get();
    int count = 5;
    if (left && right && left->PointCount() != right->PointCount()) {
        stage::Log::Write("MINIGAME", GetObject()->GetName() + ": the eyepieces have different point lists; the shorter one counts");
    }
    // Both sides step through one shared count, so marks past the shorter list are never reached:
    // with 5 and 4 points, both go back to 1 after 4. If either selector is missing, the count
    // stays 5.
    if (left && right) count = std::min(left->PointCount(), right->PointCount());
    _focus = BinocularsFocus(count, left ? left->StartPosition() : 1, right ? right->StartPosition() : 1, _leftRightPosition,
                             _rightRightPosition);
    // Read back from the rules, not from the selectors, because the rules may have corrected them:
    // a start at 7 of 5 marks becomes 1, and the selector is then placed there.
    _leftPosition = _focus.Position(BinocularsFocus::Side::LEFT);
    _rightPosition = _focus.Position(BinocularsFocus::Side::RIGHT);
    if (left) left->MoveTo(_leftPosition);
    if (right) right->MoveTo(_rightPosition);
    if (BinocularsView* view = _view.Get()) view->SetBlur(_focus.IsSharp() ? BlurAmount{} : RandomBlur());
    if (_focus.IsSharp()) stage::Log::Write("MINIGAME", GetObject()->GetName() + " starts in focus");
    stage::Ref<BinocularsController> self(this);
    BeginMinigame([self] {
        if (BinocularsController* binoculars = self.Get()) binoculars->SkipMinigame();
    });
}

void BinocularsController::SelectorPressed(SelectorForBinoculars* selector) {
    if (!AcceptsInput() || !selector) return;
    const bool left = selector == _leftSelector.Get();
    // A selector that is neither of the two must stop here, or it would be taken for the right
    // one.
    if (!left && selector != _rightSelector.Get()) return;
    const BinocularsFocus::Side side = left ? BinocularsFocus::Side::LEFT : BinocularsFocus::Side::RIGHT;
    const int position = _focus.Step(side);
    (left ? _leftPosition : _rightPosition) = position;
    selector->MoveTo(position);
    PlaySound(_selectorSound);
    // Sharpness is tested after the step, and a win returns before the random blur below, which
    // would otherwise cover the clear picture Complete has just set.
    if (_focus.IsSharp()) {
        Complete();
        return;
    }
    if (BinocularsView* view = _view.Get()) view->SetBlur(RandomBlur());
}

void BinocularsController::SkipMinigame() { Complete(); }

void BinocularsController::Complete() {
    // Skipping and winning can both arrive here; when BeginCompletion refuses, nothing below runs,
    // so neither the sound nor the prize is repeated.
    if (!BeginCompletion()) return;
    SetBusy(true);
    if (BinocularsView* view = _view.Get()) view->SetBlur(BlurAmount{});
    PlaySound(_focusSound);
    ShowPrizeAsClue(_clueThatNeedToFind.Get());
    ToolWordIsAvailable();
    EndMinigame();
    StartRoutine(HandOver());
}

stage::Routine BinocularsController::HandOver() {
    co_await stage::Wait(HIDE_DELAY);
    // Without a configured minigame root, the controller's own object stands in for it.
    stage::Object* root = _minigame.Get() ? _minigame.Get() : GetObject();
    HandOverPrize(root, _clueThatNeedToFind.Get());
    HideConversationPanel();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BinocularsController, "BinocularsController")
