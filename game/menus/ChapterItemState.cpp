/*
 * Fills one story chapter's card from its package, progress and chapter data, and animates the
 * return from an episode and the opening of the lock. SetChapterNumber leads to SetStateToItem,
 * which shows either a coming-soon face, a locked face or an open one. If the flow has an unlock
 * pending for this very chapter, the card is first drawn locked and UnlockChapter then starts
 * three routines that open it side by side. Update pulses the play button of the reached chapter
 * until it is pressed. The screen's buttons are off during an animation, and the routines turn
 * them on again.
 */
#include "game/menus/ChapterItemState.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/ChapterInfo.h"
#include "game/flow/ContentPaths.h"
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

// Speed is in radians per second, so one pulse takes about 1.57 seconds, and the button's scale
// swings between 0.94 and 1.06.
constexpr float PULSE_SPEED = 4;
constexpr float PULSE_AMOUNT = 0.06f;

IMenuSounds* Sounds() { return stage::World::FindObjectOfType<IMenuSounds>(); }

// Without a packages screen this does nothing, so the routines can call it at any time.
void EnableAllButtons(bool enabled) {
    if (PackagesScreen* screen = PackagesScreen::Instance.Get()) screen->EnableAllButtonsClicks(enabled);
}

// Moves a group's object by dy from its resting anchored position.
void PlaceAt(stage::CanvasGroup* group, stage::Vec2 rest, float dy) {
    if (!group) return;
    // The offset is added to the resting position and not to the current one, so repeated frames
    // do not add up and dy 0 brings the group exactly home.
    if (auto* rect = group->GetObject()->GetComponent<stage::RectTransform>()) rect->SetAnchoredPosition({rest.x, rest.y + dy});
}

// Has to be read before the first PlaceAt, or a moved position would become the resting one. The
// zero returned for a missing rect does no harm, because PlaceAt skips such a group too.
stage::Vec2 RestOf(stage::CanvasGroup* group) {
    auto* rect = group ? group->GetObject()->GetComponent<stage::RectTransform>() : nullptr;
    return rect ? rect->GetAnchoredPosition() : stage::Vec2{};
}

}  // namespace

void ChapterItemState::Describe(stage::Schema<ChapterItemState>& s) {
    s.Field("_packageInfo", &ChapterItemState::_packageInfo);
    s.Field("bg", &ChapterItemState::bg);
    s.Field("AvailableState", &ChapterItemState::AvailableState);
    s.Field("LockedState", &ChapterItemState::LockedState);
    s.Field("ComingSoonState", &ChapterItemState::ComingSoonState);
    s.Field("lockImageForComingSoon", &ChapterItemState::lockImageForComingSoon);
    s.Field("textForComingSoon", &ChapterItemState::textForComingSoon);
    s.Field("Progress", &ChapterItemState::Progress);
    s.Field("ProgressParticle_20", &ChapterItemState::ProgressParticle_20);
    s.Field("ProgressParticle_50", &ChapterItemState::ProgressParticle_50);
    s.Field("GiftIcon", &ChapterItemState::GiftIcon);
    s.Field("ChapterNumberText", &ChapterItemState::ChapterNumberText);
    s.Field("ChapterNameText", &ChapterItemState::ChapterNameText);
    s.Field("ProgressPercent", &ChapterItemState::ProgressPercent);
    s.Field("PlayLabel", &ChapterItemState::PlayLabel);
    s.Field("LockedDescriptionText", &ChapterItemState::LockedDescriptionText);
    s.Field("LocationUnlockedImage", &ChapterItemState::LocationUnlockedImage);
    s.Field("mLocationImage", &ChapterItemState::mLocationImage);
    s.Field("mPlayButton", &ChapterItemState::mPlayButton);
    s.Field("energyIconOnPlayButton", &ChapterItemState::energyIconOnPlayButton);
    s.Field("CluesImages", &ChapterItemState::CluesImages);
    s.Field("ClueFoundParticle", &ChapterItemState::ClueFoundParticle);
    s.Field("mLockButton", &ChapterItemState::mLockButton);
    s.Field("mLockImage", &ChapterItemState::mLockImage);
    s.Field("mCluesSection", &ChapterItemState::mCluesSection);
    s.Field("mUnlockDescription", &ChapterItemState::mUnlockDescription);
    s.Field("mProgressGroup", &ChapterItemState::mProgressGroup);
    s.Field("mChapterNameGroup", &ChapterItemState::mChapterNameGroup);
    s.Field("topPanel", &ChapterItemState::topPanel);
    s.Field("invisiblePoint", &ChapterItemState::invisiblePoint);
    s.State("CurrChapterNumber", &ChapterItemState::CurrChapterNumber);
    s.State("_pulsing", &ChapterItemState::_pulsing);
}

void ChapterItemState::SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

// A missing group is skipped, so the fades can run on a card that lacks some of its parts.
void ChapterItemState::SetAlpha(const stage::Ref<stage::CanvasGroup>& group, float alpha) {
    if (stage::CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
}

// Chapter 0 counts 50 for each episode whatever its maximum. Elsewhere the product is taken before
// the integer division, so 2 of 3 gives 66 and not 0. A maximum of zero, as for a chapter without
// data, gives 0.
int ChapterItemState::ProgressPercentFor(int chapterNumber, int episodes, int maxEpisodes) {
    if (episodes <= 0) return 0;
    if (chapterNumber == 0) return std::min(100, episodes * 50);
    if (maxEpisodes <= 0) return 0;
    return std::min(100, episodes * 100 / maxEpisodes);
}

// Follows the same cases as ProgressPercentFor, so bar and number agree except for the percent's
// rounding down: 2 of 3 fills 0.667 beside 66%.
float ChapterItemState::ProgressFillFor(int chapterNumber, int episodes, int maxEpisodes) {
    if (episodes <= 0) return 0;
    if (chapterNumber == 0) return std::min(1.f, float(episodes) * 0.5f);
    if (maxEpisodes <= 0) return 0;
    return std::min(1.f, float(episodes) / float(maxEpisodes));
}

// The particles stay hidden until the progress or clue routine hands one on to be played.
void ChapterItemState::Awake() {
    for (const stage::Ref<stage::Object>& particle : ClueFoundParticle) SetShown(particle, false);
    SetShown(ProgressParticle_20, false);
    SetShown(ProgressParticle_50, false);
}

std::shared_ptr<ChapterInfo> ChapterItemState::LocalizedInfo() const {
    if (!_packageInfo) return nullptr;
    return stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfo(*_packageInfo, CurrChapterNumber));
}

std::shared_ptr<ChapterInfo> ChapterItemState::EnglishInfo() const {
    if (!_packageInfo) return nullptr;
    return stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfoMaster(*_packageInfo, CurrChapterNumber));
}

int ChapterItemState::MaxEpisodes() const {
    const auto english = EnglishInfo();
    // Zero stands for missing data, and ProgressFillFor turns it into an empty bar for chapters
    // other than 0.
    return english ? english->GetMaxPlayableEpisodesCount() : 0;
}

bool ChapterItemState::IsPlaceholder() const {
    // Real chapters have numbers below the total: with a total of 6, card 5 is a chapter and card
    // 6 a placeholder.
    return !_packageInfo || CurrChapterNumber >= _packageInfo->GetTotalChaptersCount() || !LocalizedInfo();
}

stage::Vec3 ChapterItemState::GetPlayButtonPosition() const {
    // A card without the icon answers with its own position.
    if (const stage::Object* icon = energyIconOnPlayButton.Get()) return icon->GetTransform().GetPosition();
    return GetObject()->GetTransform().GetPosition();
}

void ChapterItemState::SetChapterNumber(int number) {
    CurrChapterNumber = number;
    SetStateToItem();
}

void ChapterItemState::SetStateToItem() {
    if (!_packageInfo) {
        stage::Log::Write("MENU", "a chapter card has no package");
        return;
    }
    const PackageInfo& package = *_packageInfo;
    const int ep = ProgressManager::GetReachedEpisodeNumber(CurrChapterNumber, &package);
    const int reached = ProgressManager::GetReachedChapterNumber(&package);
    const int total = package.GetTotalChaptersCount();
    const auto localized = LocalizedInfo();
    // A language without this chapter's texts shows the English ones rather than no card.
    const auto english = EnglishInfo();
    const auto named = localized ? localized : english;
    const auto texts = PackagesScreen::LoadTexts();
    if (stage::Text* t = textForComingSoon.Get()) {
        // Puts the coming-soon parts back to their starting state, since the card may have been
        // filled before; the placeholder branch below then sets them as needed.
        t->GetObject()->SetActive(false);
        if (texts && !texts->comingSoon.empty()) t->SetText(texts->comingSoon);
    }
    SetShown(lockImageForComingSoon, true);
    if (texts) {
        // An empty text leaves the label's present wording in place.
        if (stage::Text* t = PlayLabel.Get(); t && !texts->play.empty()) t->SetText(texts->play);
        if (stage::Text* t = LockedDescriptionText.Get(); t && !texts->lockedHint.empty()) t->SetText(texts->lockedHint);
    }
    // PulseLater decides for itself, after its wait, whether this is the reached chapter, so it
    // can be started for any card, placeholders included.
    StartRoutine(PulseLater());

    const bool nextUnlock = LevelLoaderManager::Instance && LevelLoaderManager::Instance->NeedToUnlockChapter();
    // The English data is needed even when the localized data exists, because the picture, the
    // clues and the episode maximum come from it.
    if (!named || !english || CurrChapterNumber >= total) {
        SetShown(bg, false);
        SetShown(topPanel, false);
        if (stage::UiImage* cover = mLocationImage.Get()) cover->GetObject()->SetActive(false);
        if (stage::CanvasGroup* lock = mLockButton.Get()) lock->GetObject()->SetActive(false);
        if (stage::Button* b = mPlayButton.Get()) b->GetObject()->SetActive(false);
        SetShown(LockedState, false);
        SetShown(AvailableState, false);
        SetShown(ComingSoonState, true);
        // With a total of 6 and 4 reached, the placeholder shows its lock, since chapters are
        // still ahead. With 6 reached it shows the coming-soon text instead.
        const bool moreToReach = reached < total;
        SetShown(lockImageForComingSoon, moreToReach);
        if (stage::Text* t = textForComingSoon.Get()) t->GetObject()->SetActive(!moreToReach);
        return;
    }

    if (stage::Text* t = ChapterNameText.Get()) t->SetText(named->GetChapterName());
    const std::shared_ptr<stage::Sprite> picture = english->GetChapterSprite().Get();
    if (!picture) stage::Log::Write("MENU", "chapter " + std::to_string(CurrChapterNumber) + " has no picture");
    // The covering copy is the picture's blurred twin, so the locked card shows the room unsharp.
    std::shared_ptr<stage::Sprite> blurred =
        picture ? stage::SpriteLibrary::Find(english->GetChapterSprite().Path() + "_blur") : nullptr;
    // Without a blurred twin the cover uses the sharp picture, so a locked card still has an
    // image.
    if (!blurred) blurred = picture;
    if (stage::UiImage* image = LocationUnlockedImage.Get()) image->SetSprite(picture);
    if (stage::UiImage* image = mLocationImage.Get()) image->SetSprite(blurred);
    const int maxEpisodes = english->GetMaxPlayableEpisodesCount();
    // Only chapters longer than the limit carry the gift, and it goes away once all their episodes
    // are played.
    SetShown(GiftIcon, maxEpisodes > GIFT_EPISODES_ABOVE && ep < maxEpisodes);

    // With 3 reached, card 2 is open and card 4 is locked. Card 3 is open unless an unlock is
    // pending; then it is drawn locked so that UnlockChapter can open it before the player's eyes.
    const bool available = CurrChapterNumber < reached || (CurrChapterNumber == reached && !nextUnlock);
    // The open face is filled in either way: a card about to unlock reveals it during the unlock.
    if (stage::UiImage* bar = Progress.Get()) bar->SetFillAmount(ProgressFillFor(CurrChapterNumber, ep, maxEpisodes));
    const auto& sprites = english->GetCluesSprites();
    const auto& unlocks = english->GetClueUnlockEpisodes();
    // Stops at the shortest list. The comparison is strict: a clue with unlock episode 2 is
    // uncovered once ep is 3, and a slot not yet due keeps its image.
    for (size_t i = 0; i < CluesImages.size() && i < sprites.size() && i < unlocks.size(); ++i) {
        if (stage::UiImage* clue = CluesImages[i].Get(); clue && unlocks[i] < ep) clue->SetSprite(sprites[i].Get());
    }
    if (stage::Button* b = mPlayButton.Get()) b->GetObject()->SetActive(ep < maxEpisodes);
    // A fill of 1 hides the picture under the cover, and UnlockLocationPicture later drains it to
    // 0. The lock's alpha follows the same choice.
    if (stage::UiImage* cover = mLocationImage.Get()) cover->SetFillAmount(available ? 0.f : 1.f);
    SetAlpha(mLockButton, available ? 0.f : 1.f);
    if (available) {
        SetShown(ComingSoonState, false);
        SetShown(LockedState, false);
        SetShown(AvailableState, true);
    } else {
        SetShown(LockedState, true);
        SetShown(ComingSoonState, false);
        SetShown(AvailableState, false);
    }

    if (stage::Text* t = ChapterNumberText.Get()) {
        // Numbering on the card starts at 1 whatever the package's first chapter is: a default of
        // 0 shows chapter 0 as 1, and a default of 1 shows chapter 4 as 4.
        t->SetText(stage::NumberFormat::ToDecimal(CurrChapterNumber - package.GetReachedChapterDefValue() + 1));
    }
    if (stage::Text* t = ProgressPercent.Get()) {
        t->SetText(stage::NumberFormat::ToDecimal(ProgressPercentFor(CurrChapterNumber, ep, maxEpisodes)) + "%");
    }
    // Chosen by the size of the step: chapter 0 moves by halves.
    ProgressParticle = CurrChapterNumber == 0 ? ProgressParticle_50 : ProgressParticle_20;

    // The listeners keep a reference and resolve it when pressed, because the card may no longer
    // exist then.
    const stage::Ref<ChapterItemState> self(this);
    if (stage::Button* play = mPlayButton.Get()) {
        play->RemoveAllListeners();
        play->AddListener([self] {
            if (ChapterItemState* item = self.Get()) item->OnPlayPressed();
        });
    }
    stage::Button* picturePress =
        LocationUnlockedImage ? LocationUnlockedImage->GetObject()->GetComponent<stage::Button>() : nullptr;
    if (picturePress) {
        // Cleared for a finished chapter too, so a listener from an earlier fill does not stay
        // behind.
        picturePress->RemoveAllListeners();
        // A finished chapter's picture does nothing when pressed.
        if (ep < maxEpisodes) {
            picturePress->AddListener([self] {
                if (ChapterItemState* item = self.Get()) item->StartEpisode();
            });
        }
    }
    const size_t clueCount = english->GetCluesNames().size();
    // Slots beyond the chapter's clue count go, within the first three: with two clues, slot index
    // 2 is hidden. Hiding the parent takes along whatever else sits beside the image.
    for (size_t i = clueCount; i < CluesImages.size() && i < 3; ++i) {
        stage::UiImage* slot = CluesImages[i].Get();
        stage::Object* parent = slot ? slot->GetObject()->GetParent() : nullptr;
        if (parent) parent->SetActive(false);
    }

    // Must follow the drawing above, since the routines start from the locked look. The buttons
    // stay off until UnlockLocationPicture is done.
    if (nextUnlock && reached == CurrChapterNumber) {
        EnableAllButtons(false);
        if (PackagesScreen* screen = PackagesScreen::Instance.Get()) screen->ChapterUnlocked();
        StartRoutine(UnlockChapter());
    }
}

void ChapterItemState::UpdateLanguage() {
    // Rewrites the texts alone. Going through SetStateToItem would start the pulse routine again
    // and, with an unlock pending, the whole unlock. The card whose number equals the total has no
    // chapter name to change.
    if (!_packageInfo || CurrChapterNumber == _packageInfo->GetTotalChaptersCount()) return;
    const auto localized = LocalizedInfo();
    const auto named = localized ? localized : EnglishInfo();
    if (stage::Text* t = ChapterNameText.Get(); t && named) t->SetText(named->GetChapterName());
    if (const auto texts = PackagesScreen::LoadTexts()) {
        if (stage::Text* t = PlayLabel.Get(); t && !texts->play.empty()) t->SetText(texts->play);
        if (stage::Text* t = LockedDescriptionText.Get(); t && !texts->lockedHint.empty()) t->SetText(texts->lockedHint);
        if (stage::Text* t = textForComingSoon.Get(); t && !texts->comingSoon.empty()) t->SetText(texts->comingSoon);
    }
}

stage::Routine ChapterItemState::PulseLater() {
    co_await stage::Wait(PULSE_DELAY_SECONDS);
    // Compared after the wait, so the answer reflects the progress at that moment.
    if (_packageInfo && CurrChapterNumber == ProgressManager::GetReachedChapterNumber(_packageInfo.get())) _pulsing = true;
}

void ChapterItemState::Update() {
    stage::Button* play = mPlayButton.Get();
    if (!play) return;
    if (!_pulsing) return;
    // Adds up only while pulsing, so the swing does not jump by the time spent waiting.
    _pulseTime += stage::Time::DeltaTime();
    play->GetObject()->GetTransform().SetLocalScale(1 + PULSE_AMOUNT * std::sin(_pulseTime * PULSE_SPEED));
}

void ChapterItemState::OnPlayPressed() {
    // The pulse is stopped before the episode starts and the scale put back to 1; otherwise the
    // button would freeze at whatever size the swing had reached, such as 1.04.
    if (_pulsing) {
        _pulsing = false;
        if (stage::Button* play = mPlayButton.Get()) play->GetObject()->GetTransform().SetLocalScale(1);
    }
    StartEpisode();
}

void ChapterItemState::StartEpisode() {
    PackagesScreen* screen = PackagesScreen::Instance.Get();
    if (!screen) {
        stage::Log::Write("MENU", "no packages screen; the chapter is not started");
        return;
    }
    // The screen takes over from here; the energy icon is passed along for its play animation and
    // may be null.
    screen->StartPlayAnimation(_packageInfo.get(), CurrChapterNumber, energyIconOnPlayButton.Get());
}

void ChapterItemState::AnimateProgress() {
    // Off from the moment of the call, because the routine begins with a wait.
    EnableAllButtons(false);
    StartRoutine(FillProgress());
}

void ChapterItemState::AnimateClue() {
    EnableAllButtons(false);
    StartRoutine(ClueAppearingAnimation());
}

void ChapterItemState::EnableButtonsUnlessFirstTutorial(int ep) {
    // Back from the very first episode the play-button tutorial keeps the screen's buttons off.
    const bool firstTutorial = _packageInfo && _packageInfo->GetPackageType() == PackageType::PART_1 &&
                               CurrChapterNumber == 0 && ep == 1;
    // Both return routines end through this check, so neither one turns the buttons on under the
    // tutorial.
    if (!firstTutorial) EnableAllButtons(true);
}

stage::Routine ChapterItemState::FillProgress() {
    co_await stage::Wait(PROGRESS_DELAY_SECONDS);
    if (IMenuSounds* sounds = Sounds()) sounds->PlayChapterProgressSound();
    const int ep = _packageInfo ? ProgressManager::GetReachedEpisodeNumber(CurrChapterNumber, _packageInfo.get()) : 0;
    const int maxEpisodes = MaxEpisodes();
    // Replays the step just earned: in a chapter of five, ep 3 runs from 0.4 to 0.6, and in
    // chapter 0 ep 1 runs from 0 to 0.5. For ep 0 the start is computed from -1, which the
    // function turns into 0.
    const float from = ProgressFillFor(CurrChapterNumber, ep - 1, maxEpisodes);
    const float to = ProgressFillFor(CurrChapterNumber, ep, maxEpisodes);
    co_await FillProgressBar(Progress, ProgressParticle, from, to, PROGRESS_FILL_SECONDS);
    EnableButtonsUnlessFirstTutorial(ep);
}

stage::Routine ChapterItemState::ClueAppearingAnimation() {
    co_await stage::Wait(CLUE_DELAY_SECONDS);
    const int ep = _packageInfo ? ProgressManager::GetReachedEpisodeNumber(CurrChapterNumber, _packageInfo.get()) : 0;
    const auto english = EnglishInfo();
    if (english) {
        int slot = UncoveredClueSlot(*english, CluesImages.size(), ep);
        // The tutorial chapter's second episode shows its second clue.
        const size_t count = std::min({CluesImages.size(), english->GetCluesSprites().size(), english->GetClueUnlockEpisodes().size()});
        // The count is the shortest of the three lists, so slot 1 is chosen only when all of them
        // reach that far.
        if (CurrChapterNumber == 0 && ep == 2 && count > 1) slot = 1;
        co_await PlayClueFound(*english, slot, CluesImages, ClueFoundParticle, Sounds(), CLUE_PULSE_SECONDS);
    }
    EnableButtonsUnlessFirstTutorial(ep);
    // Here the last chapter is the one just below the total. At exactly five episodes the card
    // returns to the main menu, after the clue has been shown.
    if (_packageInfo && CurrChapterNumber + 1 == _packageInfo->GetTotalChaptersCount() && ep == 5) {
        if (MainMenu* menu = stage::World::FindObjectOfType<MainMenu>()) menu->BackToMainMenu();
    }
}

stage::Routine ChapterItemState::UnlockChapter() {
    co_await stage::Wait(PROGRESS_DELAY_SECONDS);
    co_await stage::EndOfFrame();
    if (stage::SkeletonGraphic* lock = mLockImage.Get()) lock->SetAnimation(0, "animation", false);
    if (IMenuSounds* sounds = Sounds()) sounds->PlayChapterUnlockSound();
    // None of the three is awaited, so they run side by side and their waits all count from here:
    // the picture starts at 0.8 seconds, the clues at 1.3 and the progress and name at 1.55.
    StartRoutine(UnlockClueSection());
    StartRoutine(UnlockProgressAndName());
    StartRoutine(UnlockLocationPicture());
}

stage::Routine ChapterItemState::UnlockClueSection() {
    co_await stage::Wait(1.3);
    // Made transparent before the open face is shown, or the three groups would appear at full
    // strength for a moment and then start their fades.
    SetAlpha(mCluesSection, 0);
    SetAlpha(mProgressGroup, 0);
    SetAlpha(mChapterNameGroup, 0);
    SetShown(AvailableState, true);
    const stage::Ref<stage::CanvasGroup> description = mUnlockDescription;
    for (float elapsed = 0; elapsed < 0.5f; elapsed += stage::Time::DeltaTime()) {
        SetAlpha(description, 1 - elapsed / 0.5f);
        co_await stage::NextFrame();
    }
    // The loop ends on elapsed time, so its last step falls short of zero; the exact end value is
    // set by hand here and after the other fades.
    SetAlpha(description, 0);
    const stage::Ref<stage::CanvasGroup> clues = mCluesSection;
    // Taken before the group moves, because both loops below measure from it.
    const stage::Vec2 rest = RestOf(clues.Get());
    // Fades the clues in while they move 10 units past their resting place; the next loop brings
    // them back in half that time, which gives a small bounce.
    for (float elapsed = 0; elapsed < 0.1f; elapsed += stage::Time::DeltaTime()) {
        const float t = elapsed / 0.1f;
        SetAlpha(clues, t);
        PlaceAt(clues.Get(), rest, 10 * t);
        co_await stage::NextFrame();
    }
    SetAlpha(clues, 1);
    for (float elapsed = 0; elapsed < 0.05f; elapsed += stage::Time::DeltaTime()) {
        PlaceAt(clues.Get(), rest, 10 * (1 - elapsed / 0.05f));
        co_await stage::NextFrame();
    }
    PlaceAt(clues.Get(), rest, 0);
}

// Runs beside the fade of the progress and name, so the locked face stays for about a tenth of a
// second under the groups coming in and leaves no gap.
stage::Routine ChapterItemState::HideLockedSoon() {
    co_await stage::Wait(0.1);
    co_await stage::NextFrame();
    SetShown(LockedState, false);
}

stage::Routine ChapterItemState::UnlockProgressAndName() {
    // Longer than the 1.3 seconds of UnlockClueSection, which has by then shown the open face with
    // these groups transparent.
    co_await stage::Wait(1.55);
    co_await stage::EndOfFrame();
    StartRoutine(HideLockedSoon());
    const stage::Ref<stage::CanvasGroup> progress = mProgressGroup;
    const stage::Ref<stage::CanvasGroup> name = mChapterNameGroup;
    const stage::Vec2 progressRest = RestOf(progress.Get());
    const stage::Vec2 nameRest = RestOf(name.Get());
    for (float elapsed = 0; elapsed < 0.2f; elapsed += stage::Time::DeltaTime()) {
        const float t = elapsed / 0.2f;
        // The offset runs from -15 to 10 and is -2.5 halfway. The lock fades out over the same 0.2
        // seconds as the progress and name fade in.
        const float dy = stage::Mathf::Lerp(-15.f, 10.f, t);
        PlaceAt(progress.Get(), progressRest, dy);
        PlaceAt(name.Get(), nameRest, dy);
        SetAlpha(progress, t);
        SetAlpha(name, t);
        SetAlpha(mLockButton, 1 - t);
        co_await stage::NextFrame();
    }
    PlaceAt(progress.Get(), progressRest, 10);
    PlaceAt(name.Get(), nameRest, 10);
    SetAlpha(progress, 1);
    SetAlpha(name, 1);
    SetAlpha(mLockButton, 0);
    // Settles both groups from the overshoot of 10 back to 0; the two calls after the loop set the
    // exact resting place.
    for (float elapsed = 0; elapsed < 0.1f; elapsed += stage::Time::DeltaTime()) {
        const float dy = 10 * (1 - elapsed / 0.1f);
        PlaceAt(progress.Get(), progressRest, dy);
        PlaceAt(name.Get(), nameRest, dy);
        co_await stage::NextFrame();
    }
    PlaceAt(progress.Get(), progressRest, 0);
    PlaceAt(name.Get(), nameRest, 0);
}

stage::Routine ChapterItemState::UnlockLocationPicture() {
    co_await stage::Wait(0.8);
    const stage::Ref<stage::UiImage> cover = mLocationImage;
    for (float elapsed = 0; elapsed < 1; elapsed += stage::Time::DeltaTime()) {
        // At 1.1 per second a full cover is gone after about 0.91 seconds, inside the one-second
        // loop, and the maximum stops it at 0. The image is fetched anew each frame because it may
        // disappear between frames.
        if (stage::UiImage* c = cover.Get()) c->SetFillAmount(std::max(0.f, c->GetFillAmount() - 1.1f * stage::Time::DeltaTime()));
        co_await stage::NextFrame();
    }
    if (stage::UiImage* c = cover.Get()) c->SetFillAmount(0);
    co_await stage::NextFrame();
    // Comes about 1.8 seconds after the routines start, when the clues and the name may still be
    // settling. The flow is told last, whereas the screen heard of the unlock before it began.
    EnableAllButtons(true);
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) flow->ChapterUnlocked();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ChapterItemState, "ChapterItemState")
