/*
 * Simulates loading and showing advertisements without a network: the configured fill decides how
 * a load ends, and a presenter registered by the game puts the picture up. One process-wide state
 * holds the fill, the presenter and a generation counter. Results reach the game through Later,
 * which posts them to the main thread queue. A rewarded ad moves from loading to loaded to shown,
 * so its load has to finish before Show can present anything; interstitials and banners keep a
 * plain loaded flag instead.
 */
#include "engine/services/AdService.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Settings.h"

namespace stage {

namespace {

struct AdState {
    bool initialized = false;
    AdService::Fill fill = AdService::Fill::ALWAYS;
    AdService::Presenter presenter;
    // Bumped by Reset, so callbacks posted before it are dropped.
    int generation = 0;
};

AdState& Layer() {
    static AdState state;
    return state;
}

// Runs on a later frame, unless the layer was reset in between.
void Later(std::function<void()> work) {
    // Taken when the work is posted and compared when it runs: work posted at generation 3 is
    // dropped if Reset has made it 4 by then.
    const int generation = Layer().generation;
    MainThreadQueue::Main().Post([generation, work = std::move(work)] {
        if (Layer().generation == generation) work();
    });
}

}  // namespace

void AdService::Initialize(std::function<void()> done) {
    Later([done = std::move(done)] {
        // Set before done runs, so done already sees IsInitialized() return true.
        Layer().initialized = true;
        if (done) done();
    });
}

bool AdService::IsInitialized() { return Layer().initialized; }
void AdService::SetFill(Fill fill) { Layer().fill = fill; }
AdService::Fill AdService::GetFill() { return Layer().fill; }

void AdService::SetFillFromSettings() {
    const std::string fill = Settings::GetString("adsFill", "always");
    if (fill == "none") {
        SetFill(Fill::NONE);
    } else if (fill == "error") {
        SetFill(Fill::ERROR);
    } else {
        // The comparison is exact, so "None" counts as unknown and fills like "always".
        if (fill != "always") Log::Write("ADS", "unknown fill '" + fill + "'; every request fills");
        SetFill(Fill::ALWAYS);
    }
}

void AdService::SetPresenter(Presenter presenter) { Layer().presenter = std::move(presenter); }
bool AdService::HasPresenter() { return bool(Layer().presenter); }

void AdService::Reset() {
    AdState& state = Layer();
    state.initialized = false;
    state.fill = Fill::ALWAYS;
    state.presenter = nullptr;
    state.generation += 1;
}

void RewardedAd::Load(const AdRequest&) {
    // Repeated calls during a load, or after a successful one, change nothing. After FAILED or
    // SHOWN the same object may load again.
    if (_state == State::LOADING || _state == State::LOADED) return;
    _state = State::LOADING;
    // The ad must be owned by a shared_ptr. The load itself does not keep it alive: once the owner
    // lets go, no result is reported.
    const std::weak_ptr<RewardedAd> weak = weak_from_this();
    Later([weak] {
        const std::shared_ptr<RewardedAd> ad = weak.lock();
        if (!ad || ad->_state != State::LOADING) return;
        // The fill is read when the result is delivered, so a SetFill made after Load still
        // decides the outcome.
        switch (AdService::GetFill()) {
            case AdService::Fill::ALWAYS:
                // The state changes before the callback, so a handler may call Show straight away,
                // or Load again after a failure.
                ad->_state = State::LOADED;
                if (ad->OnAdLoaded) ad->OnAdLoaded();
                break;
            case AdService::Fill::NONE:
                ad->_state = State::FAILED;
                if (ad->OnAdFailedToLoad) ad->OnAdFailedToLoad("no fill");
                break;
            case AdService::Fill::ERROR:
                ad->_state = State::FAILED;
                if (ad->OnAdFailedToLoad) ad->OnAdFailedToLoad("network error");
                break;
        }
    });
}

void RewardedAd::Show() {
    const std::weak_ptr<RewardedAd> weak = weak_from_this();
    if (_state != State::LOADED) {
        Later([weak] {
            if (auto ad = weak.lock(); ad && ad->OnAdFailedToShow) ad->OnAdFailedToShow("not loaded");
        });
        return;
    }
    // Set before the presenter runs, so a second Show reports "not loaded" instead of presenting
    // twice.
    _state = State::SHOWN;
    AdService::Presentation presentation;
    presentation.unitId = _unitId;
    presentation.rewarded = true;
    presentation.seconds = AdService::REWARDED_SECONDS;
    // Each report at most once, always on a later frame than the presenter's call.
    auto earnedOnce = std::make_shared<bool>(false);
    auto closedOnce = std::make_shared<bool>(false);
    // The advertisement on screen stays alive until it has reported its close, even when its
    // owner has already made the next one.
    const std::shared_ptr<RewardedAd> self = shared_from_this();
    presentation.earned = [self, earnedOnce] {
        if (*earnedOnce) return;
        *earnedOnce = true;
        Later([self] {
            if (self->OnUserEarnedReward) self->OnUserEarnedReward({"reward", 1});
        });
    };
    presentation.closed = [self, closedOnce] {
        if (*closedOnce) return;
        *closedOnce = true;
        Later([self] {
            if (self->OnAdClosed) self->OnAdClosed();
        });
    };
    // A copy, so the running presenter stays valid even if it replaces itself or resets the layer.
    const AdService::Presenter presenter = Layer().presenter;
    if (!presenter || !presenter(presentation)) {
        Later([weak] {
            if (auto ad = weak.lock(); ad && ad->OnAdFailedToShow) ad->OnAdFailedToShow("nothing can show it");
        });
        return;
    }
    Later([weak] {
        if (auto ad = weak.lock(); ad && ad->OnAdOpening) ad->OnAdOpening();
    });
}

void InterstitialAd::Load(const AdRequest&) {
    const std::weak_ptr<InterstitialAd> weak = weak_from_this();
    Later([weak] {
        if (auto ad = weak.lock()) ad->_loaded = AdService::GetFill() == AdService::Fill::ALWAYS;
    });
}

void InterstitialAd::Show() {
    if (!_loaded) return;
    _loaded = false;
    AdService::Presentation presentation;
    presentation.unitId = _unitId;
    presentation.seconds = AdService::INTERSTITIAL_SECONDS;
    const std::weak_ptr<InterstitialAd> weak = weak_from_this();
    presentation.earned = [] {};
    // Held weakly, unlike the rewarded ad: if the owner has dropped the interstitial, its close
    // goes unreported.
    presentation.closed = [weak] {
        Later([weak] {
            if (auto ad = weak.lock(); ad && ad->OnAdClosed) ad->OnAdClosed();
        });
    };
    const AdService::Presenter presenter = Layer().presenter;
    if (presenter) presenter(presentation);
}

// Decided at once, not on a later frame. Show copies this flag, so Load must come first, and
// loading again does not alter a banner already shown.
void BannerView::Load(const AdRequest&) { _loaded = AdService::GetFill() == AdService::Fill::ALWAYS; }

}  // namespace stage
