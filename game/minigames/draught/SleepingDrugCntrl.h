#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/draught/Mixture.h"

namespace stage {
class AudioSource;
class Object;
class SpriteRenderer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The sleeping draught: four flasks poured into the mixing glass in the order of the chemist's
// prescription, 1, 2, 3, 4, 2. Each pour tints and raises the mixture; a pour out of order makes
// it fizz and drain back; the fifth right pour gives the draught.
class SleepingDrugCntrl : public Minigame {
public:
    static void Describe(stage::Schema<SleepingDrugCntrl>& s);

    static constexpr const char* rightOrder = "12342";
    static constexpr float startY = -2.01f;
    static constexpr float fullY = -0.35f;
    static constexpr stage::Color startColor{219 / 255.0f, 190 / 255.0f, 100 / 255.0f, 1};
    static constexpr float POUR_DELAY = 1.0f;
    static constexpr float POUR_SECONDS = 0.5f;
    static constexpr float STREAM_SPEED = 2.5f;
    static constexpr float RIGHT_DELAY = 0.5f;
    static constexpr float SPILL_DELAY = 0.7f;
    static constexpr float DRAIN_SECONDS = 0.7f;
    static constexpr float PARTICLE_SPEED = 0.3f;

    // A pour starts (the flask is on its way to the glass).
    void AddFlask(char flaskID, stage::Color color);
    void CheckState();
    bool IsMixingAnimationStarted() const { return MixingLiquidsAnimationStarted; }
    void SkipMinigame();

    const Mixture& GetMixture() const { return _mixture; }
    float GetLevel() const;
    stage::Color GetColor() const;

protected:
    void Start() override;

private:
    stage::Routine Pour(stage::Color flaskColor);
    stage::Routine RightOrder();
    stage::Routine WrongOrder();
    void SetLevel(float y);
    void SetColor(stage::Color color);
    void SetStreamFill(float fill, stage::Color color);
    void ShowParticles(bool shown);

    // Configuration
    stage::Ref<stage::Object> waterImage;
    stage::Ref<stage::Object> mainLiquidImage;
    stage::Ref<stage::Object> wrongLiquidParticle;
    stage::Ref<stage::Object> findableWord;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _liquidFillSound;
    stage::Ref<stage::AudioSource> _wrongMixtureSound;

    // Run-time state
    Mixture _mixture{rightOrder, startY, fullY, startColor};
    float mainLiquidPos = startY;
    stage::Color mainLiquidColor = startColor;
    bool MixingLiquidsAnimationStarted = false;
    float _streamHeight = 0;
    stage::Vec3 _streamTop;
};

}  // namespace hog
