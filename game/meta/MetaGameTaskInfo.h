#pragma once
#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class Conversation;

// One meta task's words and price, once per language: its line in the tasks dialog, its price
// in stars and the conversation that follows it.
class MetaGameTaskInfo : public stage::DataAsset {
public:
    static void Describe(stage::Schema<MetaGameTaskInfo>& s);

    // "languages/<code>/MetaGameTasks/Location_<n>/<name>" and the conversations' twin folder.
    static std::string TaskPath(const std::string& language, int locationIndex, const std::string& name);
    static std::string ConversationPath(const std::string& language, int locationIndex, const std::string& name);

    int GetLocationIndex() const { return _locationIndex; }
    int GetStarsCount() const { return _starsCount; }
    const std::string& GetDescription() const { return _description; }
    const std::string& GetConversationId() const { return _conversationId; }
    std::shared_ptr<Conversation> GetConversation() const;
    std::shared_ptr<Conversation> GetConversationLocalized() const;

    void SetFields(int locationIndex, int starsCount, std::string description, std::string conversationId) {
        _locationIndex = locationIndex;
        _starsCount = starsCount;
        _description = std::move(description);
        _conversationId = std::move(conversationId);
    }

private:
    int _locationIndex = 1;
    int _starsCount = 1;
    std::string _description;
    std::string _conversationId;
};

}  // namespace hog
