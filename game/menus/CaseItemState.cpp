/*
 * Fills one case card from its package, the saved progress and the chapter data, and plays the
 * card's animations as routines. SetChapterNumber leads to SetStateToItem, which writes the texts
 * and pictures, picks the locked or the available face and binds the two buttons. A package has to
 * be set before the number, because without one the refresh only logs and leaves the card as it
 * was. The animation methods turn the screen's buttons off before they start a routine, and the
 * routine turns them on as its last step.
 */
#include "game/menus/CaseItemState.h"

#include <algorithm>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/CaseChaptersInfo.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/IMenuConversations.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/ClueFoundAnimation.h"
#include "game/menus/IMenuSounds.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PackagesScreen.h"
#include "game/menus/ProgressBarFill.h"
#include "game/menus/PackagesTexts.h"

namespace hog {

namespace {

void EnableAllButtons(bool enabled) {
    if (PackagesScreen* screen = PackagesScreen::Instance.Get()) screen->EnableAllButtonsClicks(enabled);
}

// Looked up afresh on each call instead of being kept, and the result may be null.
IMenuSounds* Sounds() { return stage::World::FindObjectOfType<IMenuSounds>(); }

}  // namespace

void CaseItemState::Describe(stage::Schema<CaseItemState>& s) {
    s.Field("_packageInfo", &CaseItemState::_packageInfo);
    s.Field("Progress", &CaseItemState::Progress);
    s.Field("ProgressParticle_20", &CaseItemState::ProgressParticle_20);
    s.Field("ProgressPercent", &CaseItemState::ProgressPercent);
    s.Field("ChapterNumberText", &CaseItemState::ChapterNumberText);
    s.Field("CharacterImage", &CaseItemState::CharacterImage);
    s.Field("CharacterName", &CaseItemState::CharacterName);
    s.Field("ChapterNameText", &CaseItemState::ChapterNameText);
    s.Field("_availableState", &CaseItemState::_availableState);
    s.Field("_lockedState", &CaseItemState::_lockedState);
    s.Field("_startButton", &CaseItemState::_startButton);
    s.Field("_playButton", &CaseItemState::_playButton);
    s.Field("CluesImages", &CaseItemState::CluesImages);
    s.Field("ClueFoundParticle", &CaseItemState::ClueFoundParticle);
    s.Field("energyIconOnPlayButton", &CaseItemState::energyIconOnPlayButton);
    s.Field("_lockAnim", &CaseItemState::_lockAnim);
    s.Field("_comingSoonText", &CaseItemState::_comingSoonText);
    s.Field("conversationId", &CaseItemState::conversationId);
    // ProgressParticle is not described here, since SetStateToItem sets it again from
    // ProgressParticle_20.
    s.State("CurrChapterNumber", &CaseItemState::CurrChapterNumber);
}

// A reference that yields no object is skipped, so callers can pass optional parts of the card
// without checking them.
void CaseItemState::SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

// The particles start hidden; the progress and clue routines hand them on when an animation needs
// them.
void CaseItemState::Awake() {
    for (const stage::Ref<stage::Object>& particle : ClueFoundParticle) SetShown(particle, false);
    SetShown(ProgressParticle_20, false);
}

// Builds the path from the 1-based case number, so CurrChapterNumber has to be set first. Without
// a package the result is null, which callers treat like absent data.
std::shared_ptr<CaseChaptersInfo> CaseItemState::Info(bool english) const {
    if (!_packageInfo) return nullptr;
    const std::string path = english ? ContentPaths::ChapterInfoMaster(*_packageInfo, CurrChapterNumber)
                                     : ContentPaths::ChapterInfo(*_packageInfo, CurrChapterNumber);
    return stage::Resources::Load<CaseChaptersInfo>(path);
}

stage::Vec3 CaseItemState::GetPlayButtonPosition() const {
    // A card without an energy icon gives its own position, so the caller still has a point to
    // work from.
    if (const stage::Object* icon = energyIconOnPlayButton.Get()) return icon->GetTransform().GetPosition();
    return GetObject()->GetTransform().GetPosition();
}

void CaseItemState::SetChapterNumber(int number) {
    // The incoming number counts from zero and cards count from one: 0 makes this case 1.
    // GetChapterNumber returns the shifted value, so passing that back in here would move the card
    // one case on.
    CurrChapterNumber = number + 1;
    SetStateToItem();
}

void CaseItemState::SetStateToItem() {
    if (!_packageInfo) {
        stage::Log::Write("MENU", "a case card has no package");
        return;
    }
    const int ep = ProgressManager::GetReachedEpisodeNumber(CurrChapterNumber, _packageInfo.get());
    const int reached = ProgressManager::GetReachedChapterNumber(_packageInfo.get());
    // Exactly one of the two buttons shows at this point: start at zero reached episodes, play
    // from the first on. A finished case loses both further down.
    if (stage::Button* b = _playButton.Get()) b->GetObject()->SetActive(ep != 0);
    if (stage::Button* b = _startButton.Get()) b->GetObject()->SetActive(ep == 0);

    const auto localized = Info(false);
    const auto english = Info(true);
    // Names come from the localized data when it exists and from the English data otherwise. The
    // picture, the clues and the question whether the case exists at all rest on the English data
    // alone.
    const auto named = localized ? localized : english;
    const auto texts = PackagesScreen::LoadTexts();
    if (stage::Text* t = ChapterNumberText.Get()) {
        // The built-in word stands in when the texts are missing or their label is empty, so case
        // 3 then reads "Case 3".
        t->SetText((texts && !texts->caseLabel.empty() ? texts->caseLabel : std::string("Case")) + " " +
                   stage::NumberFormat::ToDecimal(CurrChapterNumber));
        // The card after the package's last case only says more are coming; it has no number.
        t->GetObject()->SetActive(CurrChapterNumber <= _packageInfo->GetTotalChaptersCount());
    }
    if (named) {
        if (stage::Text* t = ChapterNameText.Get()) t->SetText(named->GetChapterName());
        if (stage::Text* t = CharacterName.Get()) t->SetText(named->GetCharacterName());
    } else {
        stage::Log::Write("MENU", "case " + std::to_string(CurrChapterNumber) + " has no case data");
    }
    if (english) {
        if (stage::UiImage* image = CharacterImage.Get()) image->SetSprite(english->GetCharacterImage().Get());
    }
    // Each episode is worth a fifth: 3 episodes fill 0.6 of the bar and read 60%. The minimum
    // keeps a count above five at a full bar and 100%.
    if (stage::UiImage* bar = Progress.Get()) bar->SetFillAmount(std::min(1.f, float(ep) * 0.2f));
    if (stage::Text* t = ProgressPercent.Get()) t->SetText(stage::NumberFormat::ToDecimal(std::min(100, ep * 20)) + "%");
    // FillProgress uses this reference, so it is set before the early return for a case without
    // data.
    ProgressParticle = ProgressParticle_20;
    if (english) {
        const auto& sprites = english->GetCluesSprites();
        const auto& unlocks = english->GetClueUnlockEpisodes();
        // The shortest of the three lists sets the limit, so uneven data cannot index past an end.
        // A clue with unlock episode 2 gets its sprite once ep is 3; slots not yet due keep the
        // image they have.
        for (size_t i = 0; i < CluesImages.size() && i < sprites.size() && i < unlocks.size(); ++i) {
            if (stage::UiImage* clue = CluesImages[i].Get(); clue && unlocks[i] < ep) clue->SetSprite(sprites[i].Get());
        }
    }

    if (stage::Text* t = _comingSoonText.Get()) {
        t->GetObject()->SetActive(!english);
        if (texts && !texts->comingSoon.empty()) t->SetText(texts->comingSoon);
    }
    if (!english) {
        // A case the game does not hold yet stays closed: nothing to start, nothing to spend.
        SetShown(_lockedState, true);
        SetShown(_availableState, false);
        // Leaving here also skips the button listeners and the report to the screen below.
        return;
    }

    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    const bool pending = flow && flow->NeedToUnlockChapter();
    // Case 1 is exempt from locking. With reached at 3, case 2 is open, case 4 is locked, and case
    // 3 is locked only while the flow has an unlock pending, so that UnlockCase still has a lock
    // to open.
    const bool locked = CurrChapterNumber >= reached && CurrChapterNumber != 1 && (pending || reached != CurrChapterNumber);
    SetShown(_lockedState, locked);
    SetShown(_availableState, !locked);
    // A finished case has nothing left to play. This must come after the first choice of buttons,
    // which would show the play button again.
    if (ep >= CASE_EPISODES) {
        if (stage::Button* b = _playButton.Get()) b->GetObject()->SetActive(false);
        if (stage::Button* b = _startButton.Get()) b->GetObject()->SetActive(false);
    }

    // The listeners hold a reference and resolve it at press time, because the card may be gone by
    // then.
    const stage::Ref<CaseItemState> self(this);
    if (stage::Button* play = _playButton.Get()) {
        // The card can be refreshed many times; without clearing, one press would run a listener
        // for each refresh.
        play->RemoveAllListeners();
        play->AddListener([self] {
            CaseItemState* item = self.Get();
            if (!item) return;
            if (PackagesScreen* screen = PackagesScreen::Instance.Get()) {
                screen->StartPlayAnimation(item->_packageInfo.get(), item->CurrChapterNumber, item->energyIconOnPlayButton.Get());
            }
        });
    }
    if (stage::Button* start = _startButton.Get()) {
        start->RemoveAllListeners();
        start->AddListener([self] {
            if (CaseItemState* item = self.Get()) item->OnStartPressed();
        });
    }
    // Applies to the last case at exactly five episodes. For a case that is being unlocked, the
    // same report to the screen comes from LastChapterCompleteAnimationCompleted.
    if (ep == CASE_EPISODES && CurrChapterNumber == _packageInfo->GetTotalChaptersCount()) {
        if (PackagesScreen* screen = PackagesScreen::Instance.Get()) screen->ChapterUnlocked();
    }
}

void CaseItemState::OnStartPressed() {
    // The buttons go off before the conversation is asked for, and the callback below turns them
    // on. The swap from start to play is made only on the buttons themselves; the next
    // SetStateToItem chooses again from the episode count.
    EnableAllButtons(false);
    if (stage::Button* b = _startButton.Get()) b->GetObject()->SetActive(false);
    const stage::Ref<CaseItemState> self(this);
    auto started = [self] {
        CaseItemState* item = self.Get();
        if (!item) return;
        if (stage::Button* b = item->_playButton.Get()) b->GetObject()->SetActive(true);
        if (stage::Button* b = item->_startButton.Get()) b->GetObject()->SetActive(false);
        EnableAllButtons(true);
    };
    const std::string number = stage::NumberFormat::ToDecimal(CurrChapterNumber);
    // The id begins with a slash, so the folder is joined without one, and the case number ends
    // the path: case 2 ends in menu_case_2. Both languages' paths are handed over.
    const std::string english = ContentPaths::LanguageFolder(ContentPaths::MASTER_LANGUAGE) + conversationId + number;
    const std::string localized = ContentPaths::LanguageFolder() + conversationId + number;
    IMenuConversations* conversations = stage::World::FindObjectOfType<IMenuConversations>();
    PackagesScreen* screen = PackagesScreen::Instance.Get();
    stage::Object* panel = screen ? screen->GetMainMenuGraphicConversation() : nullptr;
    // A missing conversation object and a refused conversation end the same way: the callback is
    // run directly, or the screen's buttons would stay off.
    if (!conversations || !conversations->ShowMenuConversation(english, localized, panel, started)) {
        // Without the client's conversation the case simply opens.
        stage::Log::Write("MENU", "no conversation for " + english + "; case " + number + " opens without it");
        started();
    }
}

void CaseItemState::AnimateProgress() {
    // Turned off now and not inside the routine, which first waits 0.8 seconds.
    EnableAllButtons(false);
    StartRoutine(FillProgress());
}

void CaseItemState::AnimateClue() {
    EnableAllButtons(false);
    StartRoutine(ClueAppearingAnimation());
}

void CaseItemState::LastChapterCompleteAnimationCompleted() {
    EnableAllButtons(false);
    // The screen hears of the unlock at once, while the flow is told at the end of UnlockCase.
    if (PackagesScreen* screen = PackagesScreen::Instance.Get()) screen->ChapterUnlocked();
    StartRoutine(UnlockCase());
}

stage::Routine CaseItemState::FillProgress() {
    co_await stage::Wait(0.8);
    if (IMenuSounds* sounds = Sounds()) sounds->PlayChapterProgressSound();
    const int ep = _packageInfo ? ProgressManager::GetReachedEpisodeNumber(CurrChapterNumber, _packageInfo.get()) : 0;
    // Replays the latest step, taking the episode just played as already counted: ep 3 runs from
    // 0.4 to 0.6. The clamp turns the -0.2 of ep 0 into 0.
    const float from = stage::Mathf::Clamp01(float(ep - 1) * 0.2f);
    const float to = stage::Mathf::Clamp01(float(ep) * 0.2f);
    co_await FillProgressBar(Progress, ProgressParticle, from, to, 1);
    EnableAllButtons(true);
}

stage::Routine CaseItemState::ClueAppearingAnimation() {
    co_await stage::Wait(2.33);
    const int ep = _packageInfo ? ProgressManager::GetReachedEpisodeNumber(CurrChapterNumber, _packageInfo.get()) : 0;
    const auto english = Info(true);
    if (english) {
        const int slot = UncoveredClueSlot(*english, CluesImages.size(), ep);
        co_await PlayClueFound(*english, slot, CluesImages, ClueFoundParticle, Sounds(), 0.4f);
    }
    // Once the last case's fifth episode is played, the card leaves for the main menu, but only
    // after the clue animation has been awaited.
    if (_packageInfo && CurrChapterNumber == _packageInfo->GetTotalChaptersCount() && ep == CASE_EPISODES) {
        if (MainMenu* menu = stage::World::FindObjectOfType<MainMenu>()) menu->BackToMainMenu();
    }
    EnableAllButtons(true);
}

stage::Routine CaseItemState::UnlockCase() {
    co_await stage::Wait(0.8);
    co_await stage::EndOfFrame();
    if (stage::SkeletonGraphic* lock = _lockAnim.Get()) lock->SetAnimation(0, "animation", false);
    if (IMenuSounds* sounds = Sounds()) sounds->PlayChapterUnlockSound();
    // Gives the lock animation time to be seen before the faces are swapped. The flow is told
    // after the swap, while the buttons are still off.
    co_await stage::Wait(1.7);
    SetShown(_lockedState, false);
    SetShown(_availableState, true);
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) flow->ChapterUnlocked();
    EnableAllButtons(true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::CaseItemState, "CaseItemState")
