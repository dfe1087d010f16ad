/*
 * Shows one advertisement at a time on a panel that survives scene loads. Present stores the
 * request and starts Countdown, which reports the reward and then reveals the close button; Close
 * tears it all down and reports the closing. The stored presentation carries both callbacks, and
 * _showing guards it from being replaced midway.
 */
#include "game/economy/AdScreen.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/MarketDialog.h"
#include "game/localization/LocalizedText.h"

namespace hog {

void AdScreen::Describe(stage::Schema<AdScreen>& s) {
    s.Field("_panel", &AdScreen::_panel);
    s.Field("_countdownText", &AdScreen::_countdownText);
    s.Field("_countdown", &AdScreen::_countdown);
    s.Field("_closeButton", &AdScreen::_closeButton);
    s.Field("_rewardText", &AdScreen::_rewardText);
    s.State("_showing", &AdScreen::_showing);
    s.State("_closable", &AdScreen::_closable);
    s.Method("Close", &AdScreen::Close);
}

void AdScreen::Awake() {
    stage::World::MarkSurviving(GetObject());
    if (stage::Object* panel = _panel.Get()) panel->SetActive(false);
}

bool AdScreen::Present(stage::AdService::Presentation presentation) {
    // A refusal comes before any state changes, so an advertisement already up keeps its own
    // callbacks and countdown.
    if (_showing || !GetObject()->IsActiveInHierarchy()) return false;
    stage::Object* panel = _panel.Get();
    if (!panel) return false;
    _presentation = std::move(presentation);
    _showing = true;
    _closable = false;
    panel->SetActive(true);
    if (stage::Button* close = _closeButton.Get()) close->GetObject()->SetActive(false);
    if (stage::Object* countdown = _countdown.Get()) countdown->SetActive(true);
    if (stage::Text* reward = _rewardText.Get()) reward->GetObject()->SetActive(false);
    StartRoutine(Countdown(_presentation.seconds));
    return true;
}

stage::Routine AdScreen::Countdown(float seconds) {
    // The advertisement runs on unscaled time: a paused game does not hold it.
    for (float left = seconds; left > 0; left -= stage::Time::UnscaledDeltaTime()) {
        if (stage::Text* text = _countdownText.Get()) {
            // Rounds up, so 4.2 seconds left reads 5 and the last fraction of a second reads 1; 0
            // is not displayed.
            const std::string number = stage::NumberFormat::ToDecimal(int(std::ceil(left)));
            text->SetText(number);
        }
        co_await stage::NextFrame();
    }
    if (stage::Object* countdown = _countdown.Get()) countdown->SetActive(false);
    if (_presentation.rewarded) {
        if (stage::Text* reward = _rewardText.Get()) {
            reward->SetText(LocalizedText::Translate("ad.reward_earned", MarketDialog::STRINGS_TABLE));
            reward->GetObject()->SetActive(true);
        }
        // The reward is reported before closing is offered, so a viewer who uses the close button
        // has already earned it.
        if (_presentation.earned) _presentation.earned();
    }
    _closable = true;
    if (stage::Button* close = _closeButton.Get()) close->GetObject()->SetActive(true);
}

void AdScreen::Close() {
    if (!_showing) return;
    // Closed early (the desktop's escape path), the viewer leaves without the reward.
    StopAllRoutines();
    _showing = false;
    _closable = false;
    if (stage::Object* panel = _panel.Get()) panel->SetActive(false);
    // The callback is taken out and the state cleared before it is called, so it may present
    // another advertisement at once without being refused or having its new presentation wiped.
    const std::function<void()> closed = std::move(_presentation.closed);
    _presentation = {};
    if (closed) closed();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::AdScreen, "AdScreen")
