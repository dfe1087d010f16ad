/*
 * Shows and hides a scene's dialogs and keeps the rest of the scene in step with them. Showing a
 * counted dialog goes through Open, which calls OnEnableDialog once per dialog, and then Entrance,
 * which starts separate routines for background, body and backdrop; hiding goes through Close,
 * which calls OnDisableDialog. Those two must be called in pairs, since they share the count, the
 * timer flag and the stack of hidden controls. The skip-minigame dialog uses the entrance without
 * the counting. The rate and follow actions stand apart from all this and share only the leftApp
 * flag between themselves and the pause callback.
 */
#include "game/menus/DialogsController.h"

#include <algorithm>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/ClueInfo.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/Episode.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/IDialogSounds.h"
#include "game/analytics/EventsLogger.h"
#include "game/localization/LanguagesController.h"
#include "game/menus/IEpisodeTimer.h"
#include "game/menus/IEpisodeWordsPanel.h"
#include "game/menus/IMarketHeader.h"

namespace hog {

namespace {

// The scene is searched at each call and nothing is kept, so callers check for null: a scene may
// have no timer, episode or sound object.
template <class T>
T* Find() {
    return stage::World::FindObjectOfType<T>();
}

stage::Object* BodyOf(stage::Object* dialog) { return dialog ? dialog->GetChild(0) : nullptr; }

void SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

void SetImageAlpha(stage::UiImage* image, float alpha) {
    if (image) image->SetAlpha(alpha);
}

}  // namespace

void DialogsController::Describe(stage::Schema<DialogsController>& s) {
    s.Field("blurImage", &DialogsController::blurImage);
    s.Field("levelCompleteDialog", &DialogsController::levelCompleteDialog);
    s.Field("levelFailedDialog", &DialogsController::levelFailedDialog);
    s.Field("settingsDialog", &DialogsController::settingsDialog);
    s.Field("buyHintsDialog", &DialogsController::buyHintsDialog);
    s.Field("marketDialog", &DialogsController::marketDialog);
    s.Field("rateDialog", &DialogsController::rateDialog);
    s.Field("_followUsDialog", &DialogsController::_followUsDialog);
    s.Field("skipMinigameDialog", &DialogsController::skipMinigameDialog);
    s.Field("clueFoundedDialog", &DialogsController::clueFoundedDialog);
    s.Field("pauseStateDialog", &DialogsController::pauseStateDialog);
    s.Field("disabledSkipMinigameButton", &DialogsController::disabledSkipMinigameButton);
    s.Field("activeSkipMinigameButton", &DialogsController::activeSkipMinigameButton);
    s.Field("clueImage", &DialogsController::clueImage);
    s.Field("clueDescriptionText", &DialogsController::clueDescriptionText);
    s.Field("NeedToGoneWhenAnyDialogIsShows", &DialogsController::NeedToGoneWhenAnyDialogIsShows);
    s.State("OpenedDialogsCount", &DialogsController::OpenedDialogsCount);
    s.State("leftApp", &DialogsController::leftApp);
    s.State("_wordsPanelVisibility", &DialogsController::_wordsPanelVisibility);
    s.Method("ShowBuyHintsDialog", &DialogsController::ShowBuyHintsDialogBound);
    s.Method("ShowSettingsDialog", &DialogsController::ShowSettingsDialogBound);
    s.Method("ShowRateDialog", &DialogsController::ShowRateDialogBound);
    s.Method("ShowFollowUsDialog", &DialogsController::ShowFollowUsDialogBound);
    s.Method("ShowPauseStateDialog", &DialogsController::ShowPauseStateDialogBound);
    s.Method("ShowLevelCompletedDialog", &DialogsController::ShowLevelCompletedDialogBound);
    s.Method("ShowLevelFailedDialog", &DialogsController::ShowLevelFailedDialogBound);
    s.Method("ShowMarketDialogFromPackagesScreen", &DialogsController::ShowMarketDialogFromPackagesScreenBound);
    s.Method("ShowMarketDialogFromGameplay", &DialogsController::ShowMarketDialogFromGameplayBound);
    s.Method("ShowSkipMinigameDialog", &DialogsController::ShowSkipMinigameDialogBound);
    s.Method("HideClueFoundedDialog", &DialogsController::HideClueFoundedDialog);
    s.Method("RateApp", &DialogsController::RateApp);
    s.Method("FollowUs", &DialogsController::FollowUs);
    s.Method("OnEnableDialog", &DialogsController::OnEnableDialog);
    s.Method("OnDisableDialog", &DialogsController::OnDisableDialog);
}

// --- Bookkeeping

void DialogsController::OnEnableDialog() {
    IEpisodeTimer* timer = Find<IEpisodeTimer>();
    // Only the first opening learns whether the timer ran; later ones find it held already.
    if (OpenedDialogsCount == 0) _timerWasRunning = timer && timer->GetTimerRunningState();
    // Pausing at every opening also stops a timer that something else set going while a dialog was
    // up.
    if (timer) timer->PauseTimer();
    ++OpenedDialogsCount;
    std::vector<stage::Ref<stage::Object>> hidden;
    for (const stage::Ref<stage::Object>& ref : NeedToGoneWhenAnyDialogIsShows) {
        stage::Object* object = ref.Get();
        // Controls already hidden are left out of the list, so closing does not bring up one that
        // was off before the dialog.
        if (!object || !object->IsActiveInHierarchy()) continue;
        hidden.push_back(ref);
        object->SetActive(false);
    }
    // A list is pushed even when it is empty: each counted closing pops one, and a skipped push
    // would make it take the list of an earlier opening.
    objectsNeedToResetToStartState.push_back(std::move(hidden));
    // The episode is told of every opening, not just the first.
    if (Episode* episode = Find<Episode>()) episode->OnEnableDialog();
}

void DialogsController::OnDisableDialog() {
    // An extra closing stops here; otherwise the count would fall below zero and the next opening
    // would not be seen as the first.
    if (OpenedDialogsCount <= 0) {
        stage::Log::Write("DIALOGS", "a dialog closed with none open; nothing to undo");
        return;
    }
    --OpenedDialogsCount;
    // With two dialogs open the count goes from 2 to 1 to 0, and the timer may continue only at
    // the last step.
    if (OpenedDialogsCount == 0) {
        // A timer held by someone else (a minigame, a conversation) stays held.
        IEpisodeTimer* timer = Find<IEpisodeTimer>();
        if (timer && _timerWasRunning) timer->ContinueTimer();
        _timerWasRunning = false;
    }
    if (!objectsNeedToResetToStartState.empty()) {
        // The latest list is used whichever dialog closes. With A opened before B, closing A first
        // takes B's list, which is empty unless a control came back in between, and A's controls
        // return when B closes.
        for (const stage::Ref<stage::Object>& ref : objectsNeedToResetToStartState.back()) {
            if (stage::Object* object = ref.Get()) object->SetActive(true);
        }
        objectsNeedToResetToStartState.pop_back();
    }
    if (Episode* episode = Find<Episode>()) episode->OnDisableDialog();
}

bool DialogsController::Open(stage::Object* dialog) {
    const stage::Ref<stage::Object> ref(dialog);
    // A dialog shown twice is counted once, so every opening has its closing.
    if (std::find(_openDialogs.begin(), _openDialogs.end(), ref) != _openDialogs.end()) return false;
    _openDialogs.erase(std::remove_if(_openDialogs.begin(), _openDialogs.end(), [](const auto& r) { return !r; }),
                       _openDialogs.end());
    _openDialogs.push_back(ref);
    OnEnableDialog();
    return true;
}

// The backdrop and the dialog are switched off even when Close finds the dialog uncounted and does
// nothing. The dialog must not be null.
void DialogsController::CloseAndHide(stage::Object* dialog) {
    Close(dialog);
    SetBlurImageVisible(false);
    dialog->SetActive(false);
}

void DialogsController::Close(stage::Object* dialog) {
    const stage::Ref<stage::Object> ref(dialog);
    const auto found = std::find(_openDialogs.begin(), _openDialogs.end(), ref);
    // A dialog not listed as open leaves the count alone, so hiding one twice lowers it only once.
    if (found == _openDialogs.end()) return;
    _openDialogs.erase(found);
    OnDisableDialog();
}

// --- Show operations

void DialogsController::ShowMarketDialog(bool visible, bool fromGameplay) {
    stage::Object* dialog = marketDialog.Get();
    if (!dialog) return;
    if (visible) {
        // A repeated request ends here, before the entrance would restart and the header be told
        // again.
        if (!Open(dialog)) return;
        Entrance(dialog);
        if (IMarketHeader* header = dialog->GetComponentInChildren<IMarketHeader>(true)) {
            fromGameplay ? header->MarketOpenedFromGameplay() : header->MarketOpenedFromPackages();
        }
        return;
    }
    CloseAndHide(dialog);
}

void DialogsController::ShowBuyHintsDialog(bool visible) {
    stage::Object* dialog = buyHintsDialog.Get();
    if (!dialog) return;
    if (visible) {
        // The dialog object may be active without being counted, so both are checked before it is
        // opened.
        if (dialog->IsActiveSelf() || !Open(dialog)) return;
        Entrance(dialog);
        return;
    }
    CloseAndHide(dialog);
}

void DialogsController::ShowSettingsDialog(bool visible) {
    stage::Object* dialog = settingsDialog.Get();
    if (!dialog) return;
    if (visible) {
        if (Open(dialog)) Entrance(dialog);
        return;
    }
    Close(dialog);
    dialog->SetActive(false);
}

void DialogsController::ShowRateDialog(bool visible) { ShowInvitationDialog(rateDialog.Get(), visible); }

void DialogsController::ShowFollowUsDialog(bool visible) { ShowInvitationDialog(_followUsDialog.Get(), visible); }

void DialogsController::ShowInvitationDialog(stage::Object* dialog, bool visible) {
    if (!dialog) return;
    if (visible) {
        if (Open(dialog)) Entrance(dialog);
        return;
    }
    // Shown over the packages screen, which has no episode picture behind the backdrop.
    if (stage::UiImage* blur = blurImage.Get()) blur->GetObject()->SetActive(false);
    Close(dialog);
    dialog->SetActive(false);
}

void DialogsController::ShowLevelCompletedDialog(bool visible) {
    stage::Object* dialog = levelCompleteDialog.Get();
    if (!dialog) return;
    if (visible) {
        if (Open(dialog)) Entrance(dialog);
        return;
    }
    // The victory dialog stays up until the scene changes.
    Close(dialog);
}

void DialogsController::ShowLevelFailedDialog(bool visible) {
    stage::Object* dialog = levelFailedDialog.Get();
    if (!dialog) return;
    if (visible) {
        if (!Open(dialog)) return;
        // The sound comes after Open, so a second request for a dialog already open does not play
        // it again.
        if (IDialogSounds* sounds = Find<IDialogSounds>()) sounds->PlayTimeUpSound();
        Entrance(dialog);
        return;
    }
    CloseAndHide(dialog);
}

// A false `visible` does nothing here; closing goes through HideClueFoundedDialog. The dialog is
// filled before its entrance starts, so an earlier clue is not seen while it fades in.
void DialogsController::ShowClueFoundedDialog(bool visible, const std::string& foundedWord, int chapterNumber) {
    stage::Object* dialog = clueFoundedDialog.Get();
    if (!visible || !dialog) return;
    if (!Open(dialog)) return;
    FillClueDialog(foundedWord, chapterNumber);
    if (IDialogSounds* sounds = Find<IDialogSounds>()) sounds->PlayClueFoundSound();
    Entrance(dialog);
}

void DialogsController::HideClueFoundedDialog() {
    stage::Object* dialog = clueFoundedDialog.Get();
    if (!dialog) return;
    CloseAndHide(dialog);
}

bool DialogsController::IsClueFoundedDialogShown() const {
    const stage::Object* dialog = clueFoundedDialog.Get();
    return dialog && dialog->IsActiveInHierarchy();
}

void DialogsController::ShowPauseStateDialog(bool visible) {
    stage::Object* dialog = pauseStateDialog.Get();
    if (!dialog) return;
    IEpisodeWordsPanel* panel = Find<IEpisodeWordsPanel>();
    if (visible) {
        if (dialog->IsActiveSelf() || !Open(dialog)) return;
        // The panel's state is remembered so that closing brings it back only if this dialog hid
        // it. The flag can be true here only when a panel was found, which is why the next line
        // needs no null check.
        _wordsPanelVisibility = panel && panel->IsWordPanelVisible();
        if (_wordsPanelVisibility) panel->HideBottomWordsPanel(true);
        Entrance(dialog);
        return;
    }
    Close(dialog);
    if (_wordsPanelVisibility && panel) panel->HideBottomWordsPanel(false);
    _wordsPanelVisibility = false;
    SetBlurImageVisible(false);
    dialog->SetActive(false);
}

void DialogsController::ShowSkipMinigameButton(bool visibility) {
    SetShown(skipMinigameDialog, true);
    SetShown(disabledSkipMinigameButton, visibility);
    SetShown(activeSkipMinigameButton, false);
}

// Hiding keeps the dialog object itself active and turns off only its background image, its body
// and the body's input.
void DialogsController::ShowSkipMinigameDialog(bool visible) {
    stage::Object* dialog = skipMinigameDialog.Get();
    if (!dialog) return;
    stage::UiImage* background = dialog->GetComponent<stage::UiImage>();
    stage::Object* body = BodyOf(dialog);
    stage::CanvasGroup* group = body ? body->GetComponent<stage::CanvasGroup>() : nullptr;
    if (background) background->SetEnabled(visible);
    if (group) {
        group->SetInteractable(visible);
        group->SetBlocksRaycasts(visible);
    }
    if (visible) {
        Entrance(dialog);
        return;
    }
    SetBlurImageVisible(false);
    if (group) group->SetAlpha(0);
    if (body) body->SetActive(false);
}

// The backdrop has two pictures, the episode's own, where there is one, and blurImage; they are
// switched together.
void DialogsController::SetBlurImageVisible(bool visible) {
    if (Episode* episode = Find<Episode>()) {
        if (stage::Object* blurred = episode->GetBlurImageOfChapter()) blurred->SetActive(visible);
    }
    if (stage::UiImage* blur = blurImage.Get()) blur->GetObject()->SetActive(visible);
}

bool DialogsController::IsGamePaused() const {
    // The scene is asked rather than the count, so a pause dialog under an inactive parent does
    // not count as paused.
    const stage::Object* dialog = pauseStateDialog.Get();
    return dialog && dialog->IsActiveInHierarchy();
}

// --- Rate and follow

void DialogsController::RateApp() {
    stage::Platform::OpenUrl(stage::Settings::GetString("storePageAddress"));
    EventsLogger::LogEvent("rate_button_clicked");
}

void DialogsController::FollowUs() {
    EventsLogger::LogEvent("follow_us_button_clicked");
    // Only a pause or return after this press tells that the social app took over.
    leftApp = false;
    stage::Platform::OpenUrl(stage::Settings::GetString("socialAppLink"));
    const std::string webAddress = stage::Settings::GetString("socialWebAddress");
    if (IsActiveAndEnabled()) {
        StartRoutine(OpenSocialPage(webAddress));
    } else {
        // With no routine to wait in, the web page is opened at once.
        stage::Platform::OpenUrl(webAddress);
    }
}

stage::Routine DialogsController::OpenSocialPage(std::string webAddress) {
    // The wait decides between app and web page: a pause or return noted within this second means
    // the app link worked, otherwise the web page opens. The address is passed by value, so the
    // routine owns its copy while it waits.
    co_await stage::Wait(FOLLOW_FALLBACK_SECONDS);
    if (leftApp) {
        leftApp = false;
    } else {
        stage::Platform::OpenUrl(webAddress);
    }
}

// Set on pause and return alike, as the argument is ignored. It matters only while OpenSocialPage
// waits, since FollowUs clears it first.
void DialogsController::OnApplicationPause(bool) { leftApp = true; }

// --- Clue dialog

void DialogsController::FillClueDialog(const std::string& foundedWord, int chapterNumber) {
    const PackageInfo* package = PackagesController::Current();
    if (!package) {
        stage::Log::Write("DIALOGS", "no current package; the clue dialog is left as it is");
        return;
    }
    // The text comes from the localized data and the picture from the master data, so each is
    // loaded and checked on its own.
    const auto localized =
        stage::Resources::Load<ClueInfo>(ContentPaths::ClueInfo(*package, chapterNumber, foundedWord));
    const auto master = stage::Resources::Load<ClueInfo>(ContentPaths::ClueInfoMaster(*package, chapterNumber, foundedWord));
    if (stage::Text* description = clueDescriptionText.Get()) {
        if (const LanguagesController* languages = LanguagesController::Instance.Get()) description->SetFont(languages->GetWordsFont());
        // Missing localized data gives an empty text, and missing master data a null sprite below,
        // so nothing of an earlier clue remains.
        description->SetText(localized ? localized->GetClueDescription() : std::string());
    }
    if (stage::UiImage* image = clueImage.Get()) image->SetSprite(master ? master->GetClueSprite().Get() : nullptr);
    if (!localized || !master) {
        stage::Log::Write("DIALOGS", "clue '" + foundedWord + "' of chapter " + std::to_string(chapterNumber) +
                                         " has no data; the dialog shows what there is");
    }
}

// --- Entrance

DialogsController::EntranceState& DialogsController::EntranceOf(stage::Object* dialog) {
    const stage::Ref<stage::Object> ref(dialog);
    for (EntranceState& state : _entrances) {
        if (state.dialog == ref) return state;
    }
    _entrances.erase(std::remove_if(_entrances.begin(), _entrances.end(), [](const EntranceState& e) { return !e.dialog; }),
                     _entrances.end());
    // The returned reference points into _entrances, and adding or removing another entry can move
    // what it refers to. Use it at once, and do not hold it over a wait or the start of another
    // routine.
    _entrances.push_back(EntranceState{ref, {}, {}, false});
    return _entrances.back();
}

void DialogsController::Entrance(stage::Object* dialog) {
    EntranceState& state = EntranceOf(dialog);
    // A new entrance replaces one still running, and the body slides back to where it rests.
    for (stage::RoutineHandle handle : state.routines) StopRoutine(handle);
    state.routines.clear();
    // There is one backdrop routine for all dialogs, so an entrance of one dialog takes over a
    // fade begun by another.
    if (_blurRoutine) StopRoutine(_blurRoutine);
    // Without routines the dialog, its body and the backdrop are just switched on, with whatever
    // alpha and position they last had.
    if (!IsActiveAndEnabled()) {
        stage::Log::Write("DIALOGS", "dialog manager inactive; '" + dialog->GetName() + "' shown without its entrance");
        dialog->SetActive(true);
        if (stage::Object* body = BodyOf(dialog)) body->SetActive(true);
        SetBlurImageVisible(true);
        return;
    }
    // The routines get a handle instead of the pointer, because the dialog may be destroyed while
    // they wait.
    const stage::Ref<stage::Object> ref(dialog);
    state.routines.push_back(StartRoutine(BackgroundEntrance(ref)));
    // Starting the background may have changed the list of entrances; look the state up again.
    EntranceOf(dialog).routines.push_back(StartRoutine(BodyEntrance(ref)));
    _blurRoutine = StartRoutine(BlurEntrance());
}

// At 1.1 per second the fade to 0.8 takes about 0.73 s. Alpha is counted in a local variable, so
// the loop ends even if the image is missing.
stage::Routine DialogsController::BackgroundEntrance(stage::Ref<stage::Object> dialog) {
    stage::Object* background = dialog.Get();
    if (!background) co_return;
    background->SetActive(true);
    const stage::Ref<stage::UiImage> image(background->GetComponent<stage::UiImage>());
    float alpha = 0;
    SetImageAlpha(image.Get(), alpha);
    while (alpha < BACKGROUND_ALPHA) {
        co_await stage::NextFrame();
        alpha += BACKGROUND_FADE_PER_SECOND * stage::Time::DeltaTime();
        SetImageAlpha(image.Get(), alpha);
    }
    co_await stage::NextFrame();
}

stage::Routine DialogsController::BodyEntrance(stage::Ref<stage::Object> dialog) {
    stage::Object* body = BodyOf(dialog.Get());
    if (!body) co_return;
    const stage::Ref<stage::Object> bodyRef(body);
    const stage::Ref<stage::CanvasGroup> group(body->GetComponent<stage::CanvasGroup>());
    const stage::Ref<stage::RectTransform> rect(body->GetComponent<stage::RectTransform>());
    // Alpha goes to 0 before the body is switched on; otherwise the body could be seen in full
    // during the delay, before its slide begins.
    if (stage::CanvasGroup* g = group.Get()) g->SetAlpha(0);
    body->SetActive(true);
    co_await stage::Wait(BODY_DELAY);
    if (!rect || !dialog) co_return;
    // The state is looked up after the wait and its resting place copied below, because other
    // entrances may change the list while this routine is suspended.
    EntranceState& state = EntranceOf(dialog.Get());
    // The resting place is read only once per dialog; a later entrance may begin while the body is
    // halfway through its slide, and that point must not be taken for it.
    if (!state.hasBodyRest) {
        state.bodyRest = rect->GetAnchoredPosition();
        state.hasBodyRest = true;
    }
    const stage::Vec2 rest = state.bodyRest;
    const stage::Vec2 start{rest.x, BODY_START_Y};
    for (float elapsed = 0; elapsed < SLIDE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        // With a resting y of 0, the body is at -10 when t is 0 and at -7.5 after 0.1 s, where t
        // and alpha are 0.25.
        const float t = elapsed / SLIDE_SECONDS;
        if (stage::RectTransform* r = rect.Get()) r->SetAnchoredPosition({start.x, start.y + (rest.y - start.y) * t});
        if (stage::CanvasGroup* g = group.Get()) g->SetAlpha(t);
        co_await stage::NextFrame();
        if (!bodyRef) co_return;
    }
    // The loop leaves before t reaches 1, so the resting place and full alpha are set exactly
    // here.
    if (stage::RectTransform* r = rect.Get()) r->SetAnchoredPosition(rest);
    if (stage::CanvasGroup* g = group.Get()) g->SetAlpha(1);
    co_await stage::NextFrame();
}

stage::Routine DialogsController::BlurEntrance() {
    // Alpha is cleared before the backdrop is switched on, so blurImage does not flash at its old
    // strength. Only blurImage fades; the episode's picture appears at once.
    SetImageAlpha(blurImage.Get(), 0);
    SetBlurImageVisible(true);
    for (float elapsed = 0; elapsed < SLIDE_SECONDS; elapsed += stage::Time::DeltaTime()) {
        SetImageAlpha(blurImage.Get(), elapsed / SLIDE_SECONDS);
        co_await stage::NextFrame();
    }
    SetImageAlpha(blurImage.Get(), 1);
    co_await stage::NextFrame();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::DialogsController, "DialogsController")
