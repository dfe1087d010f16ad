/*
 * Shows a tutorial bubble over the episode and sets up the game around it to suit the type of
 * lesson. LoadTutorials or ShowTutorialWithId puts a dialog into tutorialInfo, and ShowTutorial
 * reads it to set the text, background, camera, timer and press handlers before Anchor places the
 * panel. Presses on the panel or background arrive in OnPressed, which ends the timer lesson or
 * moves the list lesson to its next step. The tool lesson comes in two parts: ShowTutorial hides
 * the words again, and ShowToolTutorial brings them back with a moving hand until StopHandAnim.
 */
#include "game/tutorials/TutorialDialogsController.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/analytics/EventsLogger.h"
#include "game/economy/CurrenciesController.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/GameController.h"
#include "game/episode/HintsManager.h"
#include "game/episode/Timer.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/ProgressManager.h"
#include "game/tutorials/TutorialManager.h"

namespace hog {

namespace {

void SetShown(const stage::Ref<stage::Object>& ref, bool shown) {
    if (stage::Object* o = ref.Get()) o->SetActive(shown);
}

Timer* EpisodeTimer() { return stage::World::FindObjectOfType<Timer>(); }

// ShowTutorial applies this block to lessons that are not about zooming; for the timer lesson
// OnPressed lifts it again.
void ZoomOutAndBlockCamera() {
    if (CameraMovement* camera = CameraMovement::Instance.Get()) {
        camera->ZoomOutCamera();
        camera->BlockUpdateFuncs(true);
    }
}

void ReleaseCamera() {
    if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->BlockUpdateFuncs(false);
}

void ShowWordsPanel() {
    if (GameController* game = GameController::Instance.Get()) game->HideBottomWordsPanel(false);
}

// Passes null through, so callers can hand over an unresolved reference and test just the result.
stage::Button* ButtonOf(stage::Object* o) { return o ? o->GetComponent<stage::Button>() : nullptr; }

}  // namespace

void TutorialDialogsController::Describe(stage::Schema<TutorialDialogsController>& s) {
    s.Field("TutorialDialog", &TutorialDialogsController::TutorialDialog);
    s.Field("tutorialText", &TutorialDialogsController::tutorialText);
    s.Field("blur", &TutorialDialogsController::blur);
    s.Field("blackBg", &TutorialDialogsController::blackBg);
    s.Field("handImage", &TutorialDialogsController::handImage);
    s.Field("topLeftPosition", &TutorialDialogsController::topLeftPosition);
    s.Field("middleLeftPosition", &TutorialDialogsController::middleLeftPosition);
    s.Field("bottomRightPosition", &TutorialDialogsController::bottomRightPosition);
    s.Field("firstItemFoundPosition", &TutorialDialogsController::firstItemFoundPosition);
    s.Field("zoomInTutorialPosition", &TutorialDialogsController::zoomInTutorialPosition);
    s.State("needToAnimate", &TutorialDialogsController::needToAnimate);
}

void TutorialDialogsController::Awake() {
    SetShown(TutorialDialog, false);
    SetShown(blackBg, false);
    SetShown(handImage, false);
    SetBlurAlpha(0);
}

// Tries the player's language first and the master language second, skipping the second try when
// both are the same. The result is null when neither has the dialog.
std::shared_ptr<TutorialGameplayDialog> TutorialDialogsController::LoadDialog(const std::string& pathAfterLanguage) {
    const std::string language = ProgressManager::GetLanguage();
    auto dialog = stage::Resources::Load<TutorialGameplayDialog>(ContentPaths::LanguageFolder(language) + pathAfterLanguage);
    if (!dialog && language != ContentPaths::MASTER_LANGUAGE) {
        dialog = stage::Resources::Load<TutorialGameplayDialog>(ContentPaths::LanguageFolder(ContentPaths::MASTER_LANGUAGE) +
                                                                pathAfterLanguage);
    }
    return dialog;
}

bool TutorialDialogsController::LoadTutorials() {
    const PackageInfo* package = PackagesController::Current();
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    const GameController* game = GameController::Instance.Get();
    // Without a package the previous tutorialInfo stays in place; a load that fails further down
    // replaces it with null.
    if (!package) return false;
    int chapter = 0;
    int episode = 0;
    // The level loader's numbers win over the game controller's; with neither present both stay 0.
    if (flow) {
        chapter = flow->GetChapterNumber();
        episode = flow->GetEpisodeNumber();
    } else if (game) {
        chapter = game->GetChapterNumber();
        episode = game->GetEpisodeNumber();
    }
    // The path after the language folder, so the English master is found the same way.
    const std::string full = ContentPaths::Tutorial(*package, chapter, episode, ContentPaths::MASTER_LANGUAGE);
    // Cuts the master folder off the front so that LoadDialog can put any language folder there.
    // The full path has to begin with exactly that folder, or the cut falls in the wrong place.
    tutorialInfo = LoadDialog(full.substr(ContentPaths::LanguageFolder(ContentPaths::MASTER_LANGUAGE).size()));
    return tutorialInfo != nullptr;
}

void TutorialDialogsController::ShowTutorial() {
    // The local shared_ptr keeps this dialog alive to the end of the method, even if a call below
    // replaces tutorialInfo.
    const std::shared_ptr<TutorialGameplayDialog> info = tutorialInfo;
    if (!info) return;
    const TutorialTypes type = info->GetType();
    if (type != TutorialTypes::ZOOM_IN && type != TutorialTypes::ZOOM_OUT) ZoomOutAndBlockCamera();
    if (stage::Text* text = tutorialText.Get()) text->SetText(info->GetDialogText());
    SetShown(TutorialDialog, true);
    // The background goes on for all types here; the cases that must not have it turn it off
    // again.
    ShowBlackBackground(true);
    switch (type) {
        case TutorialTypes::LUPE_HINT_TUT: break;
        case TutorialTypes::HOURGLASS_HINT_TUT: {
            // The lesson needs a time hint to use: a count of 0 gets one added, a count of 2 is
            // left alone. The grant comes before UpdateHintsInfo, so the refresh runs with the new
            // hint already in the wallet.
            if (CurrenciesController* wallet = CurrenciesController::Instance.Get(); wallet && wallet->GetTimeHintCount() <= 0) {
                wallet->AddTimeHint(1, true);
                EventsLogger::LogEvent("hint_timer_added_for_tutorial");
            }
            ShowWordsPanel();
            if (Timer* timer = EpisodeTimer()) {
                // FinishHourglassTutorial sets the timer going again.
                timer->PauseTimer();
                timer->StopLowTimeAnimation();
            }
            if (HintsManager* hints = HintsManager::Instance.Get()) {
                hints->UpdateHintsInfo();
                hints->StartHourglassHintTutorial();
            }
            break;
        }
        case TutorialTypes::TIMER_TUT:
            SetBlurAlpha(1);
            AddPressHandlers();
            break;
        case TutorialTypes::TOOL_TUT:
            // The words wait for the tool: the lesson itself starts when it is collected.
            HideDialog();
            if (GameController* game = GameController::Instance.Get()) game->ShowTutorialWhenToolWillCollected();
            break;
        // A press on the bubble or background takes the player on to the next step through
        // OnPressed.
        case TutorialTypes::FIND_ITEMS_FROM_LIST: AddPressHandlers(); break;
        case TutorialTypes::FIND_WORD_FROM_SCENE:
            // With no background and no press handlers, pressing the bubble does not move this
            // lesson on.
            ShowBlackBackground(false);
            RemovePressHandlers();
            break;
        case TutorialTypes::ZOOM_IN:
        case TutorialTypes::ZOOM_OUT:
            ShowBlackBackground(false);
            if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->ZoomInTutorialIsActive(true);
            // These two types skip the block at the top, but an earlier lesson may have left it
            // on, so it is lifted here.
            ReleaseCamera();
            break;
        // Other types are just logged; their text and panel are already showing and are still
        // placed below.
        default: stage::Log::Write("TUTORIAL", "dialog " + info->GetId() + " belongs to another screen"); break;
    }
    Anchor(info->GetPosition());
}

// When the step cannot be loaded, the current dialog and whatever is on screen stay as they are.
void TutorialDialogsController::ShowTutorialWithId(const std::string& id) {
    std::shared_ptr<TutorialGameplayDialog> step = LoadDialog(std::string(GUIDED_STEPS_FOLDER) + id);
    if (!step) {
        stage::Log::Write("TUTORIAL", "no tutorial step " + id);
        return;
    }
    tutorialInfo = std::move(step);
    ShowTutorial();
}

// Camera, timer and hand are left to the caller. tutorialInfo is kept as well, which lets
// ShowToolTutorial read the words after ShowTutorial has hidden them.
void TutorialDialogsController::HideDialog() {
    SetBlurAlpha(0);
    SetShown(TutorialDialog, false);
    ShowBlackBackground(false);
    RemovePressHandlers();
}

bool TutorialDialogsController::IsTutorialShown() const {
    const stage::Object* dialog = TutorialDialog.Get();
    return dialog && dialog->IsActiveInHierarchy();
}

// False while no dialog is loaded. The answer comes from the last loaded dialog, even after its
// bubble has been hidden.
bool TutorialDialogsController::AllowTouches() const { return tutorialInfo && tutorialInfo->GetTouchesAllowed(); }

// Does nothing unless a LUPE_HINT_TUT bubble is on screen, so callers need not check the type
// themselves.
void TutorialDialogsController::HideHintDialog() {
    if (!IsTutorialShown() || !tutorialInfo || tutorialInfo->GetType() != TutorialTypes::LUPE_HINT_TUT) return;
    SetBlurAlpha(0);
    ShowBlackBackground(false);
    SetShown(TutorialDialog, false);
}

void TutorialDialogsController::FinishHourglassTutorial() {
    if (Timer* timer = EpisodeTimer()) timer->ContinueTimer();
    ShowWordsPanel();
    HideDialog();
}

void TutorialDialogsController::ShowToolTutorial(stage::Object* toolPanelObject, stage::Collider2D* targetCollider) {
    // The words are set again from the stored dialog; without one the bubble opens with the text
    // and place it last had.
    if (stage::Text* text = tutorialText.Get(); text && tutorialInfo) text->SetText(tutorialInfo->GetDialogText());
    SetShown(TutorialDialog, true);
    if (tutorialInfo) Anchor(tutorialInfo->GetPosition());
    if (Timer* timer = EpisodeTimer()) {
        timer->PauseTimer();
        timer->StopLowTimeAnimation();
    }
    SetShown(handImage, true);
    // Has to be set before the routine starts, because ToolHand tests it before its first pass.
    needToAnimate = true;
    // Stops an earlier run first, or two routines would move the same hand.
    if (toolHandRoutine) StopRoutine(toolHandRoutine);
    toolHandRoutine = StartRoutine(ToolHand(stage::Ref<stage::Object>(toolPanelObject), stage::Ref<stage::Collider2D>(targetCollider)));
}

stage::Routine TutorialDialogsController::ToolHand(stage::Ref<stage::Object> from, stage::Ref<stage::Collider2D> to) {
    const stage::Ref<stage::Object> hand = handImage;
    while (needToAnimate) {
        co_await stage::Wait(TOOL_HAND_PAUSE_SECONDS);
        // The handles are checked again after the wait, since any of the three objects may have
        // gone meanwhile. Both ends are then read afresh, so each pass follows a tool or target
        // that has moved.
        if (!hand || !from || !to) co_return;
        const stage::Vec3 start = from->GetTransform().GetPosition();
        stage::Vec3 end = to->GetBounds().Center();
        // Takes the start's z so that the hand keeps its depth while it travels.
        end.z = start.z;
        for (float elapsed = 0; elapsed < TOOL_HAND_MOVE_SECONDS; elapsed += stage::Time::DeltaTime()) {
            if (!hand) co_return;
            hand->GetTransform().SetPosition(stage::Mathf::Lerp(start, end, elapsed / TOOL_HAND_MOVE_SECONDS));
            co_await stage::NextFrame();
        }
        if (!hand) co_return;
        // The loop stops short of the exact end, so it is written here, and the hand rests on the
        // target during the next pause.
        hand->GetTransform().SetPosition(end);
    }
}

void TutorialDialogsController::StopHandAnim() {
    needToAnimate = false;
    // ToolHand tests needToAnimate just between passes, so the routine is stopped as well to halt
    // a move halfway.
    if (toolHandRoutine) StopRoutine(toolHandRoutine);
    toolHandRoutine = {};
    HideDialog();
    SetShown(handImage, false);
}

void TutorialDialogsController::OnPressed() {
    const std::shared_ptr<TutorialGameplayDialog> info = tutorialInfo;
    // Removed before anything else, so one press acts once whichever button took it; the step
    // shown next adds its own handlers if it needs them.
    RemovePressHandlers();
    if (!info) return;
    if (info->GetType() == TutorialTypes::TIMER_TUT) {
        ReleaseCamera();
        if (Timer* timer = EpisodeTimer()) timer->ContinueTimer();
        ShowWordsPanel();
        HideDialog();
    } else if (info->GetType() == TutorialTypes::FIND_ITEMS_FROM_LIST) {
        if (TutorialManager* manager = stage::World::FindObjectOfType<TutorialManager>()) manager->StartTutorial();
        // This replaces tutorialInfo, while the local info still holds the finished step.
        ShowTutorialWithId(TutorialManager::STEP_FIND_WORD);
    }
}

void TutorialDialogsController::AddPressHandlers() {
    // Clears earlier registrations first, so calling this twice does not make one press count
    // double.
    RemovePressHandlers();
    // The listeners hold a handle instead of a bare this, so a press after the controller has gone
    // does nothing.
    const stage::Ref<TutorialDialogsController> self(this);
    auto pressed = [self] {
        if (TutorialDialogsController* c = self.Get()) c->OnPressed();
    };
    if (stage::Button* b = ButtonOf(TutorialDialog.Get())) _dialogListener = b->AddListener(pressed);
    if (stage::Button* b = ButtonOf(blackBg.Get())) _backgroundListener = b->AddListener(pressed);
}

// An id of 0 means nothing is registered, so a repeated call has nothing left to remove.
void TutorialDialogsController::RemovePressHandlers() {
    if (stage::Button* b = ButtonOf(TutorialDialog.Get()); b && _dialogListener) b->RemoveListener(_dialogListener);
    if (stage::Button* b = ButtonOf(blackBg.Get()); b && _backgroundListener) b->RemoveListener(_backgroundListener);
    _dialogListener = 0;
    _backgroundListener = 0;
}

void TutorialDialogsController::ShowBlackBackground(bool shown) { SetShown(blackBg, shown); }

void TutorialDialogsController::SetBlurAlpha(float alpha) {
    stage::UiImage* image = blur.Get();
    if (!image) return;
    image->SetAlpha(alpha);
    // At 0 the image is switched off too, not merely left transparent.
    image->GetObject()->SetActive(alpha > 0);
}

void TutorialDialogsController::Anchor(TutorialPosition position) {
    // Bottom right is the default for positions without a case of their own, and also stands in
    // when the chosen reference is not set.
    stage::RectTransform* reference = bottomRightPosition.Get();
    switch (position) {
        case TutorialPosition::TOP_LEFT: reference = topLeftPosition.Get(); break;
        case TutorialPosition::MIDDLE_LEFT: reference = middleLeftPosition.Get(); break;
        case TutorialPosition::FIRST_ITEM_TUT_POS: reference = firstItemFoundPosition.Get(); break;
        case TutorialPosition::ZOOM_IN_TUT_POS: reference = zoomInTutorialPosition.Get(); break;
        default: break;
    }
    if (!reference) reference = bottomRightPosition.Get();
    stage::Object* dialog = TutorialDialog.Get();
    stage::RectTransform* rect = dialog ? dialog->GetComponent<stage::RectTransform>() : nullptr;
    if (!rect || !reference) return;
    // The anchored position is measured from the anchors, so both are taken from the same
    // reference; nothing else of it is copied.
    rect->SetAnchors(reference->GetAnchorMin(), reference->GetAnchorMax());
    rect->SetAnchoredPosition(reference->GetAnchoredPosition());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::TutorialDialogsController, "TutorialDialogsController")
