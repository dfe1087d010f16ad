#pragma once
#include <functional>
#include <string>

namespace stage {
class Object;
}

namespace hog {

// The conversation system as the packages screen sees it: shows the conversation of the English
// master and its localized copy on the given panel and calls onCompleted once when it is over.
// False (and onCompleted never called) when there is no such conversation to show.
class IMenuConversations {
public:
    virtual ~IMenuConversations() = default;
    virtual bool ShowMenuConversation(const std::string& englishPath, const std::string& localizedPath,
                                      stage::Object* panel, std::function<void()> onCompleted) = 0;
};

}  // namespace hog
