#pragma once

namespace hog {

// The episode's bottom words panel with its hint and pause buttons, which the pause dialog
// takes off the screen while it is up.
class IEpisodeWordsPanel {
public:
    virtual ~IEpisodeWordsPanel() = default;
    virtual bool IsWordPanelVisible() const = 0;
    // True hides the panel and its buttons, false shows them.
    virtual void HideBottomWordsPanel(bool active) = 0;
};

}  // namespace hog
