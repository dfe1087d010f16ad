/*
 * Connects reward requests from the game to the advertising service. Start sets up the service,
 * routes its presentations to the AdScreen and loads the first rewarded advertisement. A request
 * records its purpose and shows the advertisement; the reward report raises a flag, and the close
 * handler starts the routine that checks this flag and grants. Both reactions wait for the end of
 * the frame, and both lead to a fresh advertisement being loaded for the next request.
 */
#include "game/economy/AdsManager.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/services/AdService.h"
#include "game/analytics/EventsLogger.h"
#include "game/economy/AdScreen.h"
#include "game/economy/CurrenciesController.h"
#include "game/episode/IEpisodeEnd.h"

namespace hog {

namespace {
// Unit ids are looked up in the settings by name, so they can change without touching this code.
std::string UnitId(const char* name) { return stage::Settings::GetString(name); }
}  // namespace

void AdsManager::Describe(stage::Schema<AdsManager>& s) {
    s.State("rewarded", &AdsManager::rewarded);
    s.State("skipMinigame", &AdsManager::skipMinigame);
    s.State("getEnergy", &AdsManager::getEnergy);
    // The bound versions drop the bool result but are registered under the plain names, so
    // bindings use the same names as the code.
    s.Method("ShowRewardedToSkipMinigame", &AdsManager::ShowRewardedToSkipMinigameBound);
    s.Method("ShowRewardedToAddEnergy", &AdsManager::ShowRewardedToAddEnergyBound);
    s.Method("TryToLoadRewardedIfItsNotLoaded", &AdsManager::TryToLoadRewardedIfItsNotLoaded);
    s.Method("RequestInterstitial", &AdsManager::RequestInterstitial);
    s.Method("RequestBanner", &AdsManager::RequestBanner);
    s.Method("ShowBanner", &AdsManager::ShowBanner);
    s.Method("RemoveBanner", &AdsManager::RemoveBanner);
}

AdsManager* AdsManager::Create() {
    if (AdsManager* live = instance.Get()) return live;
    // The screen is made before the manager because Start searches for it when it installs the
    // presenter. A missing template is only logged, and the manager is still created.
    if (!stage::World::FindObjectOfType<AdScreen>()) {
        if (!stage::Resources::Instantiate(AdScreen::TEMPLATE)) {
            stage::Log::Write("ADS", "no advertisement screen; rewarded advertisements cannot be shown");
        }
    }
    return stage::Object::Create("AdsManager")->AddComponent<AdsManager>();
}

void AdsManager::Awake() {
    if (!stage::ClaimSingleInstance(instance, this)) return;
    stage::World::MarkSurviving(GetObject());
}

void AdsManager::Start() {
    // A duplicate that lost the claim in Awake must not initialise the service again or load an
    // advertisement of its own.
    if (instance.Get() != this) return;
    stage::AdService::SetFillFromSettings();
    stage::AdService::Initialize({});
    if (!stage::AdService::HasPresenter()) {
        const stage::Ref<AdScreen> screen(stage::World::FindObjectOfType<AdScreen>());
        if (screen) {
            // A presenter that is already installed is kept. This one holds a handle to the screen
            // and answers false if the screen is gone or refuses, which tells the service that
            // nothing was shown.
            stage::AdService::SetPresenter([screen](stage::AdService::Presentation presentation) {
                AdScreen* s = screen.Get();
                return s && s->Present(std::move(presentation));
            });
        }
    }
    CreateAndLoadRewardedAd();
}

void AdsManager::OnDestroy() {
    // Only the claimed instance removes the presenter; a duplicate being destroyed must leave the
    // live manager's presenter in place.
    if (instance.Get() == this) stage::AdService::SetPresenter(nullptr);
}

bool AdsManager::IsRewardedLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

void AdsManager::CreateAndLoadRewardedAd() {
    // Each load uses a new advertisement object with its own handlers. They are attached before
    // Load, so a result that arrives during that call is still handled, and those that need the
    // manager reach it through a handle.
    auto ad = std::make_shared<stage::RewardedAd>(UnitId("rewardedAdUnitId"));
    const stage::Ref<AdsManager> self(this);
    ad->OnAdLoaded = [] { stage::Log::Write("ADS", "rewarded advertisement loaded"); };
    ad->OnAdFailedToLoad = [](const std::string& error) {
        stage::Log::Write("ADS", "rewarded advertisement failed to load: " + error);
    };
    ad->OnAdOpening = [] { stage::Log::Write("ADS", "rewarded advertisement opening"); };
    ad->OnAdFailedToShow = [](const std::string& error) {
        stage::Log::Write("ADS", "rewarded advertisement failed to show: " + error);
    };
    ad->OnUserEarnedReward = [self](const stage::RewardedAd::Reward&) {
        if (AdsManager* m = self.Get()) m->HandleUserEarnedReward();
    };
    ad->OnAdClosed = [self] {
        if (AdsManager* m = self.Get()) m->HandleRewardedAdClosed();
    };
    rewardedAd = ad;
    ad->Load(stage::AdRequest{});
}

void AdsManager::TryToLoadRewardedIfItsNotLoaded() {
    if (!IsRewardedLoaded()) CreateAndLoadRewardedAd();
}

bool AdsManager::ShowRewardedToSkipMinigame() {
    if (!IsRewardedLoaded()) return false;
    // The purpose is the request's own: an earlier request closed early leaves nothing behind.
    rewarded = false;
    skipMinigame = true;
    getEnergy = false;
    rewardedAd->Show();
    return true;
}

bool AdsManager::ShowRewardedToAddEnergy() {
    if (!IsRewardedLoaded()) return false;
    getEnergy = true;
    skipMinigame = false;
    rewarded = false;
    rewardedAd->Show();
    return true;
}

void AdsManager::HandleUserEarnedReward() { StartRoutine(EarnedAtEndOfFrame()); }

stage::Routine AdsManager::EarnedAtEndOfFrame() {
    // The reward flag is raised here and consumed in GrantAtEndOfFrame; the report alone gives the
    // player nothing.
    co_await stage::EndOfFrame();
    rewarded = true;
    CreateAndLoadRewardedAd();
}

void AdsManager::HandleRewardedAdClosed() {
    CreateAndLoadRewardedAd();
    StartRoutine(GrantAtEndOfFrame());
}

stage::Routine AdsManager::GrantAtEndOfFrame() {
    co_await stage::EndOfFrame();
    // Closed without a reward, the purpose flags stay as they were, which is harmless because the
    // next request overwrites both. An abandoned energy request, for example, leaves getEnergy
    // true until a skip request sets it to false.
    if (!rewarded) co_return;
    // Cleared before granting, so one reported reward pays out once.
    rewarded = false;
    if (skipMinigame) {
        // Without a live episode running a minigame there is nothing to skip.
        if (IEpisodeEnd* episode = stage::World::FindObjectOfType<IEpisodeEnd>()) {
            episode->SkipMinigame();
            EventsLogger::LogPackageEvent("minigame_skipped_with_ads", "episode_name", EventsLogger::CurrentEpisodeName());
        } else {
            stage::Log::Write("ADS", "no episode to skip a minigame in");
        }
    } else if (getEnergy) {
        if (CurrenciesController* wallet = CurrenciesController::Instance.Get()) wallet->AddEnergy(AD_ENERGY, true, true);
    }
    skipMinigame = false;
    getEnergy = false;
}

void AdsManager::RequestInterstitial() {
    interstitial = std::make_shared<stage::InterstitialAd>(UnitId("interstitialAdUnitId"));
    // The advertisement owns this handler, so capturing a shared pointer would make it keep itself
    // alive; the weak one lets a later request release it. On closing, the same object loads its
    // next advertisement.
    const std::weak_ptr<stage::InterstitialAd> weak = interstitial;
    interstitial->OnAdClosed = [weak] {
        if (auto ad = weak.lock()) ad->Load(stage::AdRequest{});
    };
    interstitial->Load(stage::AdRequest{});
}

void AdsManager::RequestBanner() {
    bannerView = std::make_shared<stage::BannerView>(UnitId("bannerAdUnitId"), 0, stage::BannerView::Position::BOTTOM);
    bannerView->SetPosition(stage::BannerView::Position::BOTTOM);
    bannerView->Load(stage::AdRequest{});
}

void AdsManager::ShowBanner() {
    // Does nothing until RequestBanner has made a banner.
    if (bannerView) StartRoutine(BannerAtEndOfFrame());
}

stage::Routine AdsManager::BannerAtEndOfFrame() {
    co_await stage::EndOfFrame();
    // Read again after the wait, so the banner shown is the one the latest request made.
    if (!bannerView) co_return;
    bannerView->SetPosition(stage::BannerView::Position::BOTTOM);
    bannerView->Show();
}

void AdsManager::RemoveBanner() {
    if (bannerView) bannerView->Hide();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::AdsManager, "AdsManager")
