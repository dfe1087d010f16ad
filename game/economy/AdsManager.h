#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/economy/IRewardedEnergyAd.h"
#include "game/episode/IRewardedSkipAd.h"

namespace stage {
class RewardedAd;
class InterstitialAd;
class BannerView;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The one owner of the advertising layer for the whole run. It keeps a rewarded advertisement
// loaded, remembers what the one being shown was asked for (each request sets its own purpose),
// and grants only once the advertisement has closed after the layer reported the reward: the
// minigame skip or 10 energy. The full-screen and banner operations exist for controls; the
// game shows neither.
class AdsManager : public stage::Component, public IRewardedSkipAd, public IRewardedEnergyAd {
public:
    static void Describe(stage::Schema<AdsManager>& s);

    static inline stage::Ref<AdsManager> instance;
    static constexpr int AD_ENERGY = 10;

    bool ShowRewardedToSkipMinigame() override;
    bool ShowRewardedToAddEnergy() override;
    void TryToLoadRewardedIfItsNotLoaded() override;
    void RequestInterstitial();
    void RequestBanner();
    void ShowBanner();
    void RemoveBanner();

    bool IsRewardedLoaded() const;
    bool IsSkipMinigame() const { return skipMinigame; }
    bool IsGetEnergy() const { return getEnergy; }

    // Makes the manager (and the advertisement screen it shows through) unless one lives.
    static AdsManager* Create();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Button entry points.
    void ShowRewardedToSkipMinigameBound() { ShowRewardedToSkipMinigame(); }
    void ShowRewardedToAddEnergyBound() { ShowRewardedToAddEnergy(); }
    void CreateAndLoadRewardedAd();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    stage::Routine EarnedAtEndOfFrame();
    stage::Routine GrantAtEndOfFrame();
    stage::Routine BannerAtEndOfFrame();

    std::shared_ptr<stage::RewardedAd> rewardedAd;
    std::shared_ptr<stage::InterstitialAd> interstitial;
    std::shared_ptr<stage::BannerView> bannerView;
    bool rewarded = false;
    bool skipMinigame = false;
    bool getEnergy = false;
};

}  // namespace hog
