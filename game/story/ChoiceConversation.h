#pragma once
#include <string>
#include <vector>

#include "game/flow/SharedTypes.h"
#include "game/story/Conversation.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// A conversation that ends in the two-button story choice: after its last line the player
// picks a version, stored under the first of its choice prefixes, which later conversations and
// voices of the package read (the ids it names are the ones it changes).
class ChoiceConversation : public Conversation {
public:
    static void Describe(stage::Schema<ChoiceConversation>& s);

    // The prefix the choice is stored under; empty when the asset names none.
    std::string GetChoicePrefix() const { return _choicesPrefixes.empty() ? std::string() : _choicesPrefixes.front(); }
    const std::vector<std::string>& GetAffectedConversationsIds() const { return _affectedConversationsIds; }
    void SetChoicesPrefixes(std::vector<std::string> prefixes) { _choicesPrefixes = std::move(prefixes); }

private:
    std::vector<std::string> _choicesPrefixes;
    PackageType _packageType = PackageType::PART_1;
    std::vector<std::string> _affectedConversationsIds;
};

}  // namespace hog
