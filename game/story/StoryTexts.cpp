/*
 * Binds the three strings of the choice dialog to their asset field names and registers the type
 * under its name.
 */
#include "game/story/StoryTexts.h"

#include "engine/assets/TypeRegistry.h"

namespace hog {

void StoryTexts::Describe(stage::Schema<StoryTexts>& s) {
    s.Field("choiceQuestion", &StoryTexts::choiceQuestion);
    s.Field("choiceFirst", &StoryTexts::choiceFirst);
    s.Field("choiceSecond", &StoryTexts::choiceSecond);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::StoryTexts, "StoryTexts")
