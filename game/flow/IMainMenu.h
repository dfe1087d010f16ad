#pragma once

namespace hog {

// The main menu of the packages scene: sets the page the player sees once the scene has loaded.
class IMainMenu {
public:
    virtual ~IMainMenu() = default;
    virtual void SetStates() = 0;
};

}  // namespace hog
