/*
 * Maps a meta task record to its serialized fields and builds the resource paths of tasks and
 * their conversations. Both conversation getters go through ConversationPath with the record's own
 * location index and conversation id, and differ only in the language folder they pick.
 */
#include "game/meta/MetaGameTaskInfo.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "game/flow/ContentPaths.h"
#include "game/localization/LocalizedText.h"
#include "game/story/Conversation.h"

namespace hog {

void MetaGameTaskInfo::Describe(stage::Schema<MetaGameTaskInfo>& s) {
    s.Field("_locationIndex", &MetaGameTaskInfo::_locationIndex);
    s.Field("_starsCount", &MetaGameTaskInfo::_starsCount);
    s.Field("_description", &MetaGameTaskInfo::_description);
    s.Field("_conversationId", &MetaGameTaskInfo::_conversationId);
}

// The name is appended as given, so index 2 and name "a" end in "/MetaGameTasks/Location_2/a".
std::string MetaGameTaskInfo::TaskPath(const std::string& language, int locationIndex, const std::string& name) {
    return ContentPaths::LanguageFolder(language) + "/MetaGameTasks/Location_" + std::to_string(locationIndex) + "/" +
           name;
}

std::string MetaGameTaskInfo::ConversationPath(const std::string& language, int locationIndex,
                                               const std::string& name) {
    return ContentPaths::LanguageFolder(language) + "/MetaGameConversations/Location_" +
           std::to_string(locationIndex) + "/" + name;
}

std::shared_ptr<Conversation> MetaGameTaskInfo::GetConversation() const {
    // A task without a conversation id gives null here; otherwise the path would name only the
    // location's folder.
    if (_conversationId.empty()) return nullptr;
    return stage::Resources::Load<Conversation>(
        ConversationPath(ContentPaths::MASTER_LANGUAGE, _locationIndex, _conversationId));
}

std::shared_ptr<Conversation> MetaGameTaskInfo::GetConversationLocalized() const {
    if (_conversationId.empty()) return nullptr;
    // The language is asked for at each call and is not kept in the record.
    return stage::Resources::Load<Conversation>(
        ConversationPath(LocalizedText::TableLanguage(), _locationIndex, _conversationId));
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaGameTaskInfo, "MetaGameTaskInfo")
