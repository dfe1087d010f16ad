/*
 * Leads the player through the two episodes of the tutorial chapter with a pointing hand, pulsing
 * word labels and dialogs. Awake picks the episode and Start shows its objects. In the first
 * episode DialogClosed opens the guided part, StartTutorial marks the current word, and finds move
 * it on to the zoom lesson and then to idle reminders; the second can open with the hint lesson.
 * The shared state is index, the guided step, and foundedWordsCount, the finds so far.
 * WordFoundedAnimationStarted has to run before WordFounded for each find, since the latter reads
 * the count the former raises.
 */
#include "game/tutorials/TutorialManager.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/analytics/EventsLogger.h"
#include "game/economy/CurrenciesController.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/FindableObject.h"
#include "game/episode/GameController.h"
#include "game/episode/HintsManager.h"
#include "game/flow/ProgressManager.h"
#include "game/tutorials/TutorialDialogsController.h"

namespace hog {

namespace {

// Time for one half of the pulse, so growing and shrinking back together take one second.
constexpr float LABEL_PULSE_SECONDS = 0.5f;
// Added to a scale of 1, which makes the largest label scale 1.12.
constexpr float LABEL_PULSE_GROWTH = 0.12f;
constexpr float DIMMED_LABEL_ALPHA = 0.5f;

void SetShown(const stage::Ref<stage::Object>& ref, bool shown) {
    // An unset reference is passed over, so callers can hand in optional scene objects unchecked.
    if (stage::Object* o = ref.Get()) o->SetActive(shown);
}

TutorialDialogsController* Dialogs() { return stage::World::FindObjectOfType<TutorialDialogsController>(); }

// Gives an empty list without a game controller. Entries may be null, so each caller checks them.
std::vector<stage::Text*> PanelLabels() {
    GameController* game = GameController::Instance.Get();
    return game ? game->GetPanelWords() : std::vector<stage::Text*>{};
}

// An empty result stands for a null object or one without a FindableObject, and callers must not
// match it against a label.
std::string WordOf(stage::Object* o) {
    FindableObject* f = o ? o->GetComponent<FindableObject>() : nullptr;
    return f ? f->GetWord() : std::string();
}

std::string Decimal(int value) { return stage::NumberFormat::ToDecimal(value); }

}  // namespace

void TutorialManager::Describe(stage::Schema<TutorialManager>& s) {
    s.Field("firstEpisodeObjects", &TutorialManager::firstEpisodeObjects);
    s.Field("secondEpisodeObjects", &TutorialManager::secondEpisodeObjects);
    s.Field("lupeHintParticle", &TutorialManager::lupeHintParticle);
    s.Field("NeedToActivateAfterEpisodeEnd", &TutorialManager::NeedToActivateAfterEpisodeEnd);
    s.Field("hintWord", &TutorialManager::hintWord);
    s.Field("handObject", &TutorialManager::handObject);
    s.Field("handObjectForZoomTutorial", &TutorialManager::handObjectForZoomTutorial);
    s.Field("letter", &TutorialManager::letter);
    s.Field("letterTutorial", &TutorialManager::letterTutorial);
    s.Field("skipCanvas", &TutorialManager::skipCanvas);
    s.State("episodeNumber", &TutorialManager::episodeNumber);
    s.State("index", &TutorialManager::index);
    s.State("blockOtherObjectsClick", &TutorialManager::blockOtherObjectsClick);
    s.State("acceptOnlyLupeHintButton", &TutorialManager::acceptOnlyLupeHintButton);
    s.State("foundedWordsCount", &TutorialManager::foundedWordsCount);
    s.State("timerForHints", &TutorialManager::timerForHints);
    s.State("zoomInTutorialStarted", &TutorialManager::zoomInTutorialStarted);
    s.State("_handTarget", &TutorialManager::_handTarget);
}

void TutorialManager::Awake() {
    // The tutorial chapter has two episodes; a damaged store may say otherwise.
    episodeNumber = std::clamp(ProgressManager::GetReachedEpisodeNumber(0), 0, 1);
    // The hands start hidden because Shown(handObject) doubles as the test for whether a word is
    // being pointed at.
    SetShown(lupeHintParticle, false);
    SetShown(handObject, false);
    SetShown(handObjectForZoomTutorial, false);
    if (stage::Object* particle = lupeHintParticle.Get()) {
        stage::ParticleSystem::SetSimulationSpeedInChildren(*particle, PARTICLE_SIMULATION_SPEED);
    }
    SetShown(letter, episodeNumber == 0);
    if (stage::SkeletonAnimation* figure = letterTutorial.Get()) {
        std::string code = ProgressManager::GetLanguage();
        // The skin is looked up in lower case, so "EN" becomes "en". The lambda takes unsigned
        // char because tolower is undefined for negative char values. A missing skin is just
        // logged.
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (!figure->SetSkin(code)) stage::Log::Write("TUTORIAL", "the letter has no skin " + code);
    }
    if (episodeNumber == 1) SetShown(skipCanvas, false);
}

void TutorialManager::Start() {
    const auto& other = episodeNumber == 0 ? secondEpisodeObjects : firstEpisodeObjects;
    // The other episode's objects are hidden first, so an object listed in both ends up shown.
    for (const auto& ref : other) SetShown(ref, false);
    for (const auto& ref : Episode()) SetShown(ref, true);
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    // A missing wallet counts as zero hints. With 3 hints the second episode opens the hint lesson
    // and the first does nothing here; with 0, either episode goes straight to HintIsUsed, which
    // lifts the restrictions so the player isn't held to a button with nothing to spend.
    const int lupeHints = wallet ? wallet->GetLupeHintCount() : 0;
    if (lupeHints > 0 && episodeNumber == 1) StartHintTutorial();
    if (lupeHints <= 0) HintIsUsed();
    if (HintsManager* hints = HintsManager::Instance.Get()) hints->SetTutorialState(episodeNumber);
}

void TutorialManager::Update() {
    // Idle time counts in the first episode after two finds, and stands still while the hand is
    // out. The timer restarts even when ShowAnimationOnWord finds nothing to point at, so the next
    // try comes a full interval later.
    if (episodeNumber != 0 || foundedWordsCount < 2 || Shown(handObject)) return;
    timerForHints += stage::Time::DeltaTime();
    if (timerForHints > IDLE_HINT_SECONDS) {
        timerForHints = 0;
        ShowAnimationOnWord();
    }
}

const std::vector<stage::Ref<stage::Object>>& TutorialManager::Episode() const {
    return episodeNumber == 0 ? firstEpisodeObjects : secondEpisodeObjects;
}

std::vector<stage::Object*> TutorialManager::GetEpisodeObjects(int episode) const {
    std::vector<stage::Object*> objects;
    if (episode != 0 && episode != 1) return objects;
    for (const auto& ref : episode == 0 ? firstEpisodeObjects : secondEpisodeObjects) {
        // Unset references are dropped, so a position in this list may differ from the one index
        // refers to.
        if (stage::Object* o = ref.Get()) objects.push_back(o);
    }
    return objects;
}

std::string TutorialManager::GetCurrWord() const {
    // The negative test comes before the cast, since index is -1 once the guided part is over; the
    // word is then empty.
    if (index < 0 || size_t(index) >= Episode().size()) return {};
    return WordOf(Episode()[size_t(index)].Get());
}

stage::Text* TutorialManager::GetHighlightedLabel() const { return _highlighted.Get(); }

// The target counts just while the hand is active, so a scene without a hand object reports none.
stage::Object* TutorialManager::GetHandTarget() const { return Shown(handObject) ? _handTarget.Get() : nullptr; }

void TutorialManager::DialogClosed() {
    EventsLogger::LogEvent("tut_episode_started_" + Decimal(episodeNumber));
    // Zero selects the first guided word. The words arrow shown below stays until StartTutorial
    // takes it away.
    index = 0;
    if (episodeNumber == 0) SetShown(letter, false);
    if (GameController* game = GameController::Instance.Get()) game->ShowWordsTutorialArrow(true);
    if (TutorialDialogsController* dialogs = Dialogs()) dialogs->ShowTutorialWithId(STEP_FIND_FROM_LIST);
}

// Marks the word at index, first for step 0 and again from WordFounded for step 1. Objects and
// panel labels are paired by position, so both lists need the same order. With index 1 and four
// labels, label 1 pulses at full alpha while 0, 2 and 3 drop to 0.5.
void TutorialManager::StartTutorial() {
    if (index < 0 || size_t(index) >= Episode().size()) return;
    GameController* game = GameController::Instance.Get();
    if (game) game->ShowWordsTutorialArrow(false);
    if (index == 1) {
        if (TutorialDialogsController* dialogs = Dialogs()) dialogs->HideDialog();
    }
    stage::Object* target = Episode()[size_t(index)].Get();
    const std::vector<stage::Text*> labels = PanelLabels();
    for (size_t i = 0; i < labels.size(); ++i) {
        stage::Text* label = labels[i];
        if (!label) continue;
        if (int(i) == index) {
            if (target) ShowHandAt(*target);
            StartLabelAnimation(*label);
            EventsLogger::LogEvent("tut_started_for_word_" + EventsLogger::WithUnderscores(label->GetText()));
            label->SetAlpha(1);
        } else {
            // Without this comparison, a dimmed label further down the list would stop the pulse
            // just started on the current one.
            if (_highlighted.Get() == label) StopLabelAnimation();
            label->SetAlpha(DIMMED_LABEL_ALPHA);
        }
    }
}

void TutorialManager::WordFoundedAnimationStarted() {
    // Raised before WordFounded runs: at the third find the count is already 3 there, which is
    // what triggers the zoom out.
    foundedWordsCount += 1;
    HideHand();
    StopLabelAnimation();
}

void TutorialManager::WordFounded(const std::string& word) {
    // From the second find on, each find restarts the wait for the idle reminder.
    if (foundedWordsCount > 1) {
        timerForHints = 0;
        if (episodeNumber == 0 && foundedWordsCount == 3) {
            if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->ZoomOutCamera();
        }
    }
    EventsLogger::LogEvent("tut_word_found_" + EventsLogger::WithUnderscores(word));
    // The second episode has no guided steps, and -1 marks them as finished in the first, so later
    // finds stop here.
    if (episodeNumber != 0 || index == -1) return;
    // DialogClosed left 0: the first find makes it 1 and the second word is marked, the second
    // find makes it 2 and falls through to the zoom lesson.
    index += 1;
    if (index == 1) {
        StartTutorial();
        return;
    }
    // Must come before StartZoomTutorial, which opens a dialog of its own that this call would
    // otherwise close.
    if (TutorialDialogsController* dialogs = Dialogs()) dialogs->HideDialog();
    StartZoomTutorial();
    blockOtherObjectsClick = false;
    index = -1;
    HideHand();
    // Undoes the dimming StartTutorial applied to the labels outside the guided step.
    for (stage::Text* label : PanelLabels()) {
        if (label) label->SetAlpha(1);
    }
}

void TutorialManager::StartHintTutorial() {
    // Stays set until HintIsUsed clears it.
    acceptOnlyLupeHintButton = true;
    if (HintsManager* hints = HintsManager::Instance.Get()) hints->SetHandImageVisible(true);
    EventsLogger::LogEvent("tut_episode_started_" + Decimal(episodeNumber));
    EventsLogger::LogEvent("tut_lupe_hint_started");
}

// Ends the hint lesson by clearing both input flags. Start also calls it when there are no hints,
// so it can't rely on StartHintTutorial having run.
void TutorialManager::HintIsUsed() {
    blockOtherObjectsClick = false;
    acceptOnlyLupeHintButton = false;
    // Hiding the hand also closes the lesson's bubble.
    if (HintsManager* hints = HintsManager::Instance.Get()) hints->SetHandImageVisible(false);
    SetManagerColliderEnabled(true);
    if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->BlockUpdateFuncs(false);
    EventsLogger::LogEvent("hint_highlight_used_with_tutorial");
}

void TutorialManager::StartZoomTutorial() {
    zoomInTutorialStarted = true;
    if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->BlockUpdateFuncs(false);
    SetManagerColliderEnabled(true);
    if (TutorialDialogsController* dialogs = Dialogs()) dialogs->ShowTutorialWithId(STEP_ZOOM);
    SetShown(handObjectForZoomTutorial, true);
}

void TutorialManager::HideZoomTutorial() {
    // The zoom hand goes first, because ShowAnimationOnWord returns early while it is shown.
    SetShown(handObjectForZoomTutorial, false);
    if (TutorialDialogsController* dialogs = Dialogs()) dialogs->HideDialog();
    ShowAnimationOnWord();
}

// Points at the first unfound object, searching from position foundedWordsCount: after 2 finds
// among 5 objects it tries 2, 3 and 4. An object whose word has no label is passed over, and if
// none fits nothing changes.
void TutorialManager::ShowAnimationOnWord() {
    if (foundedWordsCount < 2 || Shown(handObject) || Shown(handObjectForZoomTutorial)) return;
    const auto& objects = Episode();
    if (size_t(foundedWordsCount) >= objects.size()) return;
    const std::vector<stage::Text*> labels = PanelLabels();
    for (size_t i = size_t(foundedWordsCount); i < objects.size(); ++i) {
        stage::Object* o = objects[i].Get();
        const FindableObject* f = o ? o->GetComponent<FindableObject>() : nullptr;
        if (!f || f->IsFounded()) continue;
        const std::string word = WordOf(o);
        for (stage::Text* label : labels) {
            // Labels are matched by text here, not by position as in StartTutorial. The empty
            // check keeps an object without a word from matching a blank label.
            if (!label || word.empty() || label->GetText() != word) continue;
            ShowHandAt(*o);
            StartLabelAnimation(*label);
            return;
        }
    }
}

void TutorialManager::OnEpisodeEnd() {
    EventsLogger::LogEvent("tut_episode_completed_" + Decimal(episodeNumber));
    if (episodeNumber != 1) return;
    for (const auto& ref : NeedToActivateAfterEpisodeEnd) SetShown(ref, true);
}

void TutorialManager::ShowHandAt(stage::Object& target) {
    stage::Object* hand = handObject.Get();
    stage::Vec3 at = target.GetTransform().GetPosition();
    // The collider's centre is preferred to the transform position, which may lie away from the
    // visible middle of the object.
    if (auto* collider = target.GetComponent<stage::Collider2D>()) at = collider->GetBounds().Center();
    if (hand) {
        float height = 0;
        if (auto* sprite = hand->GetComponent<stage::SpriteRenderer>(); sprite && sprite->GetSprite()) {
            // Sprite height times the hand's own scale: a sprite 2 units high at scale 0.5 gives
            // 1, so the hand is raised by HAND_RAISE times 1. Without a sprite the height stays 0
            // and the hand sits on the point itself.
            height = sprite->GetSprite()->GetSize().y * hand->GetTransform().GetLocalScale().y;
        }
        // Hand and particle keep their own z, so moving them to a target leaves their depth
        // unchanged.
        const float z = hand->GetTransform().GetPosition().z;
        hand->GetTransform().SetPosition({at.x, at.y + HAND_RAISE * height, z});
        hand->SetActive(true);
    }
    if (stage::Object* particle = lupeHintParticle.Get()) {
        particle->GetTransform().SetPosition({at.x, at.y, particle->GetTransform().GetPosition().z});
        particle->SetActive(true);
        for (auto* system : particle->GetComponentsInChildren<stage::ParticleSystem>(true)) system->Play();
    }
    _handTarget = &target;
    // The old bounce is stopped so that two routines don't move one hand. The new one starts after
    // the hand is placed, as it takes the current position for its top.
    if (arrowRoutine) StopRoutine(arrowRoutine);
    arrowRoutine = StartRoutine(HandBounce(handObject));
}

void TutorialManager::HideHand() {
    SetShown(lupeHintParticle, false);
    SetShown(handObject, false);
    // HandBounce loops for as long as its hand exists, so hiding the hand isn't enough to end it.
    if (arrowRoutine) StopRoutine(arrowRoutine);
    arrowRoutine = {};
    _handTarget = nullptr;
}

// Moves the hand down by HAND_BOUNCE on leg 0 and back up on leg 1, each over HAND_BOUNCE_SECONDS.
// That time must be above zero: otherwise the inner loop would never reach its frame wait and the
// outer one would spin forever.
stage::Routine TutorialManager::HandBounce(stage::Ref<stage::Object> hand) {
    if (!hand) co_return;
    const stage::Vec3 top = hand->GetTransform().GetPosition();
    const stage::Vec3 bottom{top.x, top.y - HAND_BOUNCE, top.z};
    while (true) {
        for (int leg = 0; leg < 2; ++leg) {
            const stage::Vec3 from = leg == 0 ? top : bottom;
            const stage::Vec3 to = leg == 0 ? bottom : top;
            for (float elapsed = 0; elapsed < HAND_BOUNCE_SECONDS; elapsed += stage::Time::DeltaTime()) {
                // Checked again on every step because the hand may be destroyed between frames.
                if (!hand) co_return;
                hand->GetTransform().SetPosition(stage::Mathf::Lerp(from, to, elapsed / HAND_BOUNCE_SECONDS));
                co_await stage::NextFrame();
            }
        }
    }
}

void TutorialManager::StartLabelAnimation(stage::Text& label) {
    // Stopping first returns the previous label to normal size and keeps the pulse to one label at
    // a time.
    StopLabelAnimation();
    _highlighted = &label;
    _labelRoutine = StartRoutine(LabelPulse(_highlighted));
}

void TutorialManager::StopLabelAnimation() {
    if (_labelRoutine) StopRoutine(_labelRoutine);
    _labelRoutine = {};
    // The routine can be halted in mid-growth, so the scale is put back to 1 here.
    if (stage::Text* label = _highlighted.Get()) label->GetTransform().SetLocalScale(1.0f);
    _highlighted = nullptr;
}

stage::Routine TutorialManager::LabelPulse(stage::Ref<stage::Text> label) {
    // The guided word breathes: up a little and back, until its object is found.
    for (float elapsed = 0;; elapsed += stage::Time::DeltaTime()) {
        if (!label) co_return;
        // Phase runs from 0 to 2 and t folds it into a rise and a fall. At 0.25 s phase is 0.5 and
        // the scale 1.06; at 0.5 s it peaks at 1.12; at 0.75 s phase is 1.5, t is 0.5 and the
        // scale is 1.06 again.
        const float phase = std::fmod(elapsed, 2 * LABEL_PULSE_SECONDS) / LABEL_PULSE_SECONDS;
        const float t = phase < 1 ? phase : 2 - phase;
        label->GetTransform().SetLocalScale(1 + LABEL_PULSE_GROWTH * t);
        co_await stage::NextFrame();
    }
}

void TutorialManager::SetManagerColliderEnabled(bool enabled) {
    if (auto* box = GetComponent<stage::BoxCollider2D>()) box->SetEnabled(enabled);
}

// An unset reference counts as not shown. The object's own active flag is read, whatever the state
// of its parents.
bool TutorialManager::Shown(const stage::Ref<stage::Object>& ref) {
    const stage::Object* o = ref.Get();
    return o && o->IsActiveSelf();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::TutorialManager, "TutorialManager")
