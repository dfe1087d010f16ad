#include "game/episode/HintsManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/WorldText.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/ShineMaterial.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/analytics/EventsLogger.h"
#include "game/analytics/PlayersTrail.h"
#include "game/economy/CurrenciesController.h"
#include "game/episode/BuyHintsDialog.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/GameController.h"
#include "game/episode/IHintsTutorial.h"
#include "game/episode/Timer.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/DialogsController.h"
#include "game/sound/SFXPlayingGameplaySounds.h"
#include "game/tutorials/TutorialDialogsController.h"

namespace hog {

namespace {

void SetShown(const stage::Ref<stage::Object>& ref, bool shown) {
    if (stage::Object* o = ref.Get()) o->SetActive(shown);
}

bool IsShown(const stage::Ref<stage::Object>& ref) {
    const stage::Object* o = ref.Get();
    return o && o->IsActiveSelf();
}

IHintsTutorial* Tutorial() { return stage::World::FindObjectOfType<IHintsTutorial>(); }

void HideTutorialHintDialog() {
    if (auto* lessons = stage::World::FindObjectOfType<TutorialDialogsController>()) lessons->HideHintDialog();
}

// The chapter and episode the scene flow plays (the last played ones without it).
std::pair<int, int> PlayedEpisode() {
    if (const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        return {flow->GetChapterNumber(), flow->GetEpisodeNumber()};
    }
    const int chapter = ProgressManager::GetLastPlayedChapterNumber();
    return {chapter, ProgressManager::GetReachedEpisodeNumber(chapter)};
}

// Opens the buy-hints dialog on one of its pages.
void OpenBuyHints(bool magnifier) {
    DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>();
    if (!dialogs) {
        stage::Log::Write("HINTS", "no dialog manager; the buy-hints dialog is not shown");
        return;
    }
    dialogs->ShowBuyHintsDialog(true);
    if (BuyHintsDialog* dialog = stage::World::FindObjectOfType<BuyHintsDialog>()) {
        magnifier ? dialog->SetLupeTab() : dialog->SetHourglassTab();
    }
}

void PlayTimeHintSound() {
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) sounds->PlayTimeHintSound();
}

}  // namespace

void HintsManager::Describe(stage::Schema<HintsManager>& s) {
    s.Field("Timer", &HintsManager::Timer);
    s.Field("TimerAnimMaterial", &HintsManager::TimerAnimMaterial);
    s.Field("AddedSeconds", &HintsManager::AddedSeconds);
    s.Field("_lupeHintPanel", &HintsManager::_lupeHintPanel);
    s.Field("_timerHintPanel", &HintsManager::_timerHintPanel);
    s.Field("lupeHintCount", &HintsManager::lupeHintCount);
    s.Field("timeHintCount", &HintsManager::timeHintCount);
    s.Field("lupePlusSign", &HintsManager::lupePlusSign);
    s.Field("timePlusSign", &HintsManager::timePlusSign);
    s.Field("LupeHandImage", &HintsManager::LupeHandImage);
    s.Field("HourglassHandImage", &HintsManager::HourglassHandImage);
    s.Field("LupeHintParticle", &HintsManager::LupeHintParticle);
    s.State("lupeHintIsActive", &HintsManager::lupeHintIsActive);
    s.State("tutorialLupeHIntAlreadyUsed", &HintsManager::tutorialLupeHIntAlreadyUsed);
    s.State("lupeHintWord", &HintsManager::lupeHintWord);
    s.Method("LupeHintButtonClicked", &HintsManager::LupeHintButtonClicked);
    s.Method("UseHourglassHint", &HintsManager::UseHourglassHint);
}

void HintsManager::Start() {
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    _isInstance = true;
    if (stage::Object* timer = Timer.Get()) {
        if (auto* image = timer->GetComponent<stage::UiImage>()) image->SetMaterial(nullptr);
    }
    SetShown(AddedSeconds, false);
    SetShown(LupeHintParticle, false);
    SetShown(LupeHandImage, false);
    SetShown(HourglassHandImage, false);
    UpdateHintsInfo();
    // The first episodes of chapter 1 teach the magnifier alone; the hourglass comes later.
    const auto [chapter, episode] = PlayedEpisode();
    _hourglassHidden = chapter == 1 && episode >= 0 && episode <= 2;
    SetShown(_timerHintPanel, !_hourglassHidden);
}

void HintsManager::OnDestroy() {
    if (_isInstance) Instance = nullptr;
}

void HintsManager::UpdateHintsInfo() {
    const CurrenciesController* wallet = CurrenciesController::Instance.Get();
    const int lupe = wallet ? wallet->GetLupeHintCount() : 0;
    const int time = wallet ? wallet->GetTimeHintCount() : 0;
    if (stage::Text* t = lupeHintCount.Get()) t->SetText(stage::NumberFormat::ToDecimal(lupe));
    if (stage::Text* t = timeHintCount.Get()) t->SetText(stage::NumberFormat::ToDecimal(time));
    // A damaged store may hold a negative stock: it is as empty as 0.
    SetShown(lupePlusSign, lupe <= 0);
    SetShown(timePlusSign, time <= 0);
}

// --- Tutorial

void HintsManager::SetTutorialState(int episodeNumber) {
    _hourglassHidden = true;
    _lupeHidden = episodeNumber == 0;
    SetShown(_timerHintPanel, false);
    SetShown(_lupeHintPanel, !_lupeHidden);
}

void HintsManager::SetHandImageVisible(bool visible) {
    if (visible) {
        if (IsShown(LupeHintParticle)) return;
        SetShown(LupeHandImage, true);
        return;
    }
    HideTutorialHintDialog();
    SetShown(LupeHandImage, false);
}

void HintsManager::StartHourglassHintTutorial() { SetShown(HourglassHandImage, true); }

void HintsManager::SetHourglassHandImageVisible(bool visible) {
    if (visible) return;
    HideTutorialHintDialog();
    SetShown(HourglassHandImage, false);
}

// --- Hourglass

void HintsManager::UseHourglassHint() {
    GameController* game = GameController::Instance.Get();
    if (game && (game->GetGameStatus() || game->GetTimeIsUp())) return;
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (!wallet) {
        stage::Log::Write("HINTS", "no wallet; the hourglass is not used");
        return;
    }
    if (wallet->GetTimeHintCount() <= 0) {
        OpenBuyHints(false);
        return;
    }
    const bool withTutorial = IsShown(HourglassHandImage);
    if (!withTutorial) {
        hog::Timer* timer = stage::World::FindObjectOfType<hog::Timer>();
        const int remaining = timer ? timer->GetRemainingTime() : 0;
        EventsLogger::LogPackageEvent("hint_timer_used", "episode_name", EventsLogger::CurrentEpisodeName());
        EventsLogger::LogEvent("hint_timer_used_remaining_time", "average_time", double(remaining));
        LogHintPlacements("hint_timer_used_on_placement");
        PlayersTrail::Append(PlayersTrail::TIME_HINT_USED);
    } else {
        EventsLogger::LogEvent("hint_timer_used_with_tutorial");
    }
    if (!wallet->UseTimeHint()) return;
    UpdateHintsInfo();
    if (hog::Timer* timer = stage::World::FindObjectOfType<hog::Timer>()) timer->AddSecondsFromHint();
    PlayTimeHintSound();
    StartRoutine(HourglassHint(HOURGLASS_SECONDS));
    if (withTutorial) {
        SetShown(HourglassHandImage, false);
        if (auto* lessons = stage::World::FindObjectOfType<TutorialDialogsController>()) lessons->FinishHourglassTutorial();
    }
}

void HintsManager::AddTime(int seconds) {
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) {
        dialogs->ShowLevelFailedDialog(false);
    }
    if (GameController* game = GameController::Instance.Get()) game->ContinueGameAfterEnergyUse();
    if (hog::Timer* timer = stage::World::FindObjectOfType<hog::Timer>()) {
        timer->AddSeconds(seconds);
    } else {
        stage::Log::Write("HINTS", "no timer; the bought time is not added");
    }
    PlayTimeHintSound();
    StartRoutine(HourglassHint(seconds));
}

stage::Routine HintsManager::HourglassHint(int seconds) {
    stage::Ref<stage::UiImage> image;
    if (stage::Object* timer = Timer.Get()) image = timer->GetComponent<stage::UiImage>();
    const std::shared_ptr<stage::ShineMaterial> shine = TimerAnimMaterial.Get();
    if (shine) shine->SetFloat(stage::ShineMaterial::POSITION, 0);
    if (image && shine) image->SetMaterial(shine);
    stage::Ref<stage::Object> label = AddedSeconds;
    if (stage::Object* l = label.Get()) {
        // The label and its shadow say the same.
        for (auto* text : l->GetComponentsInChildren<stage::WorldText>(true)) {
            text->SetText("+" + stage::NumberFormat::ToDecimal(seconds) + " sec");
        }
        l->GetTransform().SetPosition({0, 0, 0});
        l->GetTransform().SetLocalScale(0.0f);
        l->SetActive(true);
    }
    for (float elapsed = 0; elapsed < LABEL_GROW_SECONDS;) {
        elapsed += stage::Time::DeltaTime();
        if (stage::Object* l = label.Get()) l->GetTransform().SetLocalScale(stage::Mathf::Clamp01(elapsed / LABEL_GROW_SECONDS));
        co_await stage::NextFrame();
    }
    const stage::Vec3 from{0, 0, 0};
    const stage::Vec3 to{0, 1, 0};
    for (float elapsed = 0; elapsed < LABEL_RISE_SECONDS;) {
        elapsed += stage::Time::DeltaTime();
        const float t = stage::Mathf::Clamp01(elapsed / LABEL_RISE_SECONDS);
        if (stage::Object* l = label.Get()) {
            l->GetTransform().SetLocalScale(1.0f);
            l->GetTransform().SetPosition(stage::Mathf::Lerp(from, to, t));
        }
        if (shine) shine->SetFloat(stage::ShineMaterial::POSITION, t);
        co_await stage::NextFrame();
    }
    if (stage::UiImage* i = image.Get()) i->SetMaterial(nullptr);
    SetShown(label, false);
    co_await stage::NextFrame();
    if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->BlockUpdateFuncs(false);
}

// --- Magnifier

bool HintsManager::UseLupeHint(bool subtractHintCount) {
    GameController* game = GameController::Instance.Get();
    if (lupeHintIsActive || IsShown(HourglassHandImage)) return false;
    if (subtractHintCount && game && (game->GetGameStatus() || game->GetTimeIsUp())) return false;
    IHintsTutorial* tutorial = Tutorial();
    if (tutorial) tutorial->HintIsUsed();
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (subtractHintCount && !wallet) {
        stage::Log::Write("HINTS", "no wallet; the magnifier is not used");
        return false;
    }
    if (subtractHintCount && wallet->GetLupeHintCount() <= 0) {
        OpenBuyHints(true);
        return false;
    }
    if (subtractHintCount) {
        hog::Timer* timer = stage::World::FindObjectOfType<hog::Timer>();
        const int remaining = timer ? timer->GetRemainingTime() : 0;
        EventsLogger::LogPackageEvent("hint_highlight_used", "episode_name", EventsLogger::CurrentEpisodeName());
        EventsLogger::LogPackageEvent("hint_highlight_used_remaining_time", "average_time", double(remaining));
        LogHintPlacements("hint_highlight_used_on_placement");
        PlayersTrail::Append(PlayersTrail::LUPE_HINT_USED);
    }
    stage::Object* sparkle = LupeHintParticle.Get();
    if (!game || !sparkle) {
        stage::Log::Write("HINTS", "no episode or no sparkle; the magnifier points at nothing");
        return false;
    }
    bool found = false;
    bool blockedCamera = false;
    if (!tutorial) {
        if (CameraMovement* camera = CameraMovement::Instance.Get()) {
            blockedCamera = !camera->IsBlocked();
            camera->ZoomOutCamera();
            camera->BlockUpdateFuncs(true);
        }
        found = game->AnimateLupeHintForRandomWord(*sparkle);
    } else if (tutorialLupeHIntAlreadyUsed) {
        found = game->AnimateLupeHintForRandomWord(*sparkle);
    } else {
        tutorialLupeHIntAlreadyUsed = true;
        stage::Object* hinted = tutorial->GetHintWordObject();
        found = hinted != nullptr;
        if (hinted) game->AnimateLupeHintForWord(*sparkle, *hinted);
    }
    lupeHintIsActive = true;
    if (found) {
        if (subtractHintCount) {
            wallet->UseLupeHint();
            UpdateHintsInfo();
        }
        SetHandImageVisible(false);
    } else {
        lupeHintIsActive = false;
        // Nothing to point at: the camera this call blocked is free again.
        if (blockedCamera) {
            if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->BlockUpdateFuncs(false);
        }
    }
    // The sparkle lingers: its particles run slower.
    stage::ParticleSystem::SetSimulationSpeedInChildren(*sparkle, SPARKLE_SIMULATION_SPEED);
    if (!found) return false;
    if (SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get()) sounds->PlayMagnifierHintSound();
    return true;
}

void HintsManager::HideSparkle() { SetShown(LupeHintParticle, false); }

void HintsManager::WordChoosen(const std::string& word) {
    if (lupeHintIsActive && word == lupeHintWord) {
        HideSparkle();
        lupeHintIsActive = false;
        lupeHintWord.clear();
        if (CameraMovement* camera = CameraMovement::Instance.Get()) camera->BlockUpdateFuncs(false);
    }
    SetHandImageVisible(false);
}

void HintsManager::WordAfterToolIsAvailable() {
    HideSparkle();
    lupeHintIsActive = false;
    lupeHintWord.clear();
}

void HintsManager::LogHintPlacements(const std::string& name) const {
    const GameController* game = GameController::Instance.Get();
    if (!game) return;
    for (const stage::Object* o : game->GetFindableObjects()) {
        if (o) EventsLogger::LogPackageEvent(name, "placement_id", EventsLogger::WithUnderscores(o->GetName()));
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::HintsManager, "HintsManager")
