/*
 * Ties the clue's texts and picture to their schema keys; a key renamed here no longer matches
 * assets authored with the old one.
 */
#include "game/flow/ClueInfo.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace hog {

void ClueInfo::Describe(stage::Schema<ClueInfo>& s) {
    s.Field("clueName", &ClueInfo::clueName);
    s.Field("clueSprite", &ClueInfo::clueSprite);
    s.Field("description", &ClueInfo::description);
    s.Field("bookDescription", &ClueInfo::bookDescription);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ClueInfo, "ClueInfo")
