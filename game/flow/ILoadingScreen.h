#pragma once
#include <string>

namespace hog {

// The loading screen as the scene flow drives it: shown for a scene change, its bar moved to the
// load's progress, switched to its download view while content arrives, hidden once the new
// scene is ready.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual void ActivateLoadingScene(const std::string& sceneName) = 0;
    // The bar's target fill, 0 to 1.
    virtual void SetFillPercent(float percent) = 0;
    virtual void ActivateDownloadingPart() = 0;
    virtual void DisableLoadingScene() = 0;
};

}  // namespace hog
