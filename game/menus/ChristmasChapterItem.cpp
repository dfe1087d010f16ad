/*
 * Runs the card of a seasonal event, from the check whether a player may see it to the gift after
 * its last episode. Start hides the card or picks its start or play look, SetChapterNumber fills
 * it from the package's progress and wires the buttons, and Update repeats the countdown while
 * _needToUpdateState is set. The stored preferences carry the event's stage from one run to the
 * next: shown, started and ended. The package has to be set before Start, because SetChapterNumber
 * stops early without one. AnimateProgress and AnimateClue switch the screen's buttons off and
 * leave it to their routines, or to the gift, to end that.
 */
#include "game/menus/ChristmasChapterItem.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/analytics/EventsLogger.h"
#include "game/flow/ChapterInfo.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/ClueFoundAnimation.h"
#include "game/menus/IMenuSounds.h"
#include "game/menus/PackagesScreen.h"
#include "game/menus/ProgressBarFill.h"

namespace hog {

namespace {

void EnableAllButtons(bool enabled) {
    if (PackagesScreen* screen = PackagesScreen::Instance.Get()) screen->EnableAllButtonsClicks(enabled);
}

IMenuSounds* Sounds() { return stage::World::FindObjectOfType<IMenuSounds>(); }

// Pads to two digits, so 7 becomes "07"; a negative value is written as "00".
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", std::max(0, value));
    return text;
}

}  // namespace

// ProgressParticle is left out here because SetChapterNumber sets it again from
// ProgressParticle_20.
void ChristmasChapterItem::Describe(stage::Schema<ChristmasChapterItem>& s) {
    s.Field("_packageInfo", &ChristmasChapterItem::_packageInfo);
    s.Field("_christmasButton", &ChristmasChapterItem::_christmasButton);
    s.Field("_christmasStart", &ChristmasChapterItem::_christmasStart);
    s.Field("_christmasPlay", &ChristmasChapterItem::_christmasPlay);
    s.Field("_eventEndedState", &ChristmasChapterItem::_eventEndedState);
    s.Field("_startButton", &ChristmasChapterItem::_startButton);
    s.Field("_playButton", &ChristmasChapterItem::_playButton);
    s.Field("Progress", &ChristmasChapterItem::Progress);
    s.Field("ProgressParticle_20", &ChristmasChapterItem::ProgressParticle_20);
    s.Field("ProgressPercent", &ChristmasChapterItem::ProgressPercent);
    s.Field("ChapterNameText", &ChristmasChapterItem::ChapterNameText);
    s.Field("CluesImages", &ChristmasChapterItem::CluesImages);
    s.Field("ClueFoundParticle", &ChristmasChapterItem::ClueFoundParticle);
    s.Field("_remainingTimeDialog", &ChristmasChapterItem::_remainingTimeDialog);
    s.Field("_remainingTimeMainScreen", &ChristmasChapterItem::_remainingTimeMainScreen);
    s.Field("energyIconOnPlayButton", &ChristmasChapterItem::energyIconOnPlayButton);
    s.Field("_giftShine", &ChristmasChapterItem::_giftShine);
    s.Field("_rewardScreen", &ChristmasChapterItem::_rewardScreen);
    s.Field("_christmasDialog", &ChristmasChapterItem::_christmasDialog);
    s.State("CurrChapterNumber", &ChristmasChapterItem::CurrChapterNumber);
    s.State("_needToUpdateState", &ChristmasChapterItem::_needToUpdateState);
    s.Method("HideChristmasDialog", &ChristmasChapterItem::HideChristmasDialog);
    s.Method("HideEvent", &ChristmasChapterItem::HideEvent);
    s.Method("OpenChristmasDialog", &ChristmasChapterItem::OpenChristmasDialog);
}

// The setting is read anew on every call, and UpdateCountdown calls this on each pass, so the
// result is not cached anywhere in the card.
stage::DateTime ChristmasChapterItem::EndMoment() {
    const std::string setting = stage::Settings::GetString(END_DATE_SETTING);
    if (!setting.empty()) {
        if (const auto date = stage::DateTime::ParseDate(setting)) return *date;
        stage::Log::Write("SEASON", "the seasonal end date '" + setting + "' is not a date; the card's own date is used");
    }
    // The result is used without a check, so DEFAULT_END_DATE must stay a date that ParseDate can
    // read.
    return *stage::DateTime::ParseDate(DEFAULT_END_DATE);
}

// Units below the shown ones are dropped: 12 days, 5 hours and 40 minutes read "12d 5h". With less
// than a second left the text is already "00:00:00", though the event ends only when no ticks
// remain.
std::string ChristmasChapterItem::CountdownText(stage::TimeSpan left) {
    if (left.Ticks() <= 0) return "00:00:00";
    if (left.Days() < 1) return TwoDigits(left.Hours()) + ":" + TwoDigits(left.Minutes()) + ":" + TwoDigits(left.Seconds());
    return stage::NumberFormat::ToDecimal(left.Days()) + "d " + stage::NumberFormat::ToDecimal(left.Hours()) + "h";
}

// An unset or vanished object is skipped, so a scene may leave out optional parts of the card.
void ChristmasChapterItem::SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

void ChristmasChapterItem::SetButtonShown(const stage::Ref<stage::Button>& button, bool shown) {
    if (stage::Button* b = button.Get()) b->GetObject()->SetActive(shown);
}

void ChristmasChapterItem::Awake() {
    for (const stage::Ref<stage::Object>& particle : ClueFoundParticle) SetShown(particle, false);
    SetShown(ProgressParticle_20, false);
    SetShown(_giftShine, false);
    SetShown(_rewardScreen, false);
    // Start and UpdateCountdown clear this again once there is nothing left to count.
    _needToUpdateState = true;
}

void ChristmasChapterItem::Start() {
    const PackagesController* packages = PackagesController::Instance.Get();
    // Without a packages controller the part one package is loaded directly, so the check below
    // still works. If that fails too, the reached chapter counts as 0 and the card stays hidden.
    const std::shared_ptr<PackageInfo> part1 =
        packages ? packages->GetPackageInfoForType(PackageType::PART_1) : stage::Resources::Load<PackageInfo>("Packages/Part1Package");
    const int reachedPart1 = part1 ? ProgressManager::GetReachedChapterNumber(part1.get()) : 0;
    // Either condition hides the card: an event already over, or part one reached only up to
    // chapter 5. The flag is cleared as well, so that Update does no countdown for a hidden card.
    if (GamePreferences::Get(PrefKeys::CHRISTMAS_EVENT_IS_ENDED) != 0 || reachedPart1 < REACHED_PART_1_CHAPTER) {
        _needToUpdateState = false;
        GetObject()->SetActive(false);
        return;
    }
    // The packages screen hides the card when it starts; it is this card's to show.
    SetShown(_christmasButton, true);
    // OnStartPressed stores this mark, so the free start is offered until it has been used and the
    // play group takes its place afterwards.
    const bool started = GamePreferences::Get(PrefKeys::CHRISTMAS_PACKAGE_IS_UNLOCKED) != 0;
    SetShown(_christmasStart, !started);
    SetShown(_christmasPlay, started);
    SetShown(_eventEndedState, false);
    SetChapterNumber(1);
    // This has to come last: it may hide the card or show the ended notice, which the lines above
    // would undo, and it clears the flag when it does so, so no later pass would repair it.
    UpdateCountdown();
}

void ChristmasChapterItem::Update() {
    if (_needToUpdateState) UpdateCountdown();
}

void ChristmasChapterItem::UpdateCountdown() {
    const stage::TimeSpan left = EndMoment() - stage::DateTime::Now();
    // Days counts whole days, so 4 days and 23 hours is too late for a newcomer while exactly 5
    // days is not. This test precedes the one for the end, so someone who first comes after the
    // end gets no card rather than the ended notice.
    if (left.Days() < DAYS_TO_FIRST_SHOW && !GamePreferences::Has(PrefKeys::CHRISTMAS_EVENT_IS_SHOWED)) {
        // A player who first comes this late never sees the event.
        _needToUpdateState = false;
        SetShown(_christmasDialog, false);
        GetObject()->SetActive(false);
        return;
    }
    const std::string text = CountdownText(left);
    for (const stage::Ref<stage::Text>& label : {_remainingTimeDialog, _remainingTimeMainScreen}) {
        // The label is touched only when its text changes, as this runs on every update.
        if (stage::Text* t = label.Get(); t && t->GetText() != text) t->SetText(text);
    }
    // The stored mark makes Start hide the card next time, while in this session it stays up with
    // the ended notice. Clearing the flag matters: otherwise each update would reopen the dialog
    // after the player closes it.
    if (left.Ticks() <= 0) {
        GamePreferences::Set(PrefKeys::CHRISTMAS_EVENT_IS_ENDED, 1);
        _needToUpdateState = false;
        SetShown(_eventEndedState, true);
        SetShown(_christmasDialog, true);
        SetShown(_christmasPlay, false);
        SetShown(_christmasStart, false);
        return;
    }
    // This mark lets a player who came in time keep the card when fewer than five days remain.
    if (left.Days() >= 1 && !GamePreferences::Has(PrefKeys::CHRISTMAS_EVENT_IS_SHOWED)) {
        GamePreferences::Mark(PrefKeys::CHRISTMAS_EVENT_IS_SHOWED);
    }
}

int ChristmasChapterItem::ReachedEpisode() const {
    return _packageInfo ? ProgressManager::GetReachedEpisodeNumber(CurrChapterNumber, _packageInfo.get()) : 0;
}

// Falls back to the card's own position when the energy icon is not set.
stage::Vec3 ChristmasChapterItem::GetPlayButtonPosition() const {
    if (const stage::Object* icon = energyIconOnPlayButton.Get()) return icon->GetTransform().GetPosition();
    return GetObject()->GetTransform().GetPosition();
}

void ChristmasChapterItem::SetChapterNumber(int number) {
    CurrChapterNumber = number;
    if (!_packageInfo) {
        stage::Log::Write("SEASON", "the seasonal card has no package");
        return;
    }
    const int ep = ReachedEpisode();
    const auto english = stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfoMaster(*_packageInfo, CurrChapterNumber));
    const auto localized = stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfo(*_packageInfo, CurrChapterNumber));
    if (stage::Text* t = ChapterNameText.Get()) {
        if (const auto named = localized ? localized : english) t->SetText(named->GetChapterName());
    }
    // One episode is a fifth of the bar, which ties 0.2 here and 20 below to EVENT_EPISODES. Three
    // episodes give 0.6 and "60%"; anything above five stays at full and "100%".
    if (stage::UiImage* bar = Progress.Get()) bar->SetFillAmount(stage::Mathf::Clamp01(float(ep) * 0.2f));
    if (stage::Text* t = ProgressPercent.Get()) t->SetText(stage::NumberFormat::ToDecimal(std::min(100, ep * 20)) + "%");
    ProgressParticle = ProgressParticle_20;
    if (english) {
        const auto& sprites = english->GetCluesSprites();
        const auto& unlocks = english->GetClueUnlockEpisodes();
        // The shortest of the three lists sets the limit, so uneven chapter data cannot run past
        // an end.
        for (size_t i = 0; i < CluesImages.size() && i < sprites.size() && i < unlocks.size(); ++i) {
            // The comparison is strict: a clue with unlock episode 2 appears once the reached
            // number is 3. Clues still ahead keep the picture they have.
            if (stage::UiImage* clue = CluesImages[i].Get(); clue && unlocks[i] < ep) clue->SetSprite(sprites[i].Get());
        }
    } else {
        stage::Log::Write("SEASON", "the seasonal chapter has no chapter data");
    }

    // The listeners keep a handle instead of a bare pointer and check it at each press, since the
    // button may call them when the card is gone.
    const stage::Ref<ChristmasChapterItem> self(this);
    if (stage::Button* start = _startButton.Get()) {
        // Old listeners go first, because this method can run more than once and one press would
        // otherwise act several times.
        start->RemoveAllListeners();
        start->AddListener([self] {
            if (ChristmasChapterItem* item = self.Get()) item->OnStartPressed();
        });
    }
    if (stage::Button* play = _playButton.Get()) {
        play->RemoveAllListeners();
        play->AddListener([self] {
            if (ChristmasChapterItem* item = self.Get()) item->OnPlayPressed();
        });
    }
    // With all five episodes done there is nothing left to play. The buttons are only hidden here,
    // never shown again.
    if (ep >= EVENT_EPISODES) {
        SetButtonShown(_startButton, false);
        SetButtonShown(_playButton, false);
    }
}

void ChristmasChapterItem::OnStartPressed() {
    GamePreferences::Set(PrefKeys::CHRISTMAS_PACKAGE_IS_UNLOCKED, 1);
    if (IMenuSounds* sounds = Sounds()) sounds->PlayButtonSound();
    if (PackagesController* packages = PackagesController::Instance.Get()) packages->SetPackageInfo(_packageInfo);
    // The first start goes straight to the episode: it costs no energy.
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        flow->SetCurrChapterNumber(_packageInfo.get(), CurrChapterNumber);
    } else {
        stage::Log::Write("SEASON", "no scene flow; the event cannot start");
    }
    EventsLogger::LogEvent("christams_event_started_from_dialog");
}

// Unlike the first start, this goes through the packages screen, which gets the energy icon for
// its animation; without that screen the press does nothing.
void ChristmasChapterItem::OnPlayPressed() {
    if (PackagesScreen* screen = PackagesScreen::Instance.Get()) {
        screen->StartPlayAnimation(_packageInfo.get(), CurrChapterNumber, energyIconOnPlayButton.Get());
    }
}

void ChristmasChapterItem::HideChristmasDialog() { SetShown(_christmasDialog, false); }

// Before the end this only closes the dialog. Once UpdateCountdown has shown the ended notice, it
// takes the whole card away too.
void ChristmasChapterItem::HideEvent() {
    if (const stage::Object* ended = _eventEndedState.Get(); ended && ended->IsActiveSelf()) GetObject()->SetActive(false);
    SetShown(_christmasDialog, false);
}

void ChristmasChapterItem::OpenChristmasDialog() {
    if (IMenuSounds* sounds = Sounds()) sounds->PlayButtonSound();
    SetShown(_christmasDialog, true);
}

void ChristmasChapterItem::AnimateProgress() {
    EnableAllButtons(false);
    StartRoutine(FillProgress());
}

void ChristmasChapterItem::AnimateClue() {
    EnableAllButtons(false);
    StartRoutine(ClueAppearingAnimation());
}

stage::Routine ChristmasChapterItem::FillProgress() {
    co_await stage::Wait(0.8);
    if (IMenuSounds* sounds = Sounds()) sounds->PlayChapterProgressSound();
    const int ep = ReachedEpisode();
    // SetChapterNumber puts the bar at the reached value, so the fill starts one episode back: for
    // episode 3 it runs from 0.4 to 0.6. At 0 both ends clamp to 0.
    co_await FillProgressBar(Progress, ProgressParticle, stage::Mathf::Clamp01(float(ep - 1) * 0.2f),
                             stage::Mathf::Clamp01(float(ep) * 0.2f), 1);
    EnableAllButtons(true);
}

stage::Routine ChristmasChapterItem::ClueAppearingAnimation() {
    co_await stage::Wait(2.33);
    const int ep = ReachedEpisode();
    const auto english =
        _packageInfo ? stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfoMaster(*_packageInfo, CurrChapterNumber)) : nullptr;
    // Missing chapter data skips only the clue; the gift below still follows.
    if (english) {
        const int slot = UncoveredClueSlot(*english, CluesImages.size(), ep);
        co_await PlayClueFound(*english, slot, CluesImages, ClueFoundParticle, Sounds(), 0.4f);
    }
    // After the last episode the buttons stay off here while the gift takes over; in the other
    // case they come back at once.
    if (ep == EVENT_EPISODES) {
        SetShown(_giftShine, true);
        co_await stage::Wait(1.2);
        ShowGift();
        SetShown(_christmasDialog, false);
    } else {
        EnableAllButtons(true);
    }
}

void ChristmasChapterItem::ShowGift() {
    if (_rewardScreen) {
        // The gift stores the event's end itself when its fly-in is over.
        SetShown(_rewardScreen, true);
        return;
    }
    // A scene without the gift still ends the event here, so it is offered only once.
    stage::Log::Write("SEASON", "no seasonal gift in this scene; the event ends without it");
    // Stored here because no gift object is there to do it; Start then hides the card from the
    // next time on.
    GamePreferences::Set(PrefKeys::CHRISTMAS_EVENT_IS_ENDED, 1);
    SetShown(_giftShine, false);
    SetShown(_christmasButton, false);
    // ClueAppearingAnimation leaves the buttons off on this path, so without this line the screen
    // would stay blocked.
    EnableAllButtons(true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ChristmasChapterItem, "ChristmasChapterItem")
