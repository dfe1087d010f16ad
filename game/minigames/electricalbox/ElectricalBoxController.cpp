/*
 * Translates between the switch components of the scene and a SwitchBoard that knows only indices.
 * Start builds the board from the switches' settings. After that SwitchPressed turns a component
 * into its index, flips it on the board and redraws from the board. A position in _switches is the
 * same position on the board, so that list must keep its order while the box runs. A solved board,
 * a board that starts all on and the skip end alike in Complete, which hands over to
 * TellTheCutscene.
 */
#include "game/minigames/electricalbox/ElectricalBoxController.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/cutscenes/JacobLightsOffCutscene.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/minigames/electricalbox/ElectricalBoxSwitch.h"

namespace hog {

void ElectricalBoxController::Describe(stage::Schema<ElectricalBoxController>& s) {
    s.Field("_switches", &ElectricalBoxController::_switches);
    s.Field("_darkImage", &ElectricalBoxController::_darkImage);
    s.Field("_minigame", &ElectricalBoxController::_minigame);
    s.Field("_switchSound", &ElectricalBoxController::_switchSound);
    s.Field("_lightsOnSound", &ElectricalBoxController::_lightsOnSound);
    s.Method("SkipMinigame", &ElectricalBoxController::SkipMinigame);
}

void ElectricalBoxController::Start() {
    std::vector<bool> on;
    std::vector<std::vector<int>> groups;
    for (const auto& ref : _switches) {
        const ElectricalBoxSwitch* sw = ref.Get();
        // An empty reference still takes a slot, as an off switch with no group, so that later
        // indices keep matching _switches.
        on.push_back(sw && sw->StartsOn());
        std::vector<int> group;
        if (sw) {
            for (const auto& member : sw->GetGroupedSwitches()) {
                // Groups are wired as component references but stored as indices: a switch grouped
                // with the first and third entries gets {0, 2}. A member not in the list is logged
                // and left out.
                const int index = IndexOf(member.Get());
                if (index < 0) {
                    stage::Log::Write("MINIGAME", GetObject()->GetName() + ": a grouped switch of " + sw->GetObject()->GetName() +
                                                      " is not one of the box's switches");
                    continue;
                }
                group.push_back(index);
            }
        }
        groups.push_back(std::move(group));
    }
    _board = SwitchBoard(std::move(on), std::move(groups));
    // This only reports; the box opens and takes presses either way.
    if (_board.FewestPressesToSolve() < 0) {
        stage::Log::Write("MINIGAME", GetObject()->GetName() + ": no presses turn every switch on; only the skip ends it");
    }
    ShowBoard();
    stage::Ref<ElectricalBoxController> self(this);
    BeginMinigame([self] {
        if (ElectricalBoxController* box = self.Get()) box->SkipMinigame();
    });
    // A box wired all on from the start has nothing to solve.
    if (_board.AllOn()) Complete();
}

int ElectricalBoxController::IndexOf(const ElectricalBoxSwitch* flipped) const {
    // Without this test a null argument would match an empty slot in _switches and return its
    // index.
    if (!flipped) return -1;
    for (size_t i = 0; i < _switches.size(); ++i) {
        if (_switches[i].Get() == flipped) return int(i);
    }
    return -1;
}

void ElectricalBoxController::ShowBoard() {
    for (size_t i = 0; i < _switches.size(); ++i) {
        if (ElectricalBoxSwitch* sw = _switches[i].Get()) sw->ShowState(_board.IsOn(int(i)));
    }
}

void ElectricalBoxController::SwitchPressed(ElectricalBoxSwitch* flipped) {
    const int index = IndexOf(flipped);
    // Tested again here although the switch asks first, so a direct call cannot flip the board
    // while input is closed.
    if (index < 0 || !AcceptsInput()) return;
    _board.Flip(index);
    // The whole row is redrawn because one press can change several switches.
    ShowBoard();
    PlaySound(_switchSound);
    if (_board.AllOn()) Complete();
}

void ElectricalBoxController::SkipMinigame() { Complete(); }

void ElectricalBoxController::Complete() {
    // The last press and the skip can both lead here; when BeginCompletion refuses, nothing below
    // is repeated.
    if (!BeginCompletion()) return;
    SetBusy(true);
    if (stage::Object* dark = _darkImage.Get()) dark->SetActive(false);
    // Stored at once: a player who leaves during the last second does not solve it again.
    GamePreferences::Mark(PrefKeys::SURGERY_MINIGAME_IS_PASSED);
    for (const auto& ref : _switches) {
        if (ElectricalBoxSwitch* sw = ref.Get()) sw->DisableSwitch();
    }
    HideConversationPanel();
    PlaySound(_lightsOnSound);
    StartRoutine(TellTheCutscene());
}

// The nearest cutscene above the box wins; the search of the whole world is only for a box that
// has none among its parents.
JacobLightsOffCutscene* ElectricalBoxController::OwningCutscene() const {
    for (stage::Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        if (auto* cutscene = o->GetComponent<JacobLightsOffCutscene>()) return cutscene;
    }
    return stage::World::FindObjectOfType<JacobLightsOffCutscene>();
}

stage::Routine ElectricalBoxController::TellTheCutscene() {
    co_await stage::Wait(CLOSING_DELAY);
    if (JacobLightsOffCutscene* cutscene = OwningCutscene()) {
        // Closing the box is left to the cutscene, so this path does not call EndMinigame.
        cutscene->MinigameIsOver();
        co_return;
    }
    // A box outside the lights-out scene closes itself.
    stage::Log::Write("MINIGAME", GetObject()->GetName() + " has no lights-out cutscene to tell");
    if (stage::Object* root = _minigame.Get() ? _minigame.Get() : GetObject()) root->SetActive(false);
    EndMinigame();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ElectricalBoxController, "ElectricalBoxController")
