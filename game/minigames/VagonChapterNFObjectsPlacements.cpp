/*
 * Applies the inherited episode lists in Awake; the empty Start override keeps the base class from
 * applying them a second time.
 */
#include "game/minigames/VagonChapterNFObjectsPlacements.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"

namespace hog {

void VagonChapterNFObjectsPlacements::Describe(stage::Schema<VagonChapterNFObjectsPlacements>& s) {
    s.Base<HelperForNFObjects>();
}

void VagonChapterNFObjectsPlacements::Awake() { Apply(CurrentEpisode()); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::VagonChapterNFObjectsPlacements, "VagonChapterNFObjectsPlacements")
