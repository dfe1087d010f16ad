#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The pause dialog. The very first episode of the game (chapter 0, episode 0) cannot be left
// from here, so its way back to the packages screen is hidden there.
class LevelPausedDialog : public stage::Component {
public:
    static void Describe(stage::Schema<LevelPausedDialog>& s);

    // The continue button: closes the pause dialog through the dialog manager.
    void ContinueGame();
    // The packages button: leaves the episode for the packages screen.
    void LoadPackagesScreen();

protected:
    void OnEnable() override;

private:
    // Configuration
    stage::Ref<stage::Object> packagesButton;
};

}  // namespace hog
