#pragma once
#include <functional>
#include <string>

namespace stage {
class Object;
}

namespace hog {

class PackageInfo;

// The conversation system as screens outside the episode use it: a conversation shown on the
// screen's own conversation panel (an object carrying the story panel, made from the template
// "Story/ConversationPanel"), with an action run once after the player has clicked through it
// and the panel has left the screen.
class IConversations {
public:
    virtual ~IConversations() = default;

    // The packages screen's conversation after episode E of chapter C of the package
    // ("<menu conversations path>C_episode_E", English master and the player's language). False
    // when the package has none there: nothing is shown and onCompleted is not run.
    virtual bool ShowMenuConversation(const PackageInfo& package, int chapterNumber, int episodeNumber,
                                      stage::Object* panel, std::function<void()> onCompleted) = 0;
    // A conversation by its two resource paths. A master that does not load shows nothing and
    // runs onCompleted at once. A null panel uses the episode's panel or the one last used.
    virtual void ShowConversationWithId(const std::string& masterPath, const std::string& localizedPath,
                                        std::function<void()> onCompleted, stage::Object* panel) = 0;
    // A conversation is on screen.
    virtual bool IsConversationShowing() const = 0;
};

}  // namespace hog
