#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/handcuffs/ClampBolts.h"

namespace stage {
class Animator;
class AudioSource;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class Bolt;

// The handcuff clamps: handcuffs held to a bracket by clamps, each with two bolts. The wrench
// turns a bolt out, a rusty one only shakes until its clamp is oiled (oil 1 frees bolts 3 and 4,
// oil 2 bolts 7 and 8); a clamp whose two bolts are out swings open ("clamp_" + its number), and
// when every clamp is off the handcuffs come away and are handed over.
class BoltsCounter : public Minigame {
public:
    static void Describe(stage::Schema<BoltsCounter>& s);

    static constexpr int BOLTS = 8;
    static constexpr float CLAMP_SECONDS = 0.6f;

    const ClampBolts& GetRules() const { return _rules; }
    bool IsOiled(int oil) const;

    void WrenchOnBolt(Bolt* bolt);
    void OilOn(int oil);
    void OilSoaked(int oil);
    void HandcuffsAnimationEnded();
    void SkipMinigame();

protected:
    void Start() override;

private:
    void BoltOut(int number);
    stage::Routine FreeHandcuffs();
    void Complete();

    // Configuration
    std::vector<stage::Ref<Bolt>> _bolts;
    std::vector<stage::Ref<stage::Animator>> _clampAnimators;
    std::vector<stage::Ref<stage::Animator>> _oilAnimators;
    stage::Ref<stage::Animator> _handcuffsAnimator;
    stage::Ref<stage::Object> _findableHandcuffs;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _wrenchSound;
    stage::Ref<stage::AudioSource> _stuckSound;
    stage::Ref<stage::AudioSource> _fallSound;
    stage::Ref<stage::AudioSource> _oilSound;
    stage::Ref<stage::AudioSource> _clampSound;

    // Run-time state
    ClampBolts _rules{BOLTS, {}, {}};
    std::vector<bool> _oiled;
    int _boltsOut = 0;
};

}  // namespace hog
