#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
class UiImage;
}  // namespace stage

namespace hog {

// The card's progress bar filling from one share to another over the given time, with its spark
// riding the bar's edge and put away a moment after the bar is full. Story and case cards both
// play it when the player comes back from an episode.
stage::Routine FillProgressBar(stage::Ref<stage::UiImage> bar, stage::Ref<stage::Object> particle, float from,
                               float to, float seconds);

}  // namespace hog
