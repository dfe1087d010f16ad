/*
 * Plays one pour at a time into the glass and judges the mixture after it. AddFlask records the
 * flask in _mixture at once and starts Pour, which moves the picture to the colour and level the
 * mixture now reports. CheckState then starts RightOrder, starts WrongOrder, or unlocks the glass
 * for the next flask. MixingLiquidsAnimationStarted and the busy flag stay set along that chain,
 * so a second flask is refused until it ends. SkipMinigame joins the chain at RightOrder without
 * looking at the mixture.
 */
#include "game/minigames/draught/SleepingDrugCntrl.h"

#include <algorithm>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace hog {

namespace {

void SetShown(stage::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void SleepingDrugCntrl::Describe(stage::Schema<SleepingDrugCntrl>& s) {
    s.Field("waterImage", &SleepingDrugCntrl::waterImage);
    s.Field("mainLiquidImage", &SleepingDrugCntrl::mainLiquidImage);
    s.Field("wrongLiquidParticle", &SleepingDrugCntrl::wrongLiquidParticle);
    s.Field("findableWord", &SleepingDrugCntrl::findableWord);
    s.Field("_minigame", &SleepingDrugCntrl::_minigame);
    s.Field("_liquidFillSound", &SleepingDrugCntrl::_liquidFillSound);
    s.Field("_wrongMixtureSound", &SleepingDrugCntrl::_wrongMixtureSound);
    s.State("mainLiquidPos", &SleepingDrugCntrl::mainLiquidPos);
    s.State("mainLiquidColor", &SleepingDrugCntrl::mainLiquidColor);
    s.State("MixingLiquidsAnimationStarted", &SleepingDrugCntrl::MixingLiquidsAnimationStarted);
    s.Method("SkipMinigame", &SleepingDrugCntrl::SkipMinigame);
}

void SleepingDrugCntrl::Start() {
    MixingLiquidsAnimationStarted = false;
    // Level and colour go through the setters so that the stored values and the picture start out
    // equal.
    SetLevel(startY);
    SetColor(startColor);
    ShowParticles(false);
    if (stage::Object* particles = wrongLiquidParticle.Get()) stage::ParticleSystem::SetSimulationSpeedInChildren(*particles, PARTICLE_SPEED);
    if (stage::Object* stream = waterImage.Get()) {
        // The stream hangs from its top edge: its fill grows it downwards.
        const auto* sprite = stream->GetComponent<stage::SpriteRenderer>();
        // Measured before the first SetStreamFill, which overwrites the vertical scale: after a
        // fill of 0 the height would come out as 0. Without a sprite the height is 0 and the
        // stream stays at its own position.
        _streamHeight = sprite && sprite->GetSprite() ? sprite->GetSprite()->GetSize().y * stream->GetTransform().GetLocalScale().y : 0;
        _streamTop = stream->GetTransform().GetLocalPosition() + stage::Vec3{0, _streamHeight / 2, 0};
    }
    SetStreamFill(0, stage::Color::White());
    // The callback keeps a Ref and looks it up when called, so it does not depend on a raw pointer
    // to this component.
    stage::Ref<SleepingDrugCntrl> self(this);
    BeginMinigame([self] {
        if (SleepingDrugCntrl* draught = self.Get()) draught->SkipMinigame();
    });
}

float SleepingDrugCntrl::GetLevel() const { return mainLiquidPos; }
stage::Color SleepingDrugCntrl::GetColor() const { return mainLiquidColor; }

// Moves only y; x and z stay as the scene placed them. The stored level changes even when there is
// no liquid picture, so the pour logic still works without one.
void SleepingDrugCntrl::SetLevel(float y) {
    mainLiquidPos = y;
    if (stage::Object* liquid = mainLiquidImage.Get()) {
        stage::Vec3 p = liquid->GetTransform().GetLocalPosition();
        p.y = y;
        liquid->GetTransform().SetLocalPosition(p);
    }
}

void SleepingDrugCntrl::SetColor(stage::Color color) {
    mainLiquidColor = color;
    if (auto* sprite = mainLiquidImage.Get() ? mainLiquidImage->GetComponent<stage::SpriteRenderer>() : nullptr) sprite->SetColor(color);
}

void SleepingDrugCntrl::SetStreamFill(float fill, stage::Color color) {
    stage::Object* stream = waterImage.Get();
    if (!stream) return;
    fill = std::clamp(fill, 0.0f, 1.0f);
    stage::Vec3 scale = stream->GetTransform().GetLocalScale();
    // The picture is placed by its centre, so the centre drops by half the filled height to keep
    // the top edge still. With a height of 4 and a fill of 0.5 it sits 1 below _streamTop.
    stream->GetTransform().SetLocalPosition(_streamTop - stage::Vec3{0, _streamHeight * fill / 2, 0});
    stream->GetTransform().SetLocalScale({scale.x, fill, scale.z});
    if (auto* sprite = stream->GetComponent<stage::SpriteRenderer>()) {
        sprite->SetColor(color);
        sprite->SetEnabled(fill > 0);
    }
}

void SleepingDrugCntrl::ShowParticles(bool shown) { SetShown(wrongLiquidParticle.Get(), shown); }

void SleepingDrugCntrl::AddFlask(char flaskID, stage::Color color) {
    // A flask that comes during a pour or a drain is dropped, not queued.
    if (MixingLiquidsAnimationStarted || IsCompleted()) return;
    // Recorded before the routine starts, so Pour can read the level and colour to aim for from
    // the mixture.
    _mixture.Pour(flaskID, color);
    // Set here and not in Pour, whose first act is a one-second wait in which another flask could
    // otherwise get in.
    MixingLiquidsAnimationStarted = true;
    SetBusy(true);
    StartRoutine(Pour(color));
}

stage::Routine SleepingDrugCntrl::Pour(stage::Color flaskColor) {
    co_await stage::Wait(POUR_DELAY);
    // The blend starts from what the glass shows, while the targets come from the mixture, which
    // already counts this flask.
    const stage::Color fromColor = mainLiquidColor;
    const float fromLevel = mainLiquidPos;
    const stage::Color toColor = _mixture.GetColor();
    const float toLevel = _mixture.GetLevel();
    PlaySound(_liquidFillSound);
    for (float elapsed = 0; elapsed < POUR_SECONDS; elapsed += stage::Time::DeltaTime()) {
        const float t = elapsed / POUR_SECONDS;
        SetColor(stage::Color::Lerp(fromColor, toColor, t));
        SetLevel(stage::Mathf::Lerp(fromLevel, toLevel, t));
        // The stream grows faster than the level rises: 2.5 * t reaches 1 at t = 0.4, 0.2 s into
        // the half second, and the clamp in SetStreamFill holds it full from there.
        SetStreamFill(STREAM_SPEED * t, flaskColor);
        co_await stage::NextFrame();
    }
    // The loop stops before t reaches 1, so the exact end values are set here; otherwise each pour
    // would leave the glass slightly short.
    SetColor(toColor);
    SetLevel(toLevel);
    SetStreamFill(0, flaskColor);
    // Lets the finished pour be drawn for one frame before its result is acted on.
    co_await stage::NextFrame();
    CheckState();
}

void SleepingDrugCntrl::CheckState() {
    switch (_mixture.Check()) {
        case Mixture::Result::Right:
            // The lock stays on here: RightOrder releases it at its end.
            if (BeginCompletion()) StartRoutine(RightOrder());
            return;
        case Mixture::Result::Wrong:
            StartRoutine(WrongOrder());
            return;
        case Mixture::Result::Continue:
            MixingLiquidsAnimationStarted = false;
            SetBusy(false);
            return;
    }
}

void SleepingDrugCntrl::SkipMinigame() {
    if (!BeginCompletion()) return;
    MixingLiquidsAnimationStarted = true;
    SetBusy(true);
    StartRoutine(RightOrder());
}

stage::Routine SleepingDrugCntrl::RightOrder() {
    co_await stage::Wait(RIGHT_DELAY);
    HideConversationPanel();
    stage::Object* prize = findableWord.Get();
    // Without a configured _minigame, this component's own object serves as the root.
    stage::Object* root = _minigame.Get() ? _minigame.Get() : GetObject();
    ShowPrizeAsClue(prize);
    // The draught leaves the table with its word; the rest of the minigame goes.
    HandOverPrize(root, prize);
    EndMinigame();
    MixingLiquidsAnimationStarted = false;
}

stage::Routine SleepingDrugCntrl::WrongOrder() {
    PlaySound(_wrongMixtureSound);
    ShowParticles(true);
    // The mixture is emptied at once while the glass still looks full. The lock is held until the
    // drain ends, so no flask can be poured between the two.
    _mixture.Empty();
    co_await stage::Wait(SPILL_DELAY);
    // Read from the displayed values, because the mixture has already been emptied.
    const stage::Color fromColor = mainLiquidColor;
    const float fromLevel = mainLiquidPos;
    for (float elapsed = 0; elapsed < DRAIN_SECONDS; elapsed += stage::Time::DeltaTime()) {
        const float t = elapsed / DRAIN_SECONDS;
        SetColor(stage::Color::Lerp(fromColor, startColor, t));
        SetLevel(stage::Mathf::Lerp(fromLevel, startY, t));
        co_await stage::NextFrame();
    }
    SetColor(startColor);
    SetLevel(startY);
    ShowParticles(false);
    // Released only after the glass is back at its start. A wrong pour therefore locks the glass
    // for about 2.9 s: 1.0 delay, 0.5 pour, 0.7 spill and 0.7 drain.
    MixingLiquidsAnimationStarted = false;
    SetBusy(false);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SleepingDrugCntrl, "SleepingDrugCntrl")
