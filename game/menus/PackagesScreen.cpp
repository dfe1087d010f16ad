/*
 * Runs the packages screen: its energy, coin and star readouts, the start of an episode, the
 * refill tutorial, the menu conversation and language changes. A play press enters
 * StartPlayAnimation, which spends energy and leaves the loading to SparkFlight, or opens the
 * market, or starts the tutorial. The tutorial goes from StartRefillTutorial through two press
 * handlers to RefillTutorialFinished, with step_index choosing the text. Two flags,
 * isPlayButtonClicked and refillTutorialAnimStarted, keep these paths from overlapping. Work that
 * spans frames runs in routines, which resolve their references again after each wait.
 */
#include "game/analytics/EventsLogger.h"
#include "game/analytics/PlayersTrail.h"
#include "game/meta/MetaGameStartTutorial.h"
#include "game/menus/PackagesScreen.h"

#include "game/menus/BookPagesGenerator.h"

#include <algorithm>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/WalletReadouts.h"
#include "game/economy/EnergyAutoRecharge.h"
#include "game/economy/MarketDialog.h"
#include "game/episode/EpisodeEndActions.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/IConversations.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/CaseItemState.h"
#include "game/menus/ChapterItemState.h"
#include "game/menus/DialogsController.h"
#include "game/menus/IMenuSounds.h"
#include "game/menus/PackagesLabels.h"
#include "game/menus/PackagesScreenChaptersGenerator.h"
#include "game/menus/PackagesTexts.h"
#include "game/tutorials/TutorialDialogInfo.h"

namespace hog {

namespace {

// Searches the scene on each call and may give null, so callers test the result before playing
// anything.
IMenuSounds* Sounds() { return stage::World::FindObjectOfType<IMenuSounds>(); }

std::string TutorialPath(const std::string& language, const std::string& name) {
    return ContentPaths::LanguageFolder(language) + PackagesScreen::TUTORIALS_FOLDER + name;
}

// The tutorial bubble's words in the player's language, else in English, else none.
std::string LoadTutorialText(const std::string& name) {
    const std::string language = ProgressManager::GetLanguage();
    auto info = stage::Resources::Load<TutorialDialogInfo>(TutorialPath(language, name));
    if (!info) info = stage::Resources::Load<TutorialDialogInfo>(TutorialPath(ContentPaths::MASTER_LANGUAGE, name));
    if (!info) {
        stage::Log::Write("MENU", "no tutorial text " + name);
        // An empty text does not stop the tutorial; the bubble just opens without words.
        return {};
    }
    return info->GetDialogText();
}

}  // namespace

void PackagesScreen::Describe(stage::Schema<PackagesScreen>& s) {
    s.Field("Trail", &PackagesScreen::Trail);
    s.Field("EnergySpentText", &PackagesScreen::EnergySpentText);
    s.Field("EnergyStartPoint", &PackagesScreen::EnergyStartPoint);
    s.Field("scrollPart1", &PackagesScreen::scrollPart1);
    s.Field("scrollCases", &PackagesScreen::scrollCases);
    s.Field("scrollPart2", &PackagesScreen::scrollPart2);
    s.Field("marketButton", &PackagesScreen::marketButton);
    s.Field("bookButton", &PackagesScreen::bookButton);
    s.Field("bookNewItemSign", &PackagesScreen::bookNewItemSign);
    s.Field("energyCountText", &PackagesScreen::energyCountText);
    s.Field("energyProgress", &PackagesScreen::energyProgress);
    s.Field("energyPanelButton", &PackagesScreen::energyPanelButton);
    s.Field("coinsPanelButton", &PackagesScreen::coinsPanelButton);
    s.Field("energyPanelAnim", &PackagesScreen::energyPanelAnim);
    s.Field("energyIconAnim", &PackagesScreen::energyIconAnim);
    s.Field("timerText", &PackagesScreen::timerText);
    s.Field("graphicConversation", &PackagesScreen::graphicConversation);
    s.Field("coinsCountText", &PackagesScreen::coinsCountText);
    s.Field("starsCountText", &PackagesScreen::starsCountText);
    s.Field("_metaGamePanel", &PackagesScreen::_metaGamePanel);
    s.Field("_metaGameButton", &PackagesScreen::_metaGameButton);
    s.Field("TutorialDialog", &PackagesScreen::TutorialDialog);
    s.Field("tutorialText", &PackagesScreen::tutorialText);
    s.Field("blackBg", &PackagesScreen::blackBg);
    s.Field("refillHole", &PackagesScreen::refillHole);
    s.Field("energyHole", &PackagesScreen::energyHole);
    s.Field("marketHole", &PackagesScreen::marketHole);
    s.Field("marketHand", &PackagesScreen::marketHand);
    s.Field("posWithBookForHand", &PackagesScreen::posWithBookForHand);
    s.Field("posWithoutBookForHand", &PackagesScreen::posWithoutBookForHand);
    s.Field("_rewardPanel", &PackagesScreen::_rewardPanel);
    s.Field("_christmasButton", &PackagesScreen::_christmasButton);
    s.Field("_christmasDialog", &PackagesScreen::_christmasDialog);
    s.Field("_part1Book", &PackagesScreen::_part1Book);
    s.Field("_part2Book", &PackagesScreen::_part2Book);
    s.State("refillTutorialAnimStarted", &PackagesScreen::refillTutorialAnimStarted);
    s.State("step_index", &PackagesScreen::step_index);
    s.State("isPlayButtonClicked", &PackagesScreen::isPlayButtonClicked);
    s.Method("OnMetaIconClicked", &PackagesScreen::OnMetaIconClicked);
    s.Method("OnMarketClicked", &PackagesScreen::OnMarketClicked);
    s.Method("OnBookClicked", &PackagesScreen::OnBookClicked);
    s.Method("LanguageChanged", &PackagesScreen::LanguageChanged);
}

void PackagesScreen::SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

// Tries the player's language and then English. The result is null when both are missing, so
// callers must test it.
std::shared_ptr<PackagesTexts> PackagesScreen::LoadTexts() {
    const std::string language = ProgressManager::GetLanguage();
    if (auto texts = stage::Resources::Load<PackagesTexts>(ContentPaths::LanguageFolder(language) +
                                                           PackagesTexts::RESOURCE_NAME)) {
        return texts;
    }
    stage::Log::Write("MENU", "no packages screen texts in '" + language + "'; showing English");
    return stage::Resources::Load<PackagesTexts>(ContentPaths::LanguageFolder(ContentPaths::MASTER_LANGUAGE) +
                                                 PackagesTexts::RESOURCE_NAME);
}

void PackagesScreen::Awake() {
    // When the claim fails nothing below runs, and the recharge keeps the time label it already
    // has.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    // Lends this screen's label to the recharge, which outlives no promise about the label;
    // OnDestroy takes it back.
    if (EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get()) recharge->SetTimeText(timerText.Get());
    SetShown(graphicConversation, false);
    if (stage::SkeletonGraphic* anim = energyPanelAnim.Get()) anim->GetObject()->SetActive(false);
    SetShown(_christmasButton, false);
    SetShown(_christmasDialog, false);
    if (stage::SkeletonGraphic* icon = energyIconAnim.Get()) icon->SetAnimation(0, "energy_idle", true);
}

void PackagesScreen::OnDestroy() {
    if (Instance.Get() != this) return;
    EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get();
    // Another screen may have handed over its own label by now, so the recharge is cleared only
    // while it still holds this one's.
    if (recharge && recharge->GetTimeText() == timerText.Get()) recharge->SetTimeText(nullptr);
}

void PackagesScreen::Start() {
    // The spark waits hidden at the energy counter until StartPlayAnimation shows it.
    if (stage::Object* trail = Trail.Get()) {
        trail->SetActive(false);
        if (stage::Object* start = EnergyStartPoint.Get()) trail->GetTransform().SetPosition(start->GetTransform().GetPosition());
    }
    UpdateEnergyPanelInfo();
    UpdateCoinsPanelInfo();
    UpdateStarsPanelInfo();
    // A full bar's word was written before the player's language was in place; write it again.
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get();
    if (wallet && recharge && wallet->GetEnergyCount() >= wallet->GetMaxEnergyCount()) recharge->SetMaxEnergy();
    const PackagesController* packages = PackagesController::Instance.Get();
    const PackageInfo* part1 = packages ? packages->GetPackageInfoForType(PackageType::PART_1).get() : nullptr;
    // Both tests must hold: a player who has reached chapter 2 but no episode in it does not see
    // the panel yet, and reaching its first episode opens it.
    const bool metaOpen = part1 && ProgressManager::GetReachedChapterNumber(part1) > 1 &&
                          ProgressManager::GetReachedEpisodeNumber(2, part1) > 0;
    SetShown(_metaGamePanel, metaOpen);
}

void PackagesScreen::UpdateEnergyPanelInfo() { ShowEnergy(energyCountText.Get(), energyProgress.Get()); }

void PackagesScreen::UpdateCoinsPanelInfo() { ShowCoins(coinsCountText.Get()); }

void PackagesScreen::UpdateStarsPanelInfo() { ShowStars(starsCountText.Get()); }

// The amount is the change already made to the wallet, positive for a gain and negative for a
// spend. On an inactive object the call is dropped and the bar is not animated.
void PackagesScreen::AnimateEnergyProgress(int amountOfEnergy) {
    if (!GetObject()->IsActiveInHierarchy()) return;
    StartRoutine(EnergyProgress(amountOfEnergy));
}

// Works backwards from the wallet's present count, so the wallet must be changed before this is
// started. The refill animation and sound play for gains only; a spend just moves the bar and the
// number.
stage::Routine PackagesScreen::EnergyProgress(int amountOfEnergy) {
    if (amountOfEnergy > 0) {
        if (stage::SkeletonGraphic* panel = energyPanelAnim.Get()) {
            panel->GetObject()->SetActive(true);
            panel->SetAnimation(0, "energy_idle", true);
        }
        if (stage::SkeletonGraphic* icon = energyIconAnim.Get()) {
            icon->SetAnimation(0, "energy_recharge", false);
            icon->AddAnimation(0, "energy_idle", true);
        }
        if (IMenuSounds* sounds = Sounds()) sounds->PlayEnergyRefillSound();
    }
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) co_return;
    const int e = wallet->GetEnergyCount();
    // At least 1, so a maximum of zero cannot cause a division by zero.
    const int m = std::max(1, wallet->GetMaxEnergyCount());
    // With 40 of 100 left after a spend of 10, the amount is -10 and the bar runs from 0.5 to 0.4.
    // The clamp keeps a count above the maximum at a full bar.
    const float from = stage::Mathf::Clamp01(float(e - amountOfEnergy) / float(m));
    const float to = stage::Mathf::Clamp01(float(e) / float(m));
    const stage::Ref<stage::UiImage> bar = energyProgress;
    if (stage::UiImage* b = bar.Get()) b->SetFillAmount(from);
    // The bar is resolved again on each pass because it can be destroyed while the routine waits
    // for the next frame.
    for (float elapsed = 0; elapsed < ENERGY_BAR_SECONDS; elapsed += stage::Time::DeltaTime()) {
        if (stage::UiImage* b = bar.Get()) b->SetFillAmount(stage::Mathf::Lerp(from, to, elapsed / ENERGY_BAR_SECONDS));
        co_await stage::NextFrame();
    }
    // The loop ends before it draws the last point, so the exact end value is set here.
    if (stage::UiImage* b = bar.Get()) b->SetFillAmount(to);
    // The number changes after the bar has arrived, using the values read before it moved.
    if (stage::Text* t = energyCountText.Get()) {
        t->SetText(EnergyReadout(e, m));
    }
    co_await stage::Wait(0.5);
    if (stage::SkeletonGraphic* panel = energyPanelAnim.Get()) panel->GetObject()->SetActive(false);
}

// Stopping the movement first keeps a swipe's leftover glide from carrying on once the list is
// enabled again.
void PackagesScreen::SetScrolling(const stage::Ref<stage::ScrollRect>& scroll, bool enabled) {
    if (stage::ScrollRect* s = scroll.Get()) {
        if (!enabled) s->StopMovement();
        s->SetEnabled(enabled);
    }
}

// Takes effect at the end of the frame, not on return. Code that needs a list to stop at once
// calls SetScrolling itself.
void PackagesScreen::EnableAllButtonsClicks(bool enabled) {
    if (!GetObject()->IsActiveInHierarchy()) return;
    StartRoutine(ButtonsClicks(enabled));
}

stage::Routine PackagesScreen::ButtonsClicks(bool enabled) {
    co_await stage::EndOfFrame();
    SetScrolling(scrollPart1, enabled);
    SetScrolling(scrollCases, enabled);
    SetScrolling(scrollPart2, enabled);
    // The book and meta-game buttons are not part of this switch.
    for (const stage::Ref<stage::Button>* button : {&marketButton, &energyPanelButton, &coinsPanelButton}) {
        if (stage::Button* b = button->Get()) b->SetInteractable(enabled);
    }
}

// False when the list is missing and also when one of its parents is hidden. It decides which book
// opens, where the tutorial hand points and whether a case unlock may play.
bool PackagesScreen::Part1ListShown() const {
    const stage::ScrollRect* scroll = scrollPart1.Get();
    return scroll && scroll->GetObject()->IsActiveInHierarchy();
}

// Chapter 3, episode 2 gives "3_2"; without a scene flow the name is "0_0".
std::string PackagesScreen::TutorialEpisodeName() const {
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    return stage::NumberFormat::ToDecimal(flow ? flow->GetChapterNumber() : 0) + "_" +
           stage::NumberFormat::ToDecimal(flow ? flow->GetEpisodeNumber() : 0);
}

// Has three outcomes: enough energy starts the flight to the episode, too little opens the market,
// and too little before the tutorial was shown starts the tutorial.
void PackagesScreen::StartPlayAnimation(const PackageInfo* packageInfo, int chapterNumber, stage::Object* playButton) {
    // Ignores presses while the tutorial runs or after a press has been accepted.
    if (refillTutorialAnimStarted || isPlayButtonClicked) return;
    PackagesController* packages = PackagesController::Instance.Get();
    std::shared_ptr<PackageInfo> package;
    // The controller's shared pointer, looked up by type, is what the routine keeps, so the
    // caller's raw pointer need not outlive this call.
    if (packages && packageInfo) {
        package = packages->GetPackageInfoForType(packageInfo->GetPackageType());
        packages->SetPackageInfo(package);
    }
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) {
        stage::Log::Write("MENU", "no wallet; no episode can be started");
        return;
    }
    // Exactly the cost is enough, which leaves the wallet at zero.
    if (wallet->GetEnergyCount() >= EPISODE_ENERGY_COST) {
        // Set before the routine starts, so a second press during the flight is turned away above
        // and the energy is not spent twice.
        isPlayButtonClicked = true;
        SetShown(Trail, true);
        SetScrolling(scrollPart1, false);
        SetScrolling(scrollCases, false);
        StartRoutine(SparkFlight(package, chapterNumber, stage::Ref<stage::Object>(playButton)));
        // Paid at the press, not when the spark lands. The wallet must change before the bar is
        // animated, since EnergyProgress counts back from the current amount.
        wallet->UseEnergy(EPISODE_ENERGY_COST);
        AnimateEnergyProgress(-EPISODE_ENERGY_COST);
        return;
    }
    // The fallback in RefillTutorialMarketPressed sets this to 1 along with the free refill; from
    // then on a short wallet leads straight to the market.
    if (GamePreferences::Get(PrefKeys::REFILL_TUTORIAL_SHOWS) != 0) {
        OpenMarketInEnergyTab();
        const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
        EventsLogger::LogEvent("not_enogh_energy", "episode_name",
                               EventsLogger::EpisodeName(chapterNumber, flow ? flow->GetEpisodeNumber() : 0));
        PlayersTrail::Append(PlayersTrail::NOT_ENOUGH_ENERGY);
        return;
    }
    if (packageInfo && packageInfo->GetPackageType() == PackageType::CHRISTMAS) SetShown(_christmasDialog, false);
    // Locks the lists and panel buttons for the length of the tutorial; RefillTutorialFinished
    // unlocks them.
    EnableAllButtonsClicks(false);
    // The order is fixed: step_index 0, 1 and 2 pick these texts in turn.
    StartRefillTutorial({LoadTutorialText("refill_tutorial_0"), LoadTutorialText("refill_tutorial_1"),
                         LoadTutorialText("refill_tutorial_2")});
}

// The arguments are taken by value because the coroutine runs on after its caller has returned.
// The shared pointer keeps the package alive, while the button is held by a reference that can be
// tested.
stage::Routine PackagesScreen::SparkFlight(std::shared_ptr<const PackageInfo> package, int chapterNumber,
                                           stage::Ref<stage::Object> playButton) {
    if (IMenuSounds* sounds = Sounds()) sounds->PlayButtonSound();
    stage::Vec3 target{1, 1, 1};
    // A chapter number of -1 or a missing button leaves the target at (1, 1, 1).
    if (chapterNumber != -1 && playButton) target = playButton->GetTransform().GetPosition();
    const stage::Ref<stage::Object> trail = Trail;
    // Starts from the energy counter, else from where the trail stands, else from the target
    // itself, in which case there is no movement.
    const stage::Vec3 start = EnergyStartPoint ? EnergyStartPoint->GetTransform().GetPosition()
                                               : (trail ? trail->GetTransform().GetPosition() : target);
    for (float elapsed = 0; elapsed < SPARK_FLIGHT_SECONDS; elapsed += stage::Time::DeltaTime()) {
        if (stage::Object* t = trail.Get()) t->GetTransform().SetPosition(stage::Mathf::Lerp(start, target, elapsed / SPARK_FLIGHT_SECONDS));
        co_await stage::NextFrame();
    }
    // Puts the spark exactly on the target, which the last pass of the loop falls short of.
    if (stage::Object* t = trail.Get()) t->GetTransform().SetPosition(target);
    co_await stage::NextFrame();
    co_await stage::Wait(SPARK_HOLD_SECONDS);
    SetShown(Trail, false);
    const stage::Ref<stage::Object> label = EnergySpentText;
    // The label appears where the trail ended, or at the target when the scene has no trail.
    const stage::Vec3 landed = trail ? trail->GetTransform().GetPosition() : target;
    if (stage::Object* l = label.Get()) {
        l->GetTransform().SetPosition(landed);
        l->SetActive(true);
    }
    for (float elapsed = 0; elapsed < SPENT_LABEL_SECONDS; elapsed += stage::Time::DeltaTime()) {
        const float t = elapsed / SPENT_LABEL_SECONDS;
        if (stage::Object* l = label.Get()) {
            // Rises in step with t while growing from half to full size: at t = 0.5 it has covered
            // half the rise and has a scale of 0.75.
            l->GetTransform().SetPosition({landed.x, landed.y + SPENT_LABEL_RISE * t * 100, landed.z});
            l->GetTransform().SetLocalScale(stage::Mathf::Lerp(0.5f, 1.f, t));
        }
        co_await stage::NextFrame();
    }
    SetShown(EnergySpentText, false);
    // The chapter is handed over last, so the flight and the label play out in full before the
    // flow takes over.
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        flow->SetCurrChapterNumber(package.get(), chapterNumber);
    } else {
        stage::Log::Write("MENU", "no scene flow; the episode is not loaded");
    }
}

// Without a dialog manager or a market the call logs and returns, so callers need no check of
// their own.
void PackagesScreen::OpenMarketInEnergyTab() {
    DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>();
    if (!dialogs) {
        stage::Log::Write("MARKET", "no dialog manager in the scene; the market is not opened");
        return;
    }
    if (!dialogs->HasMarketDialog()) {
        stage::Log::Write("MARKET", "the scene has no market; its energy page is not shown");
        return;
    }
    dialogs->ShowMarketDialog(true, false);
    // The dialog is shown first and searched for afterwards; if the search finds nothing, its page
    // is not changed.
    if (MarketDialog* market = stage::World::FindObjectOfType<MarketDialog>()) market->OpenDialogInEnergyTab();
}

void PackagesScreen::OnMarketClicked() {
    // During the tutorial the market is opened by RefillTutorialMarketPressed, so a press on the
    // ordinary button is ignored.
    if (refillTutorialAnimStarted) return;
    OpenMarketInEnergyTab();
}

void PackagesScreen::OnBookClicked() {
    // The clue books come with their own screen; until then the press says why nothing opens.
    stage::Object* book = Part1ListShown() ? _part1Book.Get() : _part2Book.Get();
    if (!book) {
        stage::Log::Write("BOOK", "the scene has no clue book yet; the press opens nothing");
        return;
    }
    book->SetActive(true);
    // Opening a book clears the sign that ChapterUnlocked puts up.
    SetShown(bookNewItemSign, false);
}

void PackagesScreen::ShowTutorialText(size_t index) {
    // An index past the last text shows an empty bubble. A negative step would turn into a huge
    // size_t and end the same way.
    if (stage::Text* t = tutorialText.Get()) t->SetText(index < _tutorialTexts.size() ? _tutorialTexts[index] : "");
}

void PackagesScreen::StartRefillTutorial(const std::vector<std::string>& texts) {
    _tutorialTexts = texts;
    // From here until RefillTutorialFinished, play presses and the market button do nothing.
    refillTutorialAnimStarted = true;
    ShowTutorialText(size_t(step_index));
    SetShown(TutorialDialog, true);
    SetShown(blackBg, true);
    SetShown(energyHole, true);
    if (stage::Object* bubble = TutorialDialog.Get()) {
        if (stage::Button* b = bubble->GetComponent<stage::Button>()) {
            // The listener holds a reference instead of a bare this, so a press that arrives after
            // the screen is gone finds null and does nothing.
            const stage::Ref<PackagesScreen> self(this);
            // One-shot, so tapping the bubble twice advances the tutorial by one step only.
            _bubbleListener = b->AddOneShotListener([self] {
                if (PackagesScreen* screen = self.Get()) screen->RefillTutorialMarketStep();
            });
        }
    }
    EventsLogger::LogEvent("energy_refill_tut_1", "episode_name", TutorialEpisodeName());
}

// Second step, reached by pressing the bubble: the cut-out moves from the energy panel to the
// market and the hand appears.
void PackagesScreen::RefillTutorialMarketStep() {
    step_index += 1;
    ShowTutorialText(size_t(step_index));
    SetShown(energyHole, false);
    SetShown(marketHole, true);
    if (stage::Object* hand = marketHand.Get()) {
        stage::Object* marker = Part1ListShown() ? posWithBookForHand.Get() : posWithoutBookForHand.Get();
        // Without a marker the hand is still shown, at the place where it already stands.
        if (marker) hand->GetTransform().SetPosition(marker->GetTransform().GetPosition());
        hand->SetActive(true);
    }
    if (stage::Object* hole = marketHole.Get()) {
        if (stage::Button* b = hole->GetComponent<stage::Button>()) {
            // The hole's own button takes this press, because the market button was switched off
            // when the tutorial began.
            b->SetInteractable(true);
            const stage::Ref<PackagesScreen> self(this);
            _marketHoleListener = b->AddOneShotListener([self] {
                if (PackagesScreen* screen = self.Get()) screen->RefillTutorialMarketPressed();
            });
        }
    }
    EventsLogger::LogEvent("energy_refill_tut_2", "episode_name", TutorialEpisodeName());
}

// Third step, reached by pressing the market hole. A market in the scene takes over from here;
// otherwise the refill is granted on the spot.
void PackagesScreen::RefillTutorialMarketPressed() {
    step_index += 1;
    ShowTutorialText(size_t(step_index));
    SetShown(marketHole, false);
    SetShown(marketHand, false);
    SetShown(refillHole, true);
    // Called directly, since OnMarketClicked refuses while the tutorial flag is set.
    OpenMarketInEnergyTab();
    // The market gives the free refill and then ends the tutorial (RefillTutorialFinished).
    if (MarketDialog* market = stage::World::FindObjectOfType<MarketDialog>()) {
        market->SetRefillTutorialState();
        return;
    }
    // A scene without a market still lets the player out of the tutorial with the refill it promised.
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) {
        stage::Log::Write("MENU", "no wallet; the free refill is not granted");
        return;
    }
    stage::Log::Write("MARKET", "no market in the scene; the free refill goes straight to the wallet");
    {
        // The braces close the batch before RefillTutorialFinished runs, with the refill and the
        // shown mark both set inside it.
        stage::PreferenceStore::Batch refill(GamePreferences::Store());
        // Asks for a whole bar's worth, not just the part that is missing.
        wallet->AddEnergy(wallet->GetMaxEnergyCount(), true, true);
        GamePreferences::Set(PrefKeys::REFILL_TUTORIAL_SHOWS, 1);
    }
    RefillTutorialFinished();
}

// Clears the flag and the overlays, then gives back the buttons and scrolling that
// StartPlayAnimation locked.
void PackagesScreen::RefillTutorialFinished() {
    refillTutorialAnimStarted = false;
    SetShown(TutorialDialog, false);
    SetShown(blackBg, false);
    SetShown(refillHole, false);
    EventsLogger::LogEvent("energy_refill_tut_3", "episode_name", TutorialEpisodeName());
    EnableAllButtonsClicks(true);
}

// Acts on a return from a completed episode: it shows the first play hint if due, then offers the
// episode's menu conversation. Any other visit returns at the first check.
void PackagesScreen::LoadConversations() {
    LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    if (!flow || !flow->IsEpisodeCompleted()) return;
    // Used up before anything else can return, so the same completed episode is not handled twice.
    flow->ResetEpisodeCompletedValue();
    const int chapter = flow->GetChapterNumber();
    const int episode = flow->GetEpisodeNumber();
    const PackageInfo* package = PackagesController::Current();
    if (!package) return;

    // Matches a single case, episode 1 of chapter 0 in part one, where the bubble shows the hint
    // about the play button.
    if (package->GetPackageType() == PackageType::PART_1 && chapter == 0 && episode == 1) {
        const std::string text = LoadTutorialText("play_btn_tutorial_1");
        if (stage::Text* t = tutorialText.Get()) t->SetText(text);
        SetShown(TutorialDialog, true);
        // Stops the list at once; the call below reaches it only at the end of the frame.
        SetScrolling(scrollPart1, false);
        EnableAllButtonsClicks(false);
    }

    IConversations* conversations = stage::World::FindObjectOfType<IConversations>();
    if (!conversations) {
        stage::Log::Write("MENU", "no conversation system; the menu conversation is skipped");
        return;
    }
    const stage::Ref<PackagesScreen> self(this);
    // Passed to the conversation system to be run on completion, which may be after this method
    // has returned. It therefore captures the chapter by value and tests that the screen still
    // exists.
    auto completed = [self, chapter] {
        PackagesScreen* screen = self.Get();
        if (!screen) return;
        // After chapter 0 the book and market buttons stay hidden; after any other chapter they
        // are shown, even if they were hidden before the conversation.
        if (chapter != 0) {
            if (stage::Button* b = screen->bookButton.Get()) b->GetObject()->SetActive(true);
            if (stage::Button* b = screen->marketButton.Get()) b->GetObject()->SetActive(true);
        }
        screen->EnableAllButtonsClicks(true);
        const LevelLoaderManager* f = LevelLoaderManager::Instance.Get();
        // The unlock waits for the conversation to end, so the two do not play over each other.
        if (f && f->NeedToUnlockChapter()) screen->UnlockNextChapter(chapter);
    };
    // Hidden only while a conversation is really shown; the system says false when there is none.
    stage::Object* book = bookButton ? bookButton->GetObject() : nullptr;
    stage::Object* market = marketButton ? marketButton->GetObject() : nullptr;
    // Each button's own flag is read before hiding it, so a refused conversation puts back exactly
    // what was there and a button that was already hidden stays hidden.
    const bool bookWasShown = book && book->IsActiveSelf();
    const bool marketWasShown = market && market->IsActiveSelf();
    if (book) book->SetActive(false);
    if (market) market->SetActive(false);
    if (!conversations->ShowMenuConversation(*package, chapter, episode, graphicConversation.Get(), completed)) {
        if (book) book->SetActive(bookWasShown);
        if (market) market->SetActive(marketWasShown);
        return;
    }
    // Reached only when a conversation is shown; the completion callback enables the buttons
    // again.
    EnableAllButtonsClicks(false);
}

// Shows the panel whatever Start decided, then runs the tutorial if the button carries one.
void PackagesScreen::StartMetaGameTutorial() {
    SetShown(_metaGamePanel, true);
    stage::Object* button = _metaGameButton.Get();
    if (MetaGameStartTutorial* tutorial = button ? button->GetComponent<MetaGameStartTutorial>() : nullptr) {
        tutorial->StartTutorial();
    }
}

void PackagesScreen::AnimateChapterGift() {
    if (!_rewardPanel) {
        stage::Log::Write("MENU", "the scene has no chapter gift panel yet; the gift waits");
        return;
    }
    SetShown(_rewardPanel, true);
}

// The sign stays up until OnBookClicked opens a book.
void PackagesScreen::ChapterUnlocked() { SetShown(bookNewItemSign, true); }

// Plays a pending unlock on a card in the cases list. The index is a position counted from zero,
// so the completed chapter number 1 addresses the second card.
void PackagesScreen::UnlockNextChapter(int index) {
    // Returns before the clean-up at the end, so with part one's list on screen a pending unlock
    // is left as it is.
    if (Part1ListShown()) return;
    const stage::ScrollRect* cases = scrollCases.Get();
    // The argument true includes hidden children, so the generator is found even while its page is
    // not shown.
    PackagesScreenChaptersGenerator* generator =
        cases ? cases->GetObject()->GetComponentInChildren<PackagesScreenChaptersGenerator>(true) : nullptr;
    const std::vector<stage::Ref<stage::Object>> items =
        generator ? generator->GetListOfChapters() : std::vector<stage::Ref<stage::Object>>{};
    // A missing generator gives an empty list, which fails this test for every index and falls
    // through to the clean-up.
    if (index >= 0 && index < int(items.size())) {
        stage::Object* item = items[size_t(index)].Get();
        // A card that can play the unlock takes over from here, and the pending flag is not
        // touched in this method.
        if (CaseItemState* caseItem = item ? item->GetComponent<CaseItemState>() : nullptr) {
            caseItem->LastChapterCompleteAnimationCompleted();
            return;
        }
    }
    // No case card can play this unlock: the pending unlock ends here rather than for ever.
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        if (flow->NeedToUnlockChapter()) {
            stage::Log::Write("MENU", "no case card at " + std::to_string(index) + " to unlock; the unlock is cleared");
            flow->ChapterUnlocked();
        }
    }
}

// Rewrites the texts already on screen, group by group: book pages, chapter cards, fixed labels
// and the word on a full energy bar.
void PackagesScreen::LanguageChanged() {
    // A book that is absent or has no page generator is passed over.
    for (stage::Object* book : {_part1Book.Get(), _part2Book.Get()}) {
        if (BookPagesGenerator* pages = book ? book->GetComponent<BookPagesGenerator>() : nullptr) pages->UpdateLanguage();
    }
    // Hidden lists are renamed too, so reopening one shows the new language. Case cards keep theirs.
    for (const stage::Ref<stage::ScrollRect>* scroll : {&scrollPart1, &scrollPart2}) {
        stage::ScrollRect* s = scroll->Get();
        if (!s) continue;
        for (ChapterItemState* item : s->GetObject()->GetComponentsInChildren<ChapterItemState>(true)) item->UpdateLanguage();
    }
    // Each component loads the texts again for itself, so the new language must be in place before
    // this method is called.
    for (PackagesLabels* labels : stage::World::FindObjectsOfType<PackagesLabels>()) labels->Refresh();
    // A full bar's word is written by the recharge; it writes it again in the new language.
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    EnergyAutoRecharge* recharge = EnergyAutoRecharge::Instance.Get();
    if (wallet && recharge && wallet->GetEnergyCount() >= wallet->GetMaxEnergyCount()) recharge->SetMaxEnergy();
}

void PackagesScreen::OnMetaIconClicked() {
    // The event is logged only when there is a flow to open the screen, and before the scene is
    // left.
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        EventsLogger::LogEvent("meta_game_opened");
        flow->LoadMetaGameScreen();
    }
}

// Null when the scene sets no conversation graphic, so the caller has to test it.
stage::Object* PackagesScreen::GetMainMenuGraphicConversation() const { return graphicConversation.Get(); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PackagesScreen, "PackagesScreen")
