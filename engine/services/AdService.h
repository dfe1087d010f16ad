#pragma once
#include <functional>
#include <memory>
#include <string>

namespace stage {

// Our advertising layer: rewarded, full-screen and banner advertisements by ad unit id, with the
// callbacks a mobile advertising package gives. Every callback arrives on the main thread on a
// later frame, never inside the call that caused it. On the desktop the advertisements are our
// own full-screen pictures, presented by whatever the game registers as the presenter; how often
// a load fills is a setting ("always", "none" for no fill, "error" for a failing network), so
// no-fill and failure paths can be played and tested.
class AdService {
public:
    enum class Fill { ALWAYS, NONE, ERROR };

    // What the presenter is given to show: it reports the reward once the viewer has earned it
    // and the close when the viewer leaves; both at most once.
    struct Presentation {
        std::string unitId;
        bool rewarded = false;
        float seconds = 0;  // how long the advertisement runs before it may be closed
        std::function<void()> earned;
        std::function<void()> closed;
    };
    using Presenter = std::function<bool(Presentation)>;

    static constexpr float REWARDED_SECONDS = 5;
    static constexpr float INTERSTITIAL_SECONDS = 3;

    // Starts the layer; `done` runs on a later frame.
    static void Initialize(std::function<void()> done);
    static bool IsInitialized();
    static void SetFill(Fill fill);
    static Fill GetFill();
    // Reads "adsFill" from the build settings ("always" when absent or unknown).
    static void SetFillFromSettings();
    // The game's full-screen advertisement; false from it means it could not show one now.
    static void SetPresenter(Presenter presenter);
    static bool HasPresenter();
    // Forgets everything (tests).
    static void Reset();
};

// A plain request; our layer adds nothing to it.
struct AdRequest {};

// One rewarded advertisement: load it, show it once, then make a new one.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    struct Reward {
        std::string type;
        double amount = 0;
    };

    explicit RewardedAd(std::string unitId) : _unitId(std::move(unitId)) {}
    void Load(const AdRequest& request);
    bool IsLoaded() const { return _state == State::LOADED; }
    void Show();
    const std::string& GetUnitId() const { return _unitId; }

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& error)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const std::string& error)> OnAdFailedToShow;
    std::function<void(const Reward& reward)> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

private:
    enum class State { NEW, LOADING, LOADED, FAILED, SHOWN };
    std::string _unitId;
    State _state = State::NEW;
};

// A full-screen advertisement between moments of play.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    explicit InterstitialAd(std::string unitId) : _unitId(std::move(unitId)) {}
    void Load(const AdRequest& request);
    bool IsLoaded() const { return _loaded; }
    void Show();

    std::function<void()> OnAdClosed;

private:
    std::string _unitId;
    bool _loaded = false;
};

// A strip along the top or bottom edge.
class BannerView {
public:
    enum class Position { TOP, BOTTOM };

    // A width of 0 is the full width of the screen (an adaptive banner).
    BannerView(std::string unitId, int width, Position position)
        : _unitId(std::move(unitId)), _width(width), _position(position) {}
    void Load(const AdRequest& request);
    void SetPosition(Position position) { _position = position; }
    void Show() { _shown = _loaded; }
    void Hide() { _shown = false; }
    bool IsShown() const { return _shown; }
    Position GetPosition() const { return _position; }
    int GetWidth() const { return _width; }

private:
    std::string _unitId;
    int _width = 0;
    Position _position = Position::BOTTOM;
    bool _loaded = false;
    bool _shown = false;
};

}  // namespace stage
