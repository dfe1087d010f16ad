/*
 * Runs one episode from loading its chapter to the victory or failure dialog. Start launches
 * EpisodeStart, which awaits InitCurrentChapter and then gives play to a letter, cutscene,
 * conversation, lesson or the player. A found object enters through WordFounded, whose
 * CollectWordAnim routine refills the panel slot and reaches the logical and then the visible end.
 * Episode words and placed objects are parallel lists: word i belongs to object i. Since clue
 * dialog, cutscenes and animations finish in varying order, the flags completed, _visualPartDone
 * and _clueDialogPending decide when victory may follow.
 */
#include "game/episode/GameController.h"

#include <algorithm>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiImage.h"
#include "game/analytics/EventsLogger.h"
#include "game/analytics/PlayersTrail.h"
#include "game/cutscenes/Cutscene.h"
#include "game/episode/BackgroundScaler.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/SkipMinigameDialog.h"
#include "game/content/AssetLoader.h"
#include "game/content/DownloadableContentController.h"
#include "game/episode/Chapter.h"
#include "game/episode/ClickDetector.h"
#include "game/episode/DraggableItem.h"
#include "game/episode/EpisodeEndActions.h"
#include "game/episode/FindableObject.h"
#include "game/episode/GameModel.h"
#include "game/episode/HintsManager.h"
#include "game/episode/Regions.h"
#include "game/episode/Timer.h"
#include "game/episode/ToolComponent.h"
#include "game/episode/UnavailableEpisodeNotice.h"
#include "game/episode/ToolPanelDragElement.h"
#include "game/episode/WordsPanelController.h"
#include "game/economy/CurrenciesController.h"
#include "game/flow/EpisodeInfo.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/ProgressManager.h"
#include "game/localization/LanguagesController.h"
#include "game/menus/DialogsController.h"
#include "game/sound/SFXPlayingGameplaySounds.h"
#include "game/story/DialogSystemController.h"
#include "game/tutorials/ClickableArea.h"
#include "game/tutorials/TutorialDialogsController.h"
#include "game/tutorials/TutorialManager.h"

namespace hog {

namespace {

constexpr float POP_SECONDS = 0.3f;
constexpr float POP_GROWTH = 0.7f;
constexpr float SHRINK_SECONDS = 0.3f;
constexpr float FLIGHT_SECONDS = 0.6f;
constexpr float WORD_OUT_SECONDS = 0.4f;
constexpr float TOOL_BACK_SECONDS = 0.3f;
constexpr float COLLECT_PARTICLE_Z = 90;
constexpr int COLLECTED_ORDER = 200;
// One below COLLECTED_ORDER, so within a sorting layer the trail is drawn behind the collected
// object.
constexpr int TRAIL_ORDER = 199;
constexpr int BASE_COINS = 25;

// Switches every 2D collider on the object, not just the first, so that an object built from
// several shapes cannot be hit through the one left over.
void SetCollidersEnabled(stage::Object* o, bool enabled) {
    if (!o) return;
    for (auto* c : o->GetComponents<stage::Collider2D>()) c->SetEnabled(enabled);
}

// Accepts null, so callers can pass an unset or expired reference straight from Get().
void SetActive(stage::Object* o, bool active) {
    if (o) o->SetActive(active);
}

void SetAnimatorEnabled(stage::Object* o, bool enabled) {
    if (auto* animator = o ? o->GetComponent<stage::Animator>() : nullptr) animator->SetEnabled(enabled);
}

FindableObject* Findable(stage::Object* o) { return o ? o->GetComponent<FindableObject>() : nullptr; }

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because sizes are unsigned: for a text of 2 and a suffix of 3
    // characters the subtraction would wrap to a huge position.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Looked up at each call and not kept, so the result follows the scene; it is null when the scene
// has none, and callers test for that.
DialogsController* Dialogs() { return stage::World::FindObjectOfType<DialogsController>(); }

SFXPlayingGameplaySounds* Sounds() { return SFXPlayingGameplaySounds::Instance.Get(); }

TutorialManager* Tutorial() { return stage::World::FindObjectOfType<TutorialManager>(); }
TutorialDialogsController* TutorialDialogs() { return stage::World::FindObjectOfType<TutorialDialogsController>(); }

}  // namespace

void GameController::Describe(stage::Schema<GameController>& s) {
    s.Field("mainCamera", &GameController::mainCamera);
    s.Field("collectAnimCntrl", &GameController::collectAnimCntrl);
    s.Field("collectParticle", &GameController::collectParticle);
    s.Field("trailTemplate", &GameController::trailTemplate);
    s.Field("timer", &GameController::timer);
    s.Field("timerCanvas", &GameController::timerCanvas);
    s.Field("lupeHintButton", &GameController::lupeHintButton);
    s.Field("hourglassHintButton", &GameController::hourglassHintButton);
    s.Field("toolPanel", &GameController::toolPanel);
    s.Field("toolItem", &GameController::toolItem);
    s.Field("tutorialWordsArrow", &GameController::tutorialWordsArrow);
    s.Field("pauseButton", &GameController::pauseButton);
    s.Field("_border", &GameController::_border);
    s.Field("YourTimeIsUpObject", &GameController::YourTimeIsUpObject);
    s.Field("YourTimeIsUpText", &GameController::YourTimeIsUpText);
    s.Field("availableSpace", &GameController::availableSpace);
    s.Field("uiWordsPanel", &GameController::uiWordsPanel);
    s.Field("availableColor", &GameController::availableColor);
    s.Field("unAvailableColor", &GameController::unAvailableColor);
    s.State("toolItemPosition", &GameController::toolItemPosition);
    s.State("wordAftertool", &GameController::wordAftertool);
    s.State("toolWordFounded", &GameController::toolWordFounded);
    s.State("chapterNumber", &GameController::chapterNumber);
    s.State("episodeNumber", &GameController::episodeNumber);
    s.State("generatedFindableObjectsSet", &GameController::generatedFindableObjectsSet);
    s.State("wordsIndex", &GameController::wordsIndex);
    s.State("foundedWordsCount", &GameController::foundedWordsCount);
    s.State("foundedWord", &GameController::foundedWord);
    s.State("thereIsAClueObject", &GameController::thereIsAClueObject);
    s.State("completed", &GameController::completed);
    s.State("timeIsUp", &GameController::timeIsUp);
    s.Method("ContinueGameAfterEnergyUse", &GameController::ContinueGameAfterEnergyUse);
    s.Method("CheckWordsAvailability", &GameController::CheckWordsAvailability);
    s.Method("ClueFoundDialogClosed", &GameController::ClueFoundDialogClosed);
}

void GameController::Awake() {
    // Cleared before the ready check is set, so a value left by an earlier episode scene cannot
    // end the loading screen too soon.
    sInstantiated = false;
    // The loading screen stays up over the episode scene until its chapter content is in place,
    // unless the scene flow already waits on something else for it (content still arriving).
    if (LevelLoaderManager::IsSceneReady(LevelLoaderManager::GAMEPLAY_SCENE_NAME)) {
        // The lambda reads a static flag and captures nothing, so calling it does not depend on
        // this component still being alive.
        LevelLoaderManager::SetReadyCheck(LevelLoaderManager::GAMEPLAY_SCENE_NAME, [] { return sInstantiated; });
        // Remembered so that OnDestroy removes the check only if this controller set it.
        _readyCheckSet = true;
    }
}

void GameController::OnDestroy() {
    // A duplicate that was refused in Start leaves the flag to the controller that owns the
    // episode.
    if (_startedAsInstance) sInstantiated = false;
    if (_readyCheckSet) LevelLoaderManager::SetReadyCheck(LevelLoaderManager::GAMEPLAY_SCENE_NAME, nullptr);
}

void GameController::Start() {
    // A second controller in the scene stops here and runs no episode.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    _startedAsInstance = true;
    StartRoutine(EpisodeStart());
}

// --- Accessors

std::vector<stage::Text*> GameController::GetPanelWords() const {
    std::vector<stage::Text*> out;
    if (WordsPanelController* panel = _wordsPanelController.Get()) {
        // Expired references go in as null, which keeps positions equal to slot numbers.
        for (const auto& ref : panel->GetPanelWords()) out.push_back(ref.Get());
    }
    return out;
}

bool GameController::IsWordPanelVisible() const {
    const stage::Object* panel = uiWordsPanel.Get();
    return panel && panel->IsActiveInHierarchy();
}

// Gives one entry per slot, with "" for a missing or emptied one. The positions must match the
// slots because FindableObject sends them back to WordFounded.
std::vector<std::string> GameController::GetWords() const {
    std::vector<std::string> out;
    for (const auto& ref : words) {
        const stage::Text* text = ref.Get();
        out.push_back(text ? text->GetText() : std::string());
    }
    return out;
}

std::vector<stage::Object*> GameController::GetFindableObjects() const {
    std::vector<stage::Object*> out;
    const int end = int(std::min(generatedFindableObjectsSet.size(), words.size()));
    for (int i = foundedWordsCount; i < end; ++i) {
        if (stage::Object* o = generatedFindableObjectsSet[size_t(i)].Get()) out.push_back(o);
    }
    return out;
}

// Null for a slot beyond the list and for an expired figure, so callers test the result before
// using it.
stage::UiGraphic* GameController::SlotLock(size_t slot) const {
    return slot < unavailableWordsSkeletons.size() ? unavailableWordsSkeletons[slot].Get() : nullptr;
}

bool GameController::IsSlotLocked(int slot) const {
    if (slot < 0 || size_t(slot) >= words.size()) return false;
    const stage::Text* text = words[size_t(slot)].Get();
    const stage::Component* lock = SlotLock(size_t(slot));
    // Either sign is enough. UnlockSlot recolours the text at once, but the lock figure goes 1.5
    // seconds later in ShowWord, so a slot with a figure stays closed to taps until then.
    return (text && text->GetColor() == unAvailableColor) || (lock && lock->IsEnabled());
}

// --- Small operations

void GameController::HideBottomWordsPanel(bool active) {
    // The parameter means "hide": true switches the panel and its buttons off, false brings them
    // back.
    SetActive(uiWordsPanel.Get(), !active);
    if (WordsPanelController* panel = _wordsPanelController.Get()) panel->ShowPanel(!active);
    // The hint buttons stay hidden where the hint manager keeps them so (the tutorial's first
    // episode, chapter 1's first episodes).
    const HintsManager* hints = HintsManager::Instance.Get();
    SetActive(lupeHintButton.Get(), !active && !(hints && hints->IsLupeButtonHidden()));
    SetActive(hourglassHintButton.Get(), !active && !(hints && hints->IsHourglassButtonHidden()));
    SetActive(pauseButton.Get(), !active);
}

void GameController::ShowWordsTutorialArrow(bool show) { SetActive(tutorialWordsArrow.Get(), show); }

void GameController::ZoomOutAndBlockCamera(bool block) {
    if (CameraMovement* camera = CameraMovement::Instance.Get()) {
        camera->ZoomOutCamera();
        // Zooming out happens for either value. A block set here holds until ReleaseCamera, or
        // another call with false, lifts it.
        camera->BlockUpdateFuncs(block);
    }
}

void GameController::ReleaseCamera() {
    if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->BlockUpdateFuncs(false);
}

void GameController::PauseTimer() {
    if (Timer* t = stage::World::FindObjectOfType<Timer>()) t->PauseTimer();
}

void GameController::SetToolPanelAnimatorEnabled(bool enabled) { SetAnimatorEnabled(toolPanel.Get(), enabled); }

void GameController::CheckGameState(const std::string&) {
    // Compares finds with the number of episode words: with 12 words the flag turns true at the
    // twelfth find. The argument is not used, and without a model the result is false.
    completed = _gameModel && foundedWordsCount == int(_gameModel->GetEpisodeWords().size());
}

int GameController::GetToolWordIndex() const {
    for (size_t i = 0; i < words.size(); ++i) {
        const stage::Text* text = words[i].Get();
        if (text && text->GetText() == wordAftertool) return int(i);
    }
    // The word has not come up on the panel yet, or its slot is gone.
    return -1;
}

// Slots are emptied at the end of their own animations. When the last two words are collected
// shortly after each other, the first animation still sees the other's text and the later one
// finds every slot empty. Missing slots count as empty.
bool GameController::LastWordAnimationCompleted() const {
    return std::all_of(words.begin(), words.end(), [](const stage::Ref<stage::Text>& ref) {
        const stage::Text* t = ref.Get();
        return !t || t->GetText().empty();
    });
}

void GameController::ContinueGameAfterEnergyUse() {
    // Clears both end flags, which lets taps through again and stops a waiting failure dialog.
    // Timer and camera are left to the caller, as AddTime shows.
    completed = false;
    timeIsUp = false;
    SetActive(pauseButton.Get(), true);
    if (SFXPlayingGameplaySounds* sounds = Sounds()) sounds->SetVolumeToBgMusic(0.3f);
}

void GameController::TutorialLetterPartIsOver() {
    // The conversation may end after this controller is gone, so the callback holds a handle and
    // not the bare pointer.
    const stage::Ref<GameController> self(this);
    auto opened = [self] {
        TutorialManager* tutorial = Tutorial();
        // Told before the controller is checked, because the tutorial can go on even when the
        // controller has gone.
        if (tutorial) tutorial->DialogClosed();
        GameController* game = self.Get();
        if (!game) return;
        // The panel with its pause button (the magnifier stays hidden in this episode).
        game->HideBottomWordsPanel(false);
    };
    DialogSystemController* story = DialogSystemController::Instance.Get();
    // The story hears of the event first and is asked afterwards whether a conversation is to be
    // shown; EpisodeStart keeps the same order.
    if (story) story->OnChapterShowsFirstTime();
    // Without that conversation (or with its asset missing) the guided words start at once.
    if (story && story->NeedToShowConversation()) {
        story->SetOnCompletedAction(opened);
    } else {
        stage::Log::Write("EPISODE", "no opening conversation after the letter; the guided words start now");
        opened();
    }
}

void GameController::EpisodeStartConversationCompleted() {
    if (TutorialDialogsController* dialogs = TutorialDialogs()) dialogs->ShowTutorial();
}

void GameController::ShowTutorialWhenToolWillCollected() {
    HideBottomWordsPanel(false);
    if (Timer* t = stage::World::FindObjectOfType<Timer>()) t->ContinueTimer();
    // Read in two places later: CollectWordAnim shows the dragging lesson once the tool lies in
    // its slot, and ToolWordIsAvailable restarts the timer after the tool was used.
    tutorialWaiting = true;
    ReleaseCamera();
}

stage::Routine GameController::LayoutAdjusted() {
    // The interface layout has to settle first, since the slot's position and width are read right
    // after.
    co_await stage::EndOfFrame();
    stage::Object* slot = toolItem.Get();
    if (!slot) co_return;
    toolItemPosition = slot->GetTransform().GetPosition();
    auto* rect = slot->GetComponent<stage::RectTransform>();
    const stage::Camera* camera = stage::Camera::Main();
    if (!rect || !camera) co_return;
    const stage::Canvas* canvas = rect->GetCanvas();
    const float pixels = rect->GetWidth() * (canvas ? canvas->GetScaleFactor() : 1.0f);
    // Replaces x by the world position of half the slot's width, measured from the left screen
    // edge. A slot 120 wide on a canvas scaled by 2 covers 240 pixels, so its centre lies at pixel
    // 120. The y value keeps the slot's own position.
    toolItemPosition.x = camera->ScreenToWorld({pixels / 2, 0, 0}).x;
}

// --- Slots

void GameController::LockSlot(size_t slot) {
    stage::Text* text = slot < words.size() ? words[slot].Get() : nullptr;
    if (text) {
        // The lock is marked by colour as well as by the figure, so a slot without a figure still
        // counts as locked in IsSlotLocked.
        text->SetColor(unAvailableColor);
        text->SetEnabled(false);
    }
    if (stage::Component* lock = SlotLock(slot)) lock->SetEnabled(true);
}

void GameController::UnlockSlot(size_t slot, const std::string& placementName) {
    stage::Text* text = slot < words.size() ? words[slot].Get() : nullptr;
    if (!text) return;
    // Only the colour changes at once; ShowWord makes the text visible after 1 second and takes
    // the lock figure away half a second later.
    text->SetColor(availableColor);
    if (SFXPlayingGameplaySounds* sounds = Sounds()) sounds->PlayWordUnlockSound();
    // The lock figure runs "animation" once the figures exist.
    StartRoutine(ShowWord(stage::Ref<stage::Text>(text), stage::Ref<stage::UiGraphic>(SlotLock(slot)), placementName));
}

// Takes handles and a copy of the name because it outlives the call that started it, and the slot
// may disappear during the waits. An empty name means that no event is logged.
stage::Routine GameController::ShowWord(stage::Ref<stage::Text> text, stage::Ref<stage::UiGraphic> lock,
                                        std::string placement) {
    if (!placement.empty()) LogPlacementEvent("item_position_shown", placement);
    co_await stage::Wait(1);
    if (stage::Text* t = text.Get()) t->SetEnabled(true);
    co_await stage::Wait(0.5);
    if (stage::UiGraphic* l = lock.Get()) l->SetEnabled(false);
}

// Decides which special words must wait, and is run again whenever a slot has changed. A tool's
// word stays locked while more than two words are on the panel, a clue's word while more than one
// is. Episodes with no minigame, tool or clue have nothing to lock and return at once.
void GameController::CheckWordsAvailability() {
    if (!_gameModel) return;
    if (!_gameModel->IsThereAMinigame() && !_gameModel->IsThereAToolObject() && !_gameModel->IsThereAClueObject()) {
        return;
    }
    const std::vector<std::string>& modelWords = _gameModel->GetEpisodeWords();
    // Counts slots that still show a word, not words still to come. While finds are refilled the
    // number stays level, so it falls to 2 or 1 only near the end of the episode.
    int remaining = 0;
    for (const auto& ref : words) {
        if (ref.Get() && !ref->GetText().empty()) ++remaining;
    }
    for (size_t j = 0; j < words.size(); ++j) {
        stage::Text* slot = words[j].Get();
        if (!slot) continue;
        // Pairs object and word by index and stops at the shorter list.
        for (size_t i = 0; i < generatedFindableObjectsSet.size() && i < modelWords.size(); ++i) {
            stage::Object* object = generatedFindableObjectsSet[i].Get();
            FindableObject* f = Findable(object);
            if (!f) continue;
            const std::string& word = modelWords[i];
            if (f->IsTool() && slot->GetText() == word) {
                // With three words on the panel the tool's word is locked; with two it opens,
                // which leaves room for the tool's word and the word it reveals as the last pair.
                if (remaining > 2) {
                    LockSlot(j);
                    // The object itself must not take taps while its word is locked.
                    SetCollidersEnabled(object, false);
                } else {
                    slot->SetColor(availableColor);
                    const stage::Component* lock = SlotLock(j);
                    // Unlocking happens while the lock figure is still on; once it has gone,
                    // further calls change nothing visible and play no sound.
                    if (lock && lock->IsEnabled()) {
                        // The tool panel is needed only for a tool that will be dragged, so other
                        // tools leave it hidden.
                        if (f->IsDraggable()) {
                            SetActive(toolPanel.Get(), true);
                            SetToolPanelAnimatorEnabled(true);
                        }
                        UnlockSlot(j, object->GetName());
                        const int revealed = GetToolWordIndex();
                        // The revealed word opens together with the tool's word. Its empty
                        // placement name keeps ShowWord from logging it; that event is sent by
                        // ToolWordIsAvailable when the tool is used.
                        if (revealed >= 0) UnlockSlot(size_t(revealed), "");
                    }
                    SetCollidersEnabled(object, true);
                }
            }
            if (!wordAftertool.empty() && wordAftertool == slot->GetText() && wordAftertool == word && remaining > 2) {
                LockSlot(j);
            }
            if (f->IsClue() && slot->GetText() == word && !_gameModel->IsThereAMinigame()) {
                // With two words left a clue waits; as the single last word it opens, unless a
                // word revealed by a tool is part of the episode.
                if (remaining > 1) {
                    LockSlot(j);
                } else if (wordAftertool.empty()) {
                    slot->SetColor(availableColor);
                    const stage::Component* lock = SlotLock(j);
                    if (lock && lock->IsEnabled()) UnlockSlot(j, object->GetName());
                }
            }
        }
    }
}

// --- Finding and collecting

bool GameController::WordFounded(int index, stage::Object* foundedObject) {
    // Refusing an index outside the slots here is what allows CollectWordAnim to use it without
    // another check.
    if (index < 0 || size_t(index) >= words.size() || !foundedObject) return false;
    // Returning false leaves the object unfound and its collider untouched, so the player can come
    // back to it after the slot has opened.
    if (IsSlotLocked(index)) return false;
    const stage::Text* slot = words[size_t(index)].Get();
    if (SFXPlayingGameplaySounds* sounds = Sounds()) sounds->PlayCollectSound();
    if (TutorialManager* tutorial = Tutorial()) tutorial->WordFoundedAnimationStarted();
    if (HintsManager* hints = HintsManager::Instance.Get()) hints->WordChoosen(slot ? slot->GetText() : std::string());
    // The hinted word was found while its hint was still running. LupeHintAnim would destroy the
    // trail and release the camera at its end, so both are done here once the routine is stopped.
    if (slot && slot->GetText() == _lupeHintWord && _hintRoutine) {
        StopRoutine(_hintRoutine);
        _hintRoutine = {};
        if (stage::Object* trail = _trail.Get()) stage::World::Destroy(trail);
        ReleaseCamera();
    }
    if (ClickDetector* detector = stage::World::FindObjectOfType<ClickDetector>()) detector->WordFounded();
    // Counted before the animation starts, because CollectWordAnim compares the count with the
    // number of episode words to recognise the last find.
    ++foundedWordsCount;
    StartRoutine(CollectWordAnim(stage::Ref<stage::Object>(foundedObject), index));
    return true;
}

// Plays one find over many frames, and several may run at once for different slots. The object
// comes as a handle and is looked up again after a wait, since it may have been destroyed in
// between.
stage::Routine GameController::CollectWordAnim(stage::Ref<stage::Object> found, int index) {
    const size_t s = size_t(index);
    stage::Object* F = found.Get();
    stage::Text* slotText = words[s].Get();
    if (!F || !slotText) co_return;
    stage::Ref<stage::Text> slotRef(slotText);
    // A copy, so the list stays valid when LanguageChanged replaces the model during one of the
    // waits.
    const std::vector<std::string> modelWords = _gameModel ? _gameModel->GetEpisodeWords() : std::vector<std::string>{};

    // 1. In the frame of the tap.
    if (auto* sprite = F->GetComponent<stage::SpriteRenderer>()) sprite->SetEnabled(true);
    // Keeps the object from being tapped a second time while it is being collected.
    if (auto* collider = F->GetComponent<stage::Collider2D>()) collider->SetEnabled(false);
    FindableObject* f = Findable(F);
    foundedWord = f ? f->GetWord() : std::string();
    // Reserves the next episode word for this slot, and the increment below follows without a
    // wait. If the index is 12, this find refills its slot with word 12, and another find started
    // during the animation gets word 13.
    const int k = wordsIndex;
    // No word is left to refill the slot, so this may be the last find. The logical end, with its
    // payout, runs before the animation and does not depend on the animation finishing.
    if (k >= int(modelWords.size())) {
        CheckGameState(foundedWord);
        if (completed) OnGameCompletedLogicalPart();
    }
    ++wordsIndex;
    if (k < int(generatedFindableObjectsSet.size())) {
        if (stage::Object* next = generatedFindableObjectsSet[size_t(k)].Get()) {
            // The next object must not be tapped before its word stands in the slot; it is enabled
            // again when the word is set.
            if (auto* c = next->GetComponent<stage::Collider2D>()) c->SetEnabled(false);
        }
    }
    LogPlacementEvent("item_position_collected", EventsLogger::WithUnderscores(F->GetName()));
    // The word just found is the one the tool had revealed, so the tool's task is recorded as
    // done.
    if (slotText->GetText() == wordAftertool) SetToolCompleted();
    if (auto* sprite = F->GetComponent<stage::SpriteRenderer>()) sprite->SetSortingOrder(COLLECTED_ORDER);
    if (f && f->NeedToGoneObject()) f->GetObjectThatNeedToGone()->SetActive(false);
    const bool isTool = f && f->IsTool();
    const bool isDraggable = f && f->IsDraggable();
    if (stage::Object* particle = collectParticle.Get()) {
        stage::Vec3 centre = F->GetTransform().GetPosition();
        if (auto* collider = F->GetComponent<stage::Collider2D>()) centre = collider->GetBounds().Center();
        particle->GetTransform().SetPosition({centre.x, centre.y, COLLECT_PARTICLE_Z});
        particle->SetActive(true);
    }

    // 2. Pop: the factor is the elapsed seconds, so it grows by about 0.21 of the 0.7.
    const stage::Vec3 startScale = F->GetTransform().GetLocalScale();
    const stage::Vec3 popped = startScale + stage::Vec3(POP_GROWTH, POP_GROWTH, POP_GROWTH);
    for (float elapsed = 0; elapsed < POP_SECONDS;) {
        elapsed += stage::Time::DeltaTime();
        F->GetTransform().SetLocalScale(stage::Mathf::Lerp(startScale, popped, elapsed));
        co_await stage::NextFrame();
        // An object that is gone ends the routine before anything else touches it.
        if (!(F = found.Get())) co_return;
    }
    // 3. Shrink, with the same factor.
    const stage::Vec3 shrinkFrom = F->GetTransform().GetLocalScale();
    // The factor reaches about 0.3, so the object loses some 30 percent and does not vanish by
    // itself: a start scale of 1 pops to about 1.21 and shrinks to about 0.85. Switching the
    // object off afterwards hides the rest.
    for (float elapsed = 0; elapsed < SHRINK_SECONDS;) {
        elapsed += stage::Time::DeltaTime();
        F->GetTransform().SetLocalScale(stage::Mathf::Lerp(shrinkFrom, stage::Vec3::Zero(), elapsed));
        co_await stage::NextFrame();
        if (!(F = found.Get())) co_return;
    }
    F->SetActive(false);

    // 4. Flight of the trail to the word, or to the tool panel for a draggable tool.
    const stage::Vec3 from = F->GetTransform().GetPosition();
    // Asked again during the flight, because a slot can move; a slot that is gone yields the
    // starting point.
    auto slotPosition = [&]() {
        stage::Text* t = slotRef.Get();
        return t ? t->GetTransform().GetPosition() : from;
    };
    stage::Vec3 to = slotPosition();
    if (isDraggable) {
        // A draggable tool flies to the tool panel, where it will wait to be dragged.
        if (stage::Object* panel = toolPanel.Get()) to = panel->GetTransform().GetPosition();
        if (stage::Object* slot = toolItem.Get()) {
            const auto sprite = f ? f->GetToolSprite() : nullptr;
            if (auto* image = slot->GetComponent<stage::UiImage>()) image->SetSprite(sprite);
            if (stage::Object* child = slot->GetChild(0)) {
                if (auto* image = child->GetComponent<stage::UiImage>()) image->SetSprite(sprite);
            }
        }
    }
    stage::Ref<stage::Object> trailRef;
    if (stage::Object* source = trailTemplate.Get()) {
        // Each find gets its own trail, since several can be in flight together and the template
        // has to stay unused.
        stage::Object* trail = stage::Resources::Instantiate(*source);
        if (trail) {
            trailRef = trail;
            if (auto* renderer = trail->GetComponent<stage::TrailRenderer>()) renderer->sortingOrder = TRAIL_ORDER;
            if (stage::Object* child = trail->GetChild(0)) {
                if (auto* particles = child->GetComponent<stage::ParticleSystem>()) particles->sortingOrder = TRAIL_ORDER;
            }
            // Placed before it is switched on, so the renderer does not draw a line from the
            // template's position.
            trail->GetTransform().SetPosition(from);
            trail->SetActive(true);
        }
    }
    for (float elapsed = 0; elapsed <= FLIGHT_SECONDS;) {
        elapsed += stage::Time::DeltaTime();
        // An ordinary find follows its slot frame by frame. For a tool the goal set before the
        // loop stays fixed.
        if (!isTool) to = slotPosition();
        if (stage::Object* trail = trailRef.Get()) {
            trail->GetTransform().SetPosition(stage::Mathf::Lerp(from, to, elapsed / FLIGHT_SECONDS));
        }
        co_await stage::NextFrame();
        if (!(F = found.Get())) co_return;
    }
    if (stage::Object* trail = trailRef.Get()) {
        // Sets the end point exactly, whatever the last frame's step came to.
        trail->GetTransform().SetPosition(slotPosition());
        if (isDraggable) {
            // The tool's picture appears in the panel when the trail arrives, not while it is
            // still flying.
            SetActive(toolItem.Get(), true);
            if (stage::Object* panel = toolPanel.Get()) trail->GetTransform().SetPosition(panel->GetTransform().GetPosition());
        }
    }

    // 5. The word shrinks out of its slot.
    if (!(slotText = slotRef.Get())) co_return;
    const stage::Vec3 wordScale = slotText->GetTransform().GetLocalScale();
    for (float elapsed = 0; elapsed < WORD_OUT_SECONDS;) {
        elapsed += stage::Time::DeltaTime();
        if ((slotText = slotRef.Get())) {
            // Here the factor is the share of time passed, so unlike the pop it runs the full way:
            // after 0.2 of 0.4 seconds the word has half its size, at the end none.
            slotText->GetTransform().SetLocalScale(stage::Mathf::Lerp(wordScale, stage::Vec3::Zero(), elapsed / WORD_OUT_SECONDS));
        }
        co_await stage::NextFrame();
        if (!(F = found.Get())) co_return;
    }
    SetActive(collectParticle.Get(), false);
    // The incoming word later grows for as long as the phase before it lasted: 0.4 seconds, or 0.3
    // after a tool has come back.
    float lastPhase = WORD_OUT_SECONDS;

    // 6. A tool comes back at the tool panel.
    if (isTool) {
        F->SetActive(true);
        if (stage::Object* panel = toolPanel.Get()) F->GetTransform().SetPosition(panel->GetTransform().GetPosition());
        for (float elapsed = 0; elapsed < TOOL_BACK_SECONDS;) {
            elapsed += stage::Time::DeltaTime();
            // Grows from zero to a scale of one, so the tool ends at that size whatever scale it
            // had in the scene.
            F->GetTransform().SetLocalScale(stage::Mathf::Lerp(stage::Vec3::Zero(), stage::Vec3::One(), elapsed / TOOL_BACK_SECONDS));
            co_await stage::NextFrame();
            if (!(F = found.Get())) co_return;
        }
        lastPhase = TOOL_BACK_SECONDS;
    }

    // 7. A draggable tool is handed to the tool slot and waits there.
    if (isDraggable) {
        // The view is held zoomed out while the tool waits to be dragged; ToolWordIsAvailable
        // releases it again.
        ZoomOutAndBlockCamera(true);
        stage::Object* draggable = f ? f->GetDraggableToolObject() : nullptr;
        // Kept for the magnifier hint, which points at the tool's target when the revealed word is
        // the only one left.
        draggableToolObject = draggable;
        if (draggable) {
            // Uses the position that LayoutAdjusted worked out from the slot's size on screen.
            draggable->GetTransform().SetPosition({toolItemPosition.x, toolItemPosition.y, -1});
            draggable->SetActive(true);
            if (auto* item = draggable->GetComponent<DraggableItem>()) item->SetBigCooliderSize();
            F->SetActive(false);
            // From here on the handle stands for the draggable object, so the clue check near the
            // end looks at that one and no longer at the tapped object.
            found = draggable;
            F = draggable;
            if (auto* slot = stage::World::FindObjectOfType<ToolPanelDragElement>()) slot->SetDraggableItem(draggable);
            // Set when the tutorial asked for the dragging lesson; it needs the slot the drag
            // starts from and the collider it has to reach.
            if (tutorialWaiting) {
                auto* item = draggable->GetComponent<DraggableItem>();
                TutorialDialogsController* lesson = TutorialDialogs();
                if (lesson && item) lesson->ShowToolTutorial(toolItem.Get(), item->GetTargetCollider());
            }
        }
    }

    // 8-11. The slot takes the next word of the episode, if any.
    if (!(slotText = slotRef.Get())) co_return;
    // Emptied before the availability check, which counts filled slots, and left empty when no
    // next word exists, which is how the visible end is recognised.
    slotText->SetText("");
    if (k >= int(modelWords.size())) {
        // One word fewer on the panel may be what opens a waiting tool or clue.
        CheckWordsAvailability();
    } else {
        slotText->SetText(modelWords[size_t(k)]);
        // The model holds the bare word while wordAftertool carries the lock text behind it. For
        // "KEY" the slot then shows "KEY" plus the lock text, which no object's GetWord equals, so
        // taps on the object do not match until the tool has been used.
        if (slotText->GetText() + lockIconText == wordAftertool) {
            slotText->SetText(slotText->GetText() + lockIconText);
            slotText->SetEnabled(false);
            if (stage::Component* lock = SlotLock(s)) lock->SetEnabled(true);
        }
        // Undoes the disabling at the start of the routine, now that the word can be seen.
        if (size_t(k) < generatedFindableObjectsSet.size()) SetCollidersEnabled(generatedFindableObjectsSet[size_t(k)].Get(), true);
        // Has to follow the line above: if the new word is a tool that must wait, this check locks
        // the slot and switches the object's colliders off again.
        CheckWordsAvailability();
        const stage::Component* lock = SlotLock(s);
        stage::Object* next = size_t(k) < generatedFindableObjectsSet.size() ? generatedFindableObjectsSet[size_t(k)].Get() : nullptr;
        // A word that comes up locked is not reported yet; its event follows from the unlocking.
        if (next && !(lock && lock->IsEnabled())) LogPlacementEvent("item_position_shown", next->GetName());
        for (float elapsed = 0; elapsed < lastPhase;) {
            elapsed += stage::Time::DeltaTime();
            if ((slotText = slotRef.Get())) {
                slotText->GetTransform().SetLocalScale(stage::Mathf::Lerp(stage::Vec3::Zero(), stage::Vec3::One(), elapsed / lastPhase));
            }
            co_await stage::NextFrame();
        }
        if (!(slotText = slotRef.Get())) co_return;
        slotText->GetTransform().SetLocalScale(1);
        slotText->SetColor(availableColor);
        if (isDraggable) {
            bool toolWordShown = false;
            for (size_t i = 0; i < generatedFindableObjectsSet.size() && i < modelWords.size(); ++i) {
                FindableObject* o = Findable(generatedFindableObjectsSet[i].Get());
                if (!o || !o->IsTool()) continue;
                for (const auto& ref : words) {
                    if (ref.Get() && ref->GetText() == modelWords[i]) toolWordShown = true;
                }
            }
            // The tool panel's animation starts when another tool's word is on the panel.
            if (toolWordShown) SetToolPanelAnimatorEnabled(true);
        }
        // The slot was given the open colour a few lines above, so a word still waiting for its
        // tool has to be locked again.
        if (slotText->GetText() == wordAftertool && !toolWordFounded) LockSlot(s);
    }

    // 12. The trail is done.
    if (stage::Object* trail = trailRef.Get()) {
        trail->SetActive(false);
        trail->GetTransform().SetLocalScale(1);
        stage::World::Destroy(trail);
    }

    // 13. The clue: the timer stops and the clue dialog follows.
    F = found.Get();
    FindableObject* collected = Findable(F);
    if (collected && collected->IsClue()) {
        // OnGameCompletedVisualPart reads this to decide whether a clue dialog has to be waited
        // for.
        thereIsAClueObject = true;
        PauseTimer();
        // A before-clue cutscene or conversation runs first, and the clue dialog opens when it
        // ends. The clue dialog's closing calls ClueFoundDialogClosed.
        DialogSystemController* story = DialogSystemController::Instance.Get();
        if (Cutscene* cutscene = Cutscene::FindCutscene(episodeNumber, AppearingMoment::BEFORE_CLUE_DIALOG)) {
            HideBottomWordsPanel(true);
            // Keeps the visible end from going on to the victory while the clue dialog is still to
            // come; ShowClueDialog clears it.
            _clueDialogPending = true;
            stage::Ref<GameController> self(this);
            // Copied now, because the collected object may no longer exist when the cutscene ends.
            const std::string clueWord = collected->GetEnglishWord();
            Cutscene::SetActionAfterCutscene([self, clueWord] {
                if (GameController* game = self.Get()) game->ShowClueDialog(clueWord);
            });
            cutscene->CheckCutsceneAvailability(AppearingMoment::BEFORE_CLUE_DIALOG);
        } else if (story) {
            story->BeforeClueDialog();
        }
        if (_clueDialogPending) {
            // The cutscene opens the clue dialog when it ends.
        } else if (story && story->NeedToShowConversation()) {
            _clueDialogPending = true;
            stage::Ref<GameController> self(this);
            const std::string clueWord = collected->GetEnglishWord();
            story->SetOnCompletedAction([self, clueWord] {
                if (GameController* game = self.Get()) game->ShowClueDialog(clueWord);
            });
        } else {
            ShowClueDialog(collected->GetEnglishWord());
        }
    }
    // 14. The last slot emptied: the visible end of the episode.
    if (LastWordAnimationCompleted()) OnGameCompletedVisualPart();
    // 15. The gameplay tutorial hears of the found word.
    if (TutorialManager* tutorial = Tutorial()) tutorial->WordFounded(foundedWord);
}

// --- Tools

void GameController::ToolWordIsAvailable() {
    // From now on CollectWordAnim does not lock the revealed word again.
    toolWordFounded = true;
    if (SFXPlayingGameplaySounds* sounds = Sounds()) sounds->PlayToolIsUsedSound();
    for (size_t i = 0; i < words.size(); ++i) {
        stage::Text* slot = words[i].Get();
        if (!slot) continue;
        slot->SetColor(availableColor);
        if (slot->GetText() == wordAftertool && EndsWith(wordAftertool, lockIconText)) {
            // Cuts off the lock text: "KEY" plus the lock text becomes "KEY", which equals the
            // object's own word, so a tap on it can match this slot. The slot's text is set to the
            // same value, since the two are compared elsewhere.
            wordAftertool.resize(wordAftertool.size() - std::char_traits<char>::length(lockIconText));
            slot->SetText(wordAftertool);
            slot->SetColor(availableColor);
            if (!generatedFindableObjectsSet.empty()) {
                // The last object of the set is reported as the one the tool has revealed.
                if (const stage::Object* last = generatedFindableObjectsSet.back().Get()) {
                    LogPlacementEvent("item_position_shown", EventsLogger::WithUnderscores(last->GetName()));
                }
            }
            EventsLogger::LogEvent("tool_dragged", "episode_name", stage::NumberFormat::ToDecimal(chapterNumber) + "_" +
                                                                       stage::NumberFormat::ToDecimal(episodeNumber));
            break;
        }
    }
    ReleaseCamera();
    if (tutorialWaiting) {
        if (Timer* t = stage::World::FindObjectOfType<Timer>()) t->ContinueTimer();
    }
    if (HintsManager* hints = HintsManager::Instance.Get()) hints->WordAfterToolIsAvailable();
    // Comes after the lesson's restart of the timer above, so in an episode with a minigame the
    // clock ends up paused.
    if (_gameModel && _gameModel->IsThereAMinigame()) PauseTimer();
}

void GameController::SetToolCompleted() {
    stage::Log::Write("EPISODE", "the tool's word was found");
    if (!_gameModel || !_gameModel->GetEpisodeInfo()) return;
    auto& store = GamePreferences::Store();
    // Recorded under two keys, the tool's name from the episode data and the word it revealed.
    // Without episode data nothing is stored.
    store.SetString(_gameModel->GetEpisodeInfo()->GetToolName(), "");
    store.SetString(wordAftertool, "");
}

// --- Hints

stage::Object* GameController::NewHintTrail() {
    stage::Object* source = trailTemplate.Get();
    stage::Object* trail = source ? stage::Resources::Instantiate(*source) : nullptr;
    // Remembered so that WordFounded can remove it when the hinted word is found during the
    // flight. It is null when there is no template, and the hint then runs without a trail.
    _trail = trail;
    return trail;
}

// Gathers the objects whose words stand on the panel and can be found now, picks one at random and
// sends the hint to it. Returns false, with the new trail removed, when there is nothing to point
// at.
bool GameController::AnimateLupeHintForRandomWord(stage::Object& particle) {
    NewHintTrail();
    const std::vector<std::string> modelWords = _gameModel ? _gameModel->GetEpisodeWords() : std::vector<std::string>{};
    stage::Object* draggable = draggableToolObject.Get();
    const std::string lock = lockIconText;
    int candidates = 0;
    int lockedToolWordCount = 0;
    stage::Object* toolWordObject = nullptr;
    std::vector<stage::Object*> L;
    for (size_t i = 0; i < words.size(); ++i) {
        const stage::Text* slot = words[i].Get();
        // The word being collected may still stand in its slot while its animation runs, so it is
        // not a candidate.
        if (!slot || slot->GetText().empty() || slot->GetText() == foundedWord) continue;
        ++candidates;
        const bool locked = IsSlotLocked(int(i));
        for (size_t k = 0; k < generatedFindableObjectsSet.size(); ++k) {
            stage::Object* o = generatedFindableObjectsSet[k].Get();
            FindableObject* f = Findable(o);
            if (!f) continue;
            std::string w = k < modelWords.size() ? modelWords[k] : std::string();
            // True for the object whose word the collected tool will uncover. The lock text is
            // added for the comparison because the model's word does not have it.
            const bool revealedByTool = draggable && !wordAftertool.empty() && wordAftertool == w + lock;
            // A locked clue or tool waits, except the word the collected tool will reveal: it is
            // the one left to point at.
            if ((f->IsClue() || f->IsTool()) && locked && !revealedByTool) continue;
            if (revealedByTool) w += lock;
            // The slot must show exactly this word, and the object must not have been found
            // already.
            if (w != slot->GetText() || f->IsFounded() || w == foundedWord) continue;
            // The revealed word still waits for the tool while it carries the lock: unlocking
            // the tool's word has given its slot the available colour already.
            if (slot->GetText() == wordAftertool && draggable &&
                (slot->GetColor() == unAvailableColor || EndsWith(slot->GetText(), lock))) {
                toolWordObject = o;
                ++lockedToolWordCount;
            }
            L.push_back(o);
            break;
        }
    }
    if (toolWordObject && candidates == 1) L.push_back(toolWordObject);
    const int pick = stage::Random::Range(0, int(L.size()));
    // The single word left waits for the tool, so pointing at its object would not help. With one
    // filled slot showing "KEY" plus the lock text, both counts are 1 and the hint goes to the
    // place where the tool belongs.
    const bool toolCase = candidates == 1 && lockedToolWordCount == 1;
    if (!toolCase && L.empty()) {
        // Nothing can be pointed at: the trail made for the flight goes again.
        if (stage::Object* trail = _trail.Get()) stage::World::Destroy(trail);
        _trail = nullptr;
        return false;
    }
    stage::Vec3 centre = particle.GetTransform().GetPosition();
    const DraggableItem* item = draggable ? draggable->GetComponent<DraggableItem>() : nullptr;
    if (toolCase && item && item->GetTargetCollider()) {
        // The goal of the drag, in place of the object itself.
        centre = item->GetTargetCollider()->GetBounds().Center();
    } else if (!L.empty()) {
        stage::Object* target = L[size_t(pick)];
        centre = target->GetTransform().GetPosition();
        // The middle of the collider is preferred to the object's origin, which may lie away from
        // the visible shape.
        if (auto* collider = target->GetComponent<stage::Collider2D>()) centre = collider->GetBounds().Center();
    }
    particle.GetTransform().SetPosition({centre.x, centre.y, 0});
    particle.GetTransform().SetLocalScale(0.6f);
    FindableObject* hinted = L.empty() ? nullptr : Findable(L[size_t(pick)]);
    // WordFounded compares the found word with this one to cut the hint short.
    _lupeHintWord = hinted ? hinted->GetWord() : std::string();
    if (HintsManager* hints = HintsManager::Instance.Get()) hints->ShowHintForWord(_lupeHintWord);
    if (toolCase) {
        // The slot shows that the tool must be dragged.
        if (stage::Object* slot = toolItem.Get()) {
            if (auto* animator = slot->GetComponent<stage::Animator>()) {
                animator->SetEnabled(true);
                animator->Play("toolHIntAnim");
            }
        }
    }
    // The routine is kept so that it can be stopped early.
    _hintRoutine = StartRoutine(LupeHintAnim(stage::Ref<stage::Object>(&particle), _trail));
    return true;
}

// The caller has chosen the object, so neither the slots nor their locks are examined.
void GameController::AnimateLupeHintForWord(stage::Object& particle, stage::Object& object) {
    NewHintTrail();
    stage::Vec3 centre = object.GetTransform().GetPosition();
    if (auto* collider = object.GetComponent<stage::Collider2D>()) centre = collider->GetBounds().Center();
    particle.GetTransform().SetPosition({centre.x, centre.y, 0});
    particle.GetTransform().SetLocalScale(0.6f);
    FindableObject* f = Findable(&object);
    if (HintsManager* hints = HintsManager::Instance.Get()) hints->ShowHintForWord(f ? f->GetWord() : std::string());
    _hintRoutine = StartRoutine(LupeHintAnim(stage::Ref<stage::Object>(&particle), _trail));
}

stage::Routine GameController::LupeHintAnim(stage::Ref<stage::Object> particle, stage::Ref<stage::Object> trail) {
    _hintParticle = particle;
    stage::Vec3 start = particle ? particle->GetTransform().GetPosition() : stage::Vec3{};
    // The trail sets off from the magnifier button; without one it starts at the particle.
    if (stage::Object* button = lupeHintButton.Get()) start = button->GetTransform().GetPosition();
    if (stage::Object* t = trail.Get()) {
        if (auto* renderer = t->GetComponent<stage::TrailRenderer>()) renderer->sortingOrder = TRAIL_ORDER;
        if (stage::Object* child = t->GetChild(0)) {
            if (auto* particles = child->GetComponent<stage::ParticleSystem>()) particles->sortingOrder = TRAIL_ORDER;
        }
        t->GetTransform().SetPosition({start.x, start.y, 0});
        // Drops the points recorded before the move, so no streak is drawn from the earlier
        // position.
        if (auto* renderer = t->GetComponent<stage::TrailRenderer>()) renderer->Clear();
        t->SetActive(true);
    }
    for (float elapsed = 0; elapsed < FLIGHT_SECONDS;) {
        elapsed += stage::Time::DeltaTime();
        stage::Object* t = trail.Get();
        stage::Object* p = particle.Get();
        if (!p) co_return;
        // The goal is read again in each frame. The clamp keeps a long last frame from
        // overshooting: 0.75 of 0.6 seconds counts as 1, not 1.25.
        if (t) t->GetTransform().SetPosition(stage::Mathf::Lerp(start, p->GetTransform().GetPosition(), stage::Mathf::Clamp01(elapsed / FLIGHT_SECONDS)));
        co_await stage::NextFrame();
    }
    if (stage::Object* p = particle.Get()) {
        // The particle lights up when the trail reaches it, not before.
        p->SetActive(true);
        if (stage::Object* t = trail.Get()) t->GetTransform().SetPosition(p->GetTransform().GetPosition());
    }
    co_await stage::Wait(0.8);
    if (stage::Object* t = trail.Get()) {
        t->SetActive(false);
        stage::World::Destroy(t);
    }
    co_await stage::NextFrame();
    // Gives the camera back at the natural end; a hint cut short in WordFounded releases it there.
    ReleaseCamera();
}

// --- Minigames

void GameController::OnMinigameStart(std::function<void()> callOnSkip) {
    // The stored action is also the sign that a minigame is running, which IsMinigameRunning and
    // SkipMinigame read.
    onSkipAction = std::move(callOnSkip);
    if (_chapterObject) {
        if (auto* surface = _chapterObject->GetComponent<stage::BoxCollider2D>()) surface->SetEnabled(false);
    }
    if (CameraMovement* camera = CameraMovement::Instance.Get()) {
        camera->ZoomOutCamera();
        camera->SetEnabled(false);
    }
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) dialogs->ShowSkipMinigameButton(true);
    if (DialogSystemController* story = DialogSystemController::Instance.Get()) story->OnMinigameStart();
    EventsLogger::LogPackageEvent("minigame_opened_", "episode_name", stage::NumberFormat::ToDecimal(chapterNumber));
}

void GameController::OnMinigameEnd() {
    // Whatever ended the minigame, a skip that lands afterwards has nothing left to do.
    onSkipAction = nullptr;
    if (SkipMinigameDialog* skip = stage::World::FindObjectOfType<SkipMinigameDialog>()) skip->HideButtons();
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) dialogs->ShowSkipMinigameButton(false);
    if (DialogSystemController* story = DialogSystemController::Instance.Get()) story->OnMinigameEnd();
}

void GameController::SkipMinigame() {
    // Nothing runs: a late skip (an advertisement watched to its end after the puzzle was
    // solved) changes nothing.
    if (!onSkipAction) return;
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) dialogs->ShowSkipMinigameButton(false);
    // A skip runs its completion once.
    auto action = std::move(onSkipAction);
    // Cleared before the call, since a moved-from function has no defined content and the action
    // may itself come back to this controller.
    onSkipAction = nullptr;
    action();
}

bool GameController::IsMinigameRunning() const { return static_cast<bool>(onSkipAction); }

// --- End of the episode

void GameController::OnGameCompletedLogicalPart() {
    ZoomOutAndBlockCamera(true);
    Timer* t = stage::World::FindObjectOfType<Timer>();
    // Stopped before the remaining time is read, so the payout belongs to the moment of the last
    // find.
    if (t) t->PauseTimer();
    // One coin for every full ten seconds left on top of the base: 95 seconds give 25 + 9 = 34
    // coins, 9 seconds or no timer give 25.
    const int coins = BASE_COINS + (t ? t->GetRemainingTime() / 10 : 0);
    stage::Log::Write("EPISODE", "all words found; " + std::to_string(coins) + " coins earned");
    // The coins, the star and the progress are one payout: a game killed in the middle must
    // neither keep the coins without the progress (the replay would pay again) nor the reverse.
    stage::PreferenceStore::Batch payout(GamePreferences::Store());
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (wallet) wallet->AddCoins(coins, true);
    LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    if (!flow) return;
    flow->EpisodeCompleted();
    const PackageInfo* package = PackagesController::Current();
    // Without package data the rules of the first part apply.
    const PackageType type = package ? package->GetPackageType() : PackageType::PART_1;
    const int C = chapterNumber;
    const int E = episodeNumber;
    // In part 1 stars begin with chapter 2; in part 2 any chapter earns them. Either way it holds
    // for episodes 0 to 4, one star per completion.
    if ((type == PackageType::PART_1 && C > 1) || type == PackageType::PART_2) {
        if (E <= 4 && wallet) {
            wallet->AddStars(1);
            _starGranted = true;
        }
        if (type == PackageType::PART_1 && C == 2 && E == 0) flow->AddAction(PlayersActions::NEED_TO_SHOW_METAGAME_TUTORIAL);
    }
    // Chapter 0 divides by 3 as well, so episode 4 of chapters 0, 3, 6 and so on asks for the
    // rating. Chapter 15 meets this and the next condition and queues both dialogs.
    if (C % 3 == 0 && E == 4) flow->AddAction(PlayersActions::NEED_TO_SHOW_RATE_DIALOG);
    if (C == 15 && E == 4) flow->AddAction(PlayersActions::NEED_TO_SHOW_FOLLOW_DIALOG);
    if (C == 5 && E == 4) flow->AddAction(PlayersActions::NEED_TO_SHOW_CHRISTMAS_EVENT);
    EpisodeEndActions::LogPackageEvent("episode_all_words_are_found", "episode_name", PlayedEpisodeName());
}

void GameController::OnGameCompletedVisualPart() {
    // The words panel and both hint buttons go; the pause button stays.
    SetActive(uiWordsPanel.Get(), false);
    if (WordsPanelController* panel = _wordsPanelController.Get()) panel->ShowPanel(false);
    SetActive(lupeHintButton.Get(), false);
    SetActive(hourglassHintButton.Get(), false);
    // Tells ClueFoundDialogClosed that the animations are over. It is set before the checks below,
    // which may call that method at once.
    _visualPartDone = true;
    // Without a collected clue the episode goes on at once, whatever its data say (an episode
    // whose clue was left out must still end). With one, the clue dialog's closing goes on, or
    // now when no clue dialog is up any more (closed already, or the scene has none).
    const DialogsController* dialogs = Dialogs();
    // ShowClueDialog takes over from here: it finds the flag above set and goes on itself if no
    // dialog comes up.
    if (_clueDialogPending) return;
    if (!thereIsAClueObject || !dialogs || !dialogs->IsClueFoundedDialogShown()) ClueFoundDialogClosed();
}

void GameController::ShowClueDialog(const std::string& clueWord) {
    // Cleared first, so that from now on the dialog's own state decides and not the promise of
    // one.
    _clueDialogPending = false;
    if (DialogsController* dialogs = Dialogs()) {
        dialogs->ShowClueFoundedDialog(true, clueWord, chapterNumber);
    } else {
        stage::Log::Write("EPISODE", "no dialog manager; the clue dialog is not shown");
    }
    // The last collection may have ended while the conversation showed.
    if (_visualPartDone && (!Dialogs() || !Dialogs()->IsClueFoundedDialogShown())) ClueFoundDialogClosed();
}

void GameController::ClueFoundDialogClosed() {
    // A clue dialog closed before the last collection ended: play goes on, and the visual
    // end goes on by itself when it comes.
    if (!completed || !_visualPartDone) {
        // The clock goes on if words are still missing and time is left; after the last find or a
        // failure it stays stopped.
        if (!completed && !timeIsUp) {
            if (Timer* t = stage::World::FindObjectOfType<Timer>()) t->ContinueTimer();
        }
        return;
    }
    // This method is reached from the dialog's closing, from the visible end and from
    // ShowClueDialog, so a repeated call must not queue the actions or show the victory twice.
    if (_victoryStarted) return;
    _victoryStarted = true;
    if (TutorialManager* tutorial = Tutorial()) tutorial->OnEpisodeEnd();
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        flow->AddAction(PlayersActions::EPISODE_COMPLETED);
        flow->AddAction(PlayersActions::CLUE_FOUND);
    }
    // An end cutscene shows the victory itself when it ends (or leaves through its end screen).
    if (Cutscene* cutscene = Cutscene::FindCutscene(episodeNumber, AppearingMoment::EPISODE_END)) {
        cutscene->CheckCutsceneAvailability(AppearingMoment::EPISODE_END);
        return;
    }
    // An end conversation runs first, and the victory follows when it ends.
    if (DialogSystemController* story = DialogSystemController::Instance.Get()) {
        // Called before the question below, so the story can prepare the closing conversation it
        // is then asked about.
        story->OnEpisodeEnd();
        if (story->NeedToShowConversation()) {
            stage::Ref<GameController> self(this);
            story->SetOnCompletedAction([self] {
                if (GameController* game = self.Get()) game->ShowVictoryDialog();
            });
            return;
        }
    }
    ShowVictoryDialog();
}

void GameController::ShowVictoryDialog() {
    stage::Log::Write("EPISODE", "episode completed");
    if (SFXPlayingGameplaySounds* sounds = Sounds()) {
        if (chapterNumber == 0) {
            sounds->PlayVictoryDialogSound();
        } else {
            sounds->PlayVictoryDialogWithCoinsSound();
        }
    }
    LogEpisodeCompletedEvent();
    if (DialogsController* dialogs = Dialogs()) {
        dialogs->ShowLevelCompletedDialog(true);
    } else {
        stage::Log::Write("EPISODE", "no dialog manager; the victory dialog is not shown");
    }
}

void GameController::LogEpisodeCompletedEvent() const {
    const int remaining = HasTimer() ? GetRemainingTime() : 0;
    EpisodeEndActions::LogPackageEvent("episode_passed", "episode_name", PlayedEpisodeName());
    // No separator stands before the chapter: chapter 3, episode 2 gives "episode_pass_time3_2".
    EpisodeEndActions::LogPackageEvent("episode_pass_time" + stage::NumberFormat::ToDecimal(chapterNumber) + "_" +
                                           stage::NumberFormat::ToDecimal(episodeNumber),
                                       "average_time", double(remaining));
    PlayersTrail::EpisodeCompleted(chapterNumber);
}

void GameController::LevelFailed() {
    ZoomOutAndBlockCamera(true);
    completed = false;
    // Set before the routine starts, because the routine gives up when it finds the flag cleared
    // by bought time.
    timeIsUp = true;
    // Counts objects not yet found, including those whose words have not come up: 12 placed and 9
    // found leave 3.
    const int remainingObjects = int(generatedFindableObjectsSet.size()) - foundedWordsCount;
    // For chapter 3, episode 2 the event is called "episode_time_up_3_2".
    EpisodeEndActions::LogPackageEvent("episode_time_up_" + stage::NumberFormat::ToDecimal(chapterNumber) + "_" +
                                           stage::NumberFormat::ToDecimal(episodeNumber),
                                       "items_remaining", remainingObjects);
    PlayersTrail::EpisodeFailed(chapterNumber);
    StartRoutine(ShowRandomWordPositionAfterFailed());
}

bool GameController::HasTimer() const { return stage::World::FindObjectOfType<Timer>() != nullptr; }

int GameController::GetRemainingTime() const {
    const Timer* t = stage::World::FindObjectOfType<Timer>();
    // 0 also stands for a missing timer; HasTimer tells the two apart.
    return t ? t->GetRemainingTime() : 0;
}

void GameController::ConvertTimeToCoins() {
    if (Timer* t = stage::World::FindObjectOfType<Timer>()) t->ConvertTimeToCoins();
}

void GameController::AddTime(int seconds) {
    // The hint manager resumes the episode with the hourglass effect.
    if (HintsManager* hints = HintsManager::Instance.Get()) {
        hints->AddTime(seconds);
        return;
    }
    if (DialogsController* dialogs = Dialogs()) dialogs->ShowLevelFailedDialog(false);
    // Clears the failure flags before time is added, so play is open again when the clock moves.
    ContinueGameAfterEnergyUse();
    ReleaseCamera();
    if (Timer* t = stage::World::FindObjectOfType<Timer>()) {
        t->AddSeconds(seconds);
    } else {
        stage::Log::Write("EPISODE", "no timer; the bought time is not added");
    }
    if (SFXPlayingGameplaySounds* sounds = Sounds()) sounds->PlayTimeHintSound();
}

void GameController::LanguageChanged() {
    // Each placed object knows its word in every language: old word to new word.
    std::map<std::string, std::string> renamed;
    for (const auto& ref : generatedFindableObjectsSet) {
        FindableObject* f = ref ? Findable(ref.Get()) : nullptr;
        if (!f) continue;
        // Read before SetLanguage overwrites it, because the old word is the key by which the
        // texts on screen are found.
        const std::string before = f->GetWord();
        f->SetLanguage();
        if (!before.empty()) renamed[before] = f->GetWord();
    }
    const auto translate = [&](const std::string& text) {
        const bool locked = EndsWith(text, lockIconText);
        // The lock text is no part of any word, so it is taken off for the lookup and put back
        // after the translation: "KEY" plus lock text becomes the new word plus lock text.
        const std::string word = locked ? text.substr(0, text.size() - std::char_traits<char>::length(lockIconText)) : text;
        auto it = renamed.find(word);
        // A text that belongs to no placed object stays as it is, and so does an empty one.
        if (it == renamed.end()) return text;
        return locked ? it->second + lockIconText : it->second;
    };
    for (const auto& ref : words) {
        if (stage::Text* slot = ref.Get(); slot && !slot->GetText().empty()) slot->SetText(translate(slot->GetText()));
    }
    // These remembered words are compared with slot texts and object words, so they have to change
    // in the same step as the slots.
    wordAftertool = translate(wordAftertool);
    toolWord = translate(toolWord);
    foundedWord = translate(foundedWord);
    _lupeHintWord = translate(_lupeHintWord);
    if (_gameModel) {
        std::vector<std::string> episodeWords;
        for (const std::string& word : _gameModel->GetEpisodeWords()) episodeWords.push_back(translate(word));
        // The model is built anew with the words in their old order, so index i still belongs to
        // object i.
        _gameModel = std::make_shared<GameModel>(_gameModel->GetChapterNumber(), _gameModel->GetEpisodeNumber(),
                                                 std::move(episodeWords), _gameModel->GetEpisodeInfo(),
                                                 translate(_gameModel->GetWordAfterTool()));
    }
    if (WordsPanelController* panel = _wordsPanelController.Get()) {
        const std::shared_ptr<stage::Font> font = LanguagesController::WordsFont();
        for (const auto& ref : panel->GetPanelWords()) {
            if (stage::Text* slot = ref.Get(); slot && LanguagesController::Instance) slot->SetFont(font);
        }
    }
}

void GameController::LogPlacementEvent(const std::string& name, const std::string& placement) const {
    // The placement is prefixed with the chapter: "lamp_2" in chapter 3 is sent as "3_lamp_2".
    EventsLogger::LogPackageEvent(name, "placement_id", stage::NumberFormat::ToDecimal(chapterNumber) + "_" + placement);
}

std::string GameController::PlayedEpisodeName() const {
    // Chapter 3, episode 2 gives "ch_3_ep_2".
    return "ch_" + stage::NumberFormat::ToDecimal(chapterNumber) + "_ep_" + stage::NumberFormat::ToDecimal(episodeNumber);
}

stage::Routine GameController::ShowRandomWordPositionAfterFailed() {
    // No pausing while the banner and the last hint run; ContinueGameAfterEnergyUse brings the
    // button back.
    SetActive(pauseButton.Get(), false);
    co_await ShowYourTimeIsUpText();
    // A free magnifier hint shows where one of the missing objects was.
    HintsManager* hints = HintsManager::Instance.Get();
    // Time is checked first, so no hint is spent once play has resumed. The wait outlasts the
    // hint's 0.6 second flight and the 0.8 seconds it stays on its goal.
    if (hints && timeIsUp && hints->UseLupeHint(false)) co_await stage::Wait(2.5);
    co_await stage::NextFrame();
    // Time bought while the banner ran (nothing offers it then, but keep it sound) ends this.
    if (!timeIsUp) co_return;
    if (DialogsController* dialogs = Dialogs()) {
        dialogs->ShowLevelFailedDialog(true);
    } else {
        stage::Log::Write("EPISODE", "no dialog manager; the failure dialog is not shown");
    }
}

stage::Routine GameController::ShowYourTimeIsUpText() {
    stage::Ref<stage::Object> banner = YourTimeIsUpObject;
    stage::Ref<stage::Object> image = YourTimeIsUpText;
    const stage::Camera* camera = stage::Camera::Main();
    // Nothing is shown unless banner, picture and camera are all there; the failure then goes
    // straight on to the dialog.
    if (!banner || !image || !camera) co_return;
    banner->SetActive(true);
    if (SFXPlayingGameplaySounds* sounds = Sounds()) {
        sounds->SetVolumeToBgMusic(0);
        sounds->PlayYourTimeIsUpSound();
    }
    const float a = camera->GetOrthographicSize();
    const stage::Vec3 c = camera->GetTransform().GetPosition();
    float halfHeight = 0;
    if (auto* picture = image->GetComponent<stage::UiImage>()) {
        // Half the picture's height is added to the start, so that the whole picture begins above
        // the view.
        if (picture->GetSprite()) halfHeight = picture->GetSprite()->GetSize().y / 2;
    }
    const stage::Vec3 start{c.x, c.y + a + halfHeight, 0};
    // With an orthographic size of 6, the camera at y 0 and a half height of 1, the picture drops
    // from y 7 to y 2, a third of the way up from the middle.
    const stage::Vec3 end{c.x, c.y + a / 3, 0};
    for (float elapsed = 0; elapsed < 0.5f; elapsed += stage::Time::DeltaTime()) {
        if (!image) co_return;
        image->GetTransform().SetPosition(stage::Mathf::Lerp(start, end, elapsed / 0.5f));
        co_await stage::NextFrame();
    }
    co_await stage::Wait(1.5);
    // The same path backwards, which takes the picture out of view before the banner is switched
    // off.
    for (float elapsed = 0; elapsed < 0.5f; elapsed += stage::Time::DeltaTime()) {
        if (!image) co_return;
        image->GetTransform().SetPosition(stage::Mathf::Lerp(end, start, elapsed / 0.5f));
        co_await stage::NextFrame();
    }
    if (banner) banner->SetActive(false);
    co_await stage::NextFrame();
}

// --- Start

stage::Routine GameController::EpisodeStart() {
    if (stage::UiImage* border = _border.Get()) border->GetObject()->SetActive(false);
    // A cutscene left mid-way in an earlier episode must not hold this one's taps or run its
    // completion here. The screen is kept awake here once the platform screen setting exists.
    Cutscene::ResetStaticState();
    // Found before the chapter is loaded, because InitCurrentChapter writes the drawn words into
    // this panel.
    _wordsPanelController = stage::World::FindObjectOfType<WordsPanelController>();
    ZoomOutAndBlockCamera(true);
    SetActive(YourTimeIsUpObject.Get(), false);
    SetActive(toolItem.Get(), false);
    SetActive(trailTemplate.Get(), false);
    SetActive(collectParticle.Get(), false);
    SetToolPanelAnimatorEnabled(false);

    // Sets chapter and episode number, the model and the placed objects, on which the rest of this
    // routine depends.
    co_await InitCurrentChapter();
    if (_unplayable) co_return;

    // The tutorial chapter plays without a clock; elsewhere the timer runs from the start.
    Timer* t = stage::World::FindObjectOfType<Timer>();
    TutorialManager* tutorial = Tutorial();
    if (tutorial) {
        if (t) t->HideTimer();
    } else {
        // Hidden until the opening is decided; the branches below, or the end of a conversation,
        // show it again.
        HideBottomWordsPanel(true);
        if (t) {
            t->ShowTimer();
            // The length of play comes from the episode's model.
            t->SetTimerTime(_gameModel ? _gameModel->GetTime() : 0);
        }
    }
    // The opening cutscene, or in the tutorial chapter's first episode the letter, else the
    // opening conversation. A cutscene gives play back itself; with a conversation showing, play
    // starts when it ends; otherwise now, with the episode's tutorial dialog if it has one.
    TutorialDialogsController* lessons = TutorialDialogs();
    DialogSystemController* story = DialogSystemController::Instance.Get();
    // Loaded before any branch tells the story about the start or asks whether it has something to
    // show.
    if (story) story->LoadConversations();
    // The letter takes precedence over an opening cutscene, which is not even looked up in that
    // case.
    const bool letter = chapterNumber == 0 && episodeNumber == 0 && tutorial;
    Cutscene* opening = letter ? nullptr : Cutscene::FindCutscene(episodeNumber, AppearingMoment::EPISODE_START);
    if (letter) {
        HideBottomWordsPanel(true);
        if (ClickableArea* area = stage::World::FindObjectOfType<ClickableArea>()) {
            area->ShowLetter();
        } else {
            stage::Log::Write("EPISODE", "the tutorial chapter has no letter; its conversation comes at once");
            // Acts as if the letter had been closed; without this step the first episode would not
            // get going.
            TutorialLetterPartIsOver();
        }
    } else if (opening) {
        if (episodeNumber != 0) HideBottomWordsPanel(true);
        opening->CheckCutsceneAvailability(AppearingMoment::EPISODE_START);
    } else if (story) {
        if (episodeNumber != 0) {
            story->OnEpisodeStart();
        } else {
            story->OnChapterShowsFirstTime();
        }
    }
    if (!letter && !opening && (!story || !story->NeedToShowConversation())) {
        if (lessons && lessons->LoadTutorials()) {
            // The clock must not run while the player reads the lesson.
            PauseTimer();
            lessons->ShowTutorial();
        } else if (chapterNumber != 0 || !tutorial) {
            HideBottomWordsPanel(false);
            ReleaseCamera();
        }
    }

    EventsLogger::LogPackageEvent("episode_opened", "episode_name", PlayedEpisodeName());
    SetActive(toolPanel.Get(), false);
    if (WordsPanelController* panel = _wordsPanelController.Get()) {
        // Taken after InitCurrentChapter has filled the panel, so the slots already carry their
        // first words and the availability check below can judge them.
        words = panel->GetPanelWords();
        unavailableWordsSkeletons = panel->GetUnavailableWordsSkeletons();
    }
    // The panel's first words may hold a tool or a clue that must wait.
    CheckWordsAvailability();
}

stage::Routine GameController::InitCurrentChapter() {
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        // The scene flow knows what the player has chosen, so its numbers win over the stored
        // progress.
        chapterNumber = flow->GetChapterNumber();
        episodeNumber = flow->GetEpisodeNumber();
    } else {
        // Started without the scene flow (a tool, a test): the chapter last chosen, at its
        // reached episode, as the flow itself would set them.
        chapterNumber = ProgressManager::GetLastPlayedChapterNumber();
        episodeNumber = ProgressManager::GetReachedEpisodeNumber(chapterNumber);
    }
    std::string path;
    if (PackagesController* packages = PackagesController::Instance.Get()) {
        path = packages->GetChapterPath(chapterNumber, episodeNumber);
    }
    // A scene may carry its chapter already (built by the tools); otherwise it comes from the
    // package's chapter template.
    stage::Object* chapterObject = nullptr;
    // A chapter found in the scene makes the download and the package template below unnecessary.
    if (Chapter* present = stage::World::FindObjectOfType<Chapter>()) chapterObject = present->GetObject();
    // Downloadable chapters come from the content loader, from its cache or the server.
    const PackageInfo* package = PackagesController::Current();
    DownloadableContentController* downloads = DownloadableContentController::Instance.Get();
    if (!chapterObject && package && downloads &&
        downloads->LoadChapter(package->GetPackageType(), chapterNumber, false)) {
        // The content arrives over several frames; asking the loader earlier would find nothing.
        co_await stage::Until([] { return !AssetLoader::sIsDownloading; });
        const AssetLoader* loader = AssetLoader::Instance.Get();
        chapterObject = loader ? loader->GetLoadedChapter() : nullptr;
        if (chapterObject) chapterObject->SetActive(true);
        // Once the loader has taken charge the package template is no fallback: a download that
        // brings no chapter leads to the unplayable exit below.
        path.clear();
    }
    if (!chapterObject && !path.empty()) chapterObject = stage::Resources::Instantiate(path);
    if (!chapterObject) {
        stage::Log::Write("EPISODE", "no chapter content at \"" + path + "\"");
        LeaveUnplayableEpisode();
        co_return;
    }
    // Kept as a handle, because the object has to be looked up again after the wait that follows.
    _chapterObject = chapterObject;
    co_await stage::EndOfFrame();
    // Lets the loading screen go, through the check set in Awake.
    sInstantiated = true;
    chapterObject = _chapterObject.Get();
    auto* chapter = chapterObject ? chapterObject->GetComponent<Chapter>() : nullptr;
    if (!chapter) {
        stage::Log::Write("EPISODE", "the chapter content has no Chapter component");
        co_return;
    }
    // The regions named by the chapter come first, and a Regions component on the same object is
    // the fallback.
    if (Regions* regions = chapter->GetRegions() ? chapter->GetRegions() : chapterObject->GetComponent<Regions>()) {
        Regions::InterfaceObjects ui;
        // Handed over before anything is drawn, so that the placement can take the interface into
        // account.
        ui.blocking = {timer.Get(), toolPanel.Get(), pauseButton.Get(), lupeHintButton.Get(), hourglassHintButton.Get()};
        ui.availableSpace = availableSpace.Get();
        regions->SetInterfaceObjects(std::move(ui));
    }
    // Must come before the objects are drawn on the next line, since they are placed for the view
    // that this call sets up.
    FitViewForGeneration(*chapterObject);
    const std::vector<stage::Object*> objects = chapter->SetChapterAndEpisodeNumber(chapterNumber, episodeNumber);
    if (objects.empty()) {
        stage::Log::Write("EPISODE", "nothing could be drawn for chapter " + std::to_string(chapterNumber) +
                                         " episode " + std::to_string(episodeNumber));
        LeaveUnplayableEpisode();
        co_return;
    }
    // Keeps the drawn order, which is the order of the model's words.
    generatedFindableObjectsSet.assign(objects.begin(), objects.end());
    _gameModel = chapter->GetGameModel();
    if (WordsPanelController* panel = _wordsPanelController.Get()) {
        panel->SetWords(_gameModel->GetEpisodeWords(), generatedFindableObjectsSet);
    }
    // The word a tool will reveal. Until the tool is used it is compared with the lock text
    // attached.
    wordAftertool = _gameModel->GetWordAfterTool();
}

void GameController::LeaveUnplayableEpisode() {
    // Set even when there is no scene flow to leave through, because EpisodeStart stops on this
    // flag.
    _unplayable = true;
    LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    if (!flow) {
        stage::Log::Write("EPISODE", "no scene flow; the unplayable episode stays on screen");
        return;
    }
    // An episode with nothing to find could never be won: the player goes back and is told.
    stage::Log::Write("EPISODE", "the episode cannot be played; back to the packages screen");
    // Requested before the packages screen is loaded, as this scene is about to be left.
    UnavailableEpisodeNotice::Show();
    flow->LoadPackagesScreen();
}

void GameController::FitViewForGeneration(stage::Object& chapterObject) {
    // The loading screen still holds the camera where the last scene left it, and the chapter's
    // own fitting runs only at its start: placements are judged against the view the episode
    // will show, with the interface laid out over it.
    auto* scaler = chapterObject.GetComponent<BackgroundScaler>();
    stage::Camera* camera = stage::Camera::Main();
    if (!scaler || !camera) return;
    camera->SetOrthographicSize(CameraMovement::MAX_SIZE);
    scaler->SetScaleToEpisode();
    // Comes last, so the interface is laid out for the new camera size and scale before placements
    // are measured against it.
    stage::Canvas::UpdateAll();
}

stage::UiImage* GameController::GetBorder() const { return _border.Get(); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::GameController, "GameController")
