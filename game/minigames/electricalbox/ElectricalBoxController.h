#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/electricalbox/SwitchBoard.h"

namespace stage {
class AudioSource;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class ElectricalBoxSwitch;
class JacobLightsOffCutscene;

// The electrical box on the lamp post, opened by the lights-out cutscene: the switches are wired
// in groups, and when every one is on the lamps light again. The box remembers it was solved, so
// a replay of the episode goes straight on; the cutscene that opened it ends it a second later.
class ElectricalBoxController : public Minigame {
public:
    static void Describe(stage::Schema<ElectricalBoxController>& s);

    static constexpr float CLOSING_DELAY = 1.0f;

    const SwitchBoard& GetBoard() const { return _board; }
    int IndexOf(const ElectricalBoxSwitch* flipped) const;
    void SwitchPressed(ElectricalBoxSwitch* flipped);
    // The skip runs the same closing.
    void SkipMinigame();

protected:
    void Start() override;

private:
    void ShowBoard();
    void Complete();
    stage::Routine TellTheCutscene();
    JacobLightsOffCutscene* OwningCutscene() const;

    // Configuration
    std::vector<stage::Ref<ElectricalBoxSwitch>> _switches;
    stage::Ref<stage::Object> _darkImage;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _switchSound;
    stage::Ref<stage::AudioSource> _lightsOnSound;

    // Run-time state
    SwitchBoard _board;
};

}  // namespace hog
