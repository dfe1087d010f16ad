/*
 * Builds the notice in code: an overlay canvas, a coloured band near the bottom and a wrapped
 * message inside it. Show returns the notice already on screen if there is one, so repeated calls
 * do not stack bands. Start launches Expire, which waits out SHOW_SECONDS and then destroys the
 * root object with the band and message under it.
 */
#include "game/episode/UnavailableEpisodeNotice.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/episode/EpisodeEndLabels.h"
#include "game/episode/EpisodeEndTexts.h"

namespace hog {

namespace {

// Pins both anchors to the bottom centre of the parent, so size is the real size and position is
// an offset from that point.
stage::RectTransform* Band(stage::Object* o, stage::Vec2 size, stage::Vec2 position) {
    auto* rect = o->AddComponent<stage::RectTransform>();
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

}  // namespace

void UnavailableEpisodeNotice::Describe(stage::Schema<UnavailableEpisodeNotice>& s) {
    s.State("_message", &UnavailableEpisodeNotice::_message);
}

UnavailableEpisodeNotice* UnavailableEpisodeNotice::Show() {
    // The running notice keeps its own timer: a second call does not extend the five seconds.
    if (auto* shown = stage::World::FindObjectOfType<UnavailableEpisodeNotice>()) return shown;
    const auto texts = EpisodeEndLabels::LoadTexts();
    stage::Object* root = stage::Object::Create(OBJECT_NAME);
    // Without this the scene change would take the notice away before its time is up.
    stage::World::MarkSurviving(root);
    auto* canvas = root->AddComponent<stage::Canvas>();
    canvas->SetRenderMode(stage::Canvas::RenderMode::OVERLAY);
    canvas->SetSortingLayerName("UI");
    // Above the loading screen too: the player reads it while the packages screen comes.
    canvas->SetSortingOrder(2000);
    auto* scaler = root->AddComponent<stage::CanvasScaler>();
    scaler->SetScaleMode(stage::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(1);

    stage::Object* band = stage::Object::Create("Band", root);
    Band(band, {1400, 150}, {0, 160});
    band->AddComponent<stage::UiImage>()->SetColor(stage::Color(0.30f, 0.21f, 0.14f, 0.94f));
    stage::Object* label = stage::Object::Create("Message", band);
    auto* rect = label->AddComponent<stage::RectTransform>();
    // The label stretches with the band and the negative size delta leaves a margin: 1400 - 80 by
    // 150 - 30 gives 1320 by 120.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({-80, -30});
    auto* text = label->AddComponent<stage::Text>();
    if (auto font = stage::FontLibrary::Default()) text->SetFont(font);
    text->SetFontSize(40);
    text->SetWrap(true);
    text->SetAlignment(stage::TextAlign::CENTER, stage::TextVerticalAlign::MIDDLE);
    text->SetColor(stage::Color(0.96f, 0.92f, 0.84f, 1));

    auto* notice = root->AddComponent<UnavailableEpisodeNotice>();
    // Falls back to English when the texts are absent or the entry is empty, so the band is not
    // shown blank.
    notice->_message = texts && !texts->unavailableEpisode.empty()
                           ? texts->unavailableEpisode
                           : "This episode could not be loaded. Please try again later.";
    text->SetText(notice->_message);
    return notice;
}

void UnavailableEpisodeNotice::Start() { StartRoutine(Expire()); }

stage::Routine UnavailableEpisodeNotice::Expire() {
    // Unscaled time, so a paused or slowed game does not keep the notice up longer.
    co_await stage::WaitUnscaled(SHOW_SECONDS);
    stage::World::Destroy(GetObject());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::UnavailableEpisodeNotice, "UnavailableEpisodeNotice")
