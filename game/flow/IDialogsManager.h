#pragma once

namespace hog {

// The dialogs the scene flow opens after an episode.
class IDialogsManager {
public:
    virtual ~IDialogsManager() = default;
    virtual void ShowRateDialog(bool visible) = 0;
    virtual void ShowFollowUsDialog(bool visible) = 0;
};

}  // namespace hog
