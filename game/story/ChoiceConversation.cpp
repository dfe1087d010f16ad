/*
 * Describes the choice conversation to the asset system: its three own fields are added to those
 * that Conversation describes, then the type is registered.
 */
#include "game/story/ChoiceConversation.h"

#include "engine/assets/TypeRegistry.h"

namespace hog {

void ChoiceConversation::Describe(stage::Schema<ChoiceConversation>& s) {
    s.Base<Conversation>();
    s.Field("_choicesPrefixes", &ChoiceConversation::_choicesPrefixes);
    s.Field("_packageType", &ChoiceConversation::_packageType);
    s.Field("_affectedConversationsIds", &ChoiceConversation::_affectedConversationsIds);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ChoiceConversation, "ChoiceConversation")
