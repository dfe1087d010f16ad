#pragma once

namespace hog {

// What the packages screen plays when the player comes back from an episode.
class IPackagesScreen {
public:
    virtual ~IPackagesScreen() = default;
    virtual void LoadConversations() = 0;
    virtual void StartChristmasEvent() = 0;
    virtual void StartMetaGameTutorial() = 0;
    virtual void AnimateChapterGift() = 0;
};

}  // namespace hog
