#pragma once

namespace hog {

// What a tool that is not dragged carries to open its minigame once its word is found.
class IMinigameOpener {
public:
    virtual ~IMinigameOpener() = default;
    virtual void OpenMinigame() = 0;
};

}  // namespace hog
