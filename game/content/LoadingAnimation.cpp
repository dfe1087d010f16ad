/*
 * Runs the loading screen, which has two exclusive views: a loading view whose bar follows
 * SetFillPercent, and a downloading view whose bar follows the content loader.
 * ActivateLoadingScene sets up the first view with a background, texts and an empty bar, and
 * ActivateDownloadingPart switches to the second. LateUpdate then moves the bar of the active view
 * a step per frame until DisableLoadingScene hides the graphic. The panels' own active flags are
 * the record of which view is on.
 */
#include "game/content/LoadingAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/content/IDownloadProgress.h"
#include "game/content/IDownloadWarnings.h"
#include "game/content/LoadingTexts.h"
#include "game/flow/ChapterInfo.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"

namespace hog {

namespace {

// An unassigned or destroyed object is skipped, so a scene may leave out parts of the screen.
void SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

// Reads the object's own flag, not its parents', so a panel still counts as the chosen view while
// the whole graphic is hidden.
bool IsActive(const stage::Ref<stage::Object>& object) {
    const stage::Object* o = object.Get();
    return o && o->IsActiveSelf();
}

// An empty text leaves the label as it is, so one missing translation doesn't blank it.
void SetLabel(const stage::Ref<stage::Object>& object, const std::string& text) {
    stage::Object* o = object.Get();
    if (!o || text.empty()) return;
    if (stage::Text* label = o->GetComponentInChildren<stage::Text>(true)) label->SetText(text);
}

}  // namespace

void LoadingAnimation::Describe(stage::Schema<LoadingAnimation>& s) {
    s.Field("_loadingPanel", &LoadingAnimation::_loadingPanel);
    s.Field("LoadingGraphic", &LoadingAnimation::LoadingGraphic);
    s.Field("ProgressFilledImage", &LoadingAnimation::ProgressFilledImage);
    s.Field("percentText", &LoadingAnimation::percentText);
    s.Field("bluredBg", &LoadingAnimation::bluredBg);
    s.Field("wholeGameLoadingBg", &LoadingAnimation::wholeGameLoadingBg);
    s.Field("metaGameLoadingBg", &LoadingAnimation::metaGameLoadingBg);
    s.Field("GameName", &LoadingAnimation::GameName);
    s.Field("LoadingTextForGameplay", &LoadingAnimation::LoadingTextForGameplay);
    s.Field("LoadingTextForWholeGame", &LoadingAnimation::LoadingTextForWholeGame);
    s.Field("BlackBg", &LoadingAnimation::BlackBg);
    s.Field("_downloadingPanel", &LoadingAnimation::_downloadingPanel);
    s.Field("_downloadingPercentText", &LoadingAnimation::_downloadingPercentText);
    s.Field("_downloadingProgressFilledImage", &LoadingAnimation::_downloadingProgressFilledImage);
    s.Field("_downloadingTitle", &LoadingAnimation::_downloadingTitle);
    s.Field("_textsPath", &LoadingAnimation::_textsPath);
    s.State("cameraPos", &LoadingAnimation::cameraPos);
    s.State("firstLoading", &LoadingAnimation::firstLoading);
    s.State("_targetPercent", &LoadingAnimation::_targetPercent);
    s.Method("DisableLoadingScene", &LoadingAnimation::DisableLoadingScene);
}

void LoadingAnimation::Awake() {
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    if (!stage::World::MarkSurviving(GetObject())) {
        stage::Log::Write("LOADING", "the loading screen is not a root object; it will not outlive this scene");
    }
    // LateUpdate puts the main camera back at this position during a load. Without a camera here,
    // cameraPos keeps the value it had.
    if (const stage::Camera* camera = stage::Camera::Main()) cameraPos = camera->GetTransform().GetPosition();
}

void LoadingAnimation::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

bool LoadingAnimation::IsShown() const {
    const stage::Object* graphic = LoadingGraphic.Get();
    return graphic && graphic->IsActiveInHierarchy();
}

bool LoadingAnimation::IsLoadingPartShown() const { return IsActive(_loadingPanel); }
bool LoadingAnimation::IsDownloadingPartShown() const { return IsActive(_downloadingPanel); }

void LoadingAnimation::ActivateLoadingScene(const std::string& sceneName) {
    SetShown(_loadingPanel, true);
    SetShown(_downloadingPanel, false);

    // Must come before firstLoading is cleared below, because BackgroundFor reads it.
    ShowBackground(BackgroundFor(sceneName));

    // MoveBar continues from the bar's present fill, so without this reset a second load would
    // start where the previous one stopped.
    SetBar(ProgressFilledImage.Get(), percentText.Get(), 0);
    SetShown(LoadingGraphic, true);

    ApplyTexts();
    // The first load shows the game's name and the whole-game line; later ones show the gameplay
    // line over the black background instead.
    SetShown(GameName, firstLoading);
    SetShown(LoadingTextForWholeGame, firstLoading);
    SetShown(LoadingTextForGameplay, !firstLoading);
    SetShown(BlackBg, !firstLoading);
    firstLoading = false;
}

std::shared_ptr<stage::Sprite> LoadingAnimation::BackgroundFor(const std::string& sceneName) const {
    // The first load wins over the scene name: even if it goes straight to the meta-game, it gets
    // the whole-game picture.
    if (firstLoading || sceneName == LevelLoaderManager::PACKAGES_SCENE_NAME) return wholeGameLoadingBg.Get();
    if (sceneName == LevelLoaderManager::METAGAME_SCENE_NAME) return metaGameLoadingBg.Get();

    // Any other scene is a chapter's: its blurred picture, from the English copy of its data.
    const PackageInfo* package = PackagesController::Current();
    // The package and the chapter number are both needed to build the data path, so the lack of
    // either ends in the whole-game picture.
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    if (!package || !flow) {
        stage::Log::Write("LOADING", "no current chapter for " + sceneName + "; the whole-game picture is shown");
        return wholeGameLoadingBg.Get();
    }
    const std::string path = ContentPaths::ChapterInfoMaster(*package, flow->GetChapterNumber());
    const std::shared_ptr<ChapterInfo> chapter = stage::Resources::Load<ChapterInfo>(path);
    // Missing chapter data and data without a picture both give null here and share the fallback
    // below.
    std::shared_ptr<stage::Sprite> blurred = chapter ? chapter->GetChapterBluredSprite().Get() : nullptr;
    if (!blurred) {
        stage::Log::Write("LOADING", "no blurred picture in " + path + "; the whole-game picture is shown");
        return wholeGameLoadingBg.Get();
    }
    return blurred;
}

void LoadingAnimation::ShowBackground(std::shared_ptr<stage::Sprite> sprite) {
    stage::SpriteRenderer* background = bluredBg.Get();
    if (!background) return;
    background->SetSprite(std::move(sprite));
    FitBackground();
}

void LoadingAnimation::FitBackground() {
    stage::SpriteRenderer* background = bluredBg.Get();
    const std::shared_ptr<stage::Sprite> sprite = background ? background->GetSprite() : nullptr;
    const stage::Canvas* canvas = background ? background->GetObject()->GetComponentInParent<stage::Canvas>() : nullptr;
    if (!sprite || !canvas) return;
    // The picture lies in the canvas's units; covering both sides hides the scene on any aspect.
    const stage::Vec2 size = sprite->GetSize();
    const stage::Vec2 area = canvas->GetSize();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes before the division.
    if (!(size.x > 0) || !(size.y > 0)) return;
    // The larger ratio covers both sides. A 1000 by 500 picture on a 1920 by 1080 canvas has
    // ratios 1.92 and 2.16; with 2.16 it becomes 2160 by 1080 and overhangs in width, whereas 1.92
    // would leave it only 960 high.
    const float scale = std::max(area.x / size.x, area.y / size.y);
    background->GetTransform().SetLocalScale({scale, scale, 1});
}

void LoadingAnimation::ApplyTexts() {
    // The language folder is asked for on each activation, not kept from an earlier one.
    const std::string path = ContentPaths::LanguageFolder() + _textsPath;
    const std::shared_ptr<LoadingTexts> texts = stage::Resources::Load<LoadingTexts>(path);
    // Without them the labels keep the words the screen was authored with.
    if (!texts) return;
    SetLabel(LoadingTextForWholeGame, texts->GetWholeGameText());
    SetLabel(LoadingTextForGameplay, texts->GetGameplayText());
    // This label is referenced directly as a Text, so it bypasses SetLabel and needs its own check
    // for an empty text.
    if (stage::Text* title = _downloadingTitle.Get(); title && !texts->GetDownloadingText().empty()) {
        title->SetText(texts->GetDownloadingText());
    }
}

void LoadingAnimation::SetFillPercent(float percent) {
    // A broken progress value must not stall the screen or overfill the bar.
    if (std::isnan(percent)) return;
    // An overshoot such as 1.2 becomes exactly 1, the value LateUpdate compares with to let go of
    // the camera.
    _targetPercent = std::clamp(percent, 0.0f, 1.0f);
}

// May be called repeatedly during one download: once the downloading panel is on, further calls
// return early, so they don't throw the bar back to 0. A background prefetch leaves the loading
// view in place.
void LoadingAnimation::ActivateDownloadingPart() {
    const IDownloadProgress* loader = stage::World::FindObjectOfType<IDownloadProgress>();
    // Without a loader there is no foreground download to follow.
    if (!loader || loader->DownloadingInBackgroundMode() || IsDownloadingPartShown()) return;
    SetShown(_loadingPanel, false);
    // The download view's own title takes the place of the loading line.
    SetShown(LoadingTextForGameplay, false);
    SetShown(LoadingTextForWholeGame, false);
    SetShown(_downloadingPanel, true);
    SetBar(_downloadingProgressFilledImage.Get(), _downloadingPercentText.Get(), 0);
}

// Only the graphic is hidden. The panels keep their flags until the next ActivateLoadingScene sets
// them again, and LateUpdate idles meanwhile.
void LoadingAnimation::DisableLoadingScene() { SetShown(LoadingGraphic, false); }

void LoadingAnimation::LateUpdate() {
    stage::Object* graphic = LoadingGraphic.Get();
    if (!graphic || !graphic->IsActiveInHierarchy()) return;

    // Until the target is 1 the camera is held at the remembered position, whatever the loaded
    // scene does with it; afterwards the scene may place it freely. The exact comparison works
    // because SetFillPercent clamps.
    if (_targetPercent != 1) {
        if (stage::Camera* camera = stage::Camera::Main()) {
            camera->GetTransform().SetPosition(cameraPos);
            // The scene's camera may have been replaced by the load.
            if (stage::Object* first = graphic->GetChild(0)) {
                if (stage::Canvas* canvas = first->GetComponent<stage::Canvas>()) canvas->SetWorldCamera(camera);
            }
        }
    }
    // Repeated every frame so that the picture still covers the canvas after its size changes.
    FitBackground();

    if (IsLoadingPartShown()) {
        MoveBar(ProgressFilledImage.Get(), percentText.Get(), _targetPercent);
    } else if (IsDownloadingPartShown()) {
        const IDownloadWarnings* warnings = stage::World::FindObjectOfType<IDownloadWarnings>();
        // Returning before MoveBar leaves the fill untouched, so the bar goes on from the same
        // point once the warning is gone.
        if (warnings && warnings->ThereIsAnError()) return;
        const IDownloadProgress* loader = stage::World::FindObjectOfType<IDownloadProgress>();
        if (!loader) return;
        MoveBar(_downloadingProgressFilledImage.Get(), _downloadingPercentText.Get(), loader->GetDownloadedPercent());
    }
}

void LoadingAnimation::SetBar(stage::UiImage* bar, stage::Text* label, float fill) {
    if (bar) bar->SetFillAmount(fill);
    // The cast cuts off the fraction, so a fill of 0.996 reads 99% and the label doesn't announce
    // 100% early.
    if (label) label->SetText(stage::NumberFormat::ToDecimal(int(fill * 100)) + "%");
}

void LoadingAnimation::MoveBar(stage::UiImage* bar, stage::Text* label, float target) {
    // NaN has to be caught before the clamp, which would let it through and so spoil the fill for
    // later frames too. Without a bar there is no current fill to start from, so the label stays
    // as well.
    if (!bar || std::isnan(target)) return;
    target = std::clamp(target, 0.0f, 1.0f);
    // Scaling by the frame time makes the speed independent of the frame rate: were FILL_SPEED
    // 0.5, a frame of 0.02 seconds would move the fill by at most 0.01. A jump in the target is
    // thus shown as a steady slide, and a lower target slides the bar back.
    const float fill = stage::Mathf::MoveTowards(bar->GetFillAmount(), target, FILL_SPEED * stage::Time::DeltaTime());
    SetBar(bar, label, fill);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LoadingAnimation, "LoadingAnimation")
