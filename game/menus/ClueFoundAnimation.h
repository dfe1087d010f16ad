#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
class UiImage;
}  // namespace stage

namespace hog {

class ChapterInfo;
class IMenuSounds;

// The clue slot a card's episode just uncovered: the first slot whose clue unlocks at the episode
// before `reachedEpisode`, or -1 when none does (slots, pictures and unlocks read only as far as
// the shortest of them).
int UncoveredClueSlot(const ChapterInfo& english, size_t slots, int reachedEpisode);

// A card's found clue: its picture set in the slot, the slot's spark and the clue sound, a pulse
// up to 1.2 and back over twice `halfSeconds`, then every spark put away. Story, case and
// seasonal cards all play it when the player comes back from the episode that found the clue.
stage::Routine PlayClueFound(const ChapterInfo& english, int slot, std::vector<stage::Ref<stage::UiImage>> clues,
                             std::vector<stage::Ref<stage::Object>> sparks, IMenuSounds* sounds,
                             float halfSeconds);

}  // namespace hog
