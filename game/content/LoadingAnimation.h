#pragma once
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "game/flow/ILoadingScreen.h"

namespace stage {
class Object;
class Sprite;
class SpriteRenderer;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The screen that covers every scene change: a background picked for the scene that comes, a
// bar and a percentage that creep toward the load's progress, and a download view whose bar
// follows the content loader while a chapter arrives. The first loading of a run shows the
// game's name. One instance lives across scenes; while it shows it holds the main camera still
// and keeps its canvas on that camera.
class LoadingAnimation : public stage::Component, public ILoadingScreen {
public:
    static void Describe(stage::Schema<LoadingAnimation>& s);

    static inline stage::Ref<LoadingAnimation> Instance;

    // How fast a bar fills: at most this much of the bar per second.
    static constexpr float FILL_SPEED = 3;

    // ILoadingScreen
    void ActivateLoadingScene(const std::string& sceneName) override;
    void SetFillPercent(float percent) override;
    void ActivateDownloadingPart() override;
    void DisableLoadingScene() override;

    bool IsShown() const;
    bool IsLoadingPartShown() const;
    bool IsDownloadingPartShown() const;
    float GetTargetPercent() const { return _targetPercent; }
    bool IsFirstLoading() const { return firstLoading; }
    stage::Vec3 GetCameraPos() const { return cameraPos; }

protected:
    void Awake() override;
    void OnDestroy() override;
    // After the scene's own updates, so the held camera and the bar win this frame.
    void LateUpdate() override;

private:
    // The picture behind the bar for a change to this scene.
    std::shared_ptr<stage::Sprite> BackgroundFor(const std::string& sceneName) const;
    void ShowBackground(std::shared_ptr<stage::Sprite> sprite);
    // Stretches the background over the whole canvas, keeping its aspect.
    void FitBackground();
    // The words of the current language into the screen's labels.
    void ApplyTexts();
    static void SetBar(stage::UiImage* bar, stage::Text* label, float fill);
    static void MoveBar(stage::UiImage* bar, stage::Text* label, float target);

    // Configuration
    stage::Ref<stage::Object> _loadingPanel;
    stage::Ref<stage::Object> LoadingGraphic;
    stage::Ref<stage::UiImage> ProgressFilledImage;
    stage::Ref<stage::Text> percentText;
    stage::Ref<stage::SpriteRenderer> bluredBg;
    stage::AssetRef<stage::Sprite> wholeGameLoadingBg;
    stage::AssetRef<stage::Sprite> metaGameLoadingBg;
    stage::Ref<stage::Object> GameName;
    stage::Ref<stage::Object> LoadingTextForGameplay;
    stage::Ref<stage::Object> LoadingTextForWholeGame;
    stage::Ref<stage::Object> BlackBg;
    stage::Ref<stage::Object> _downloadingPanel;
    stage::Ref<stage::Text> _downloadingPercentText;
    stage::Ref<stage::UiImage> _downloadingProgressFilledImage;
    // The download view's title, and where each language keeps the screen's words (after
    // "languages/<code>").
    stage::Ref<stage::Text> _downloadingTitle;
    std::string _textsPath = "/Loading/LoadingTexts";

    // Run-time state
    stage::Vec3 cameraPos{0, 0, -10};
    bool firstLoading = true;
    float _targetPercent = 0;
};

}  // namespace hog
