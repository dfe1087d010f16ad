#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class EpisodeInfo;

// The root of every chapter scene: where its findable and decoration objects hang, what hides
// while a dialog is open, its conversation panel and blurred backdrop, and the episode data it
// was set up with.
class Episode : public stage::Component {
public:
    static void Describe(stage::Schema<Episode>& s);

    // Hides every listed object that is showing and remembers them for OnDisableDialog.
    void OnEnableDialog();
    // Shows again what the last OnEnableDialog hid.
    void OnDisableDialog();

    stage::Object* GetBlurImageOfChapter() const { return bluredImage.Get(); }
    const std::shared_ptr<EpisodeInfo>& GetEpisodeInfo() const { return _episodeInfo; }
    void SetEpisodeInfo(std::shared_ptr<EpisodeInfo> info) { _episodeInfo = std::move(info); }
    stage::Object* GetFindableObjects() const { return _findableObjects.Get(); }
    stage::Object* GetNonFindableObjects() const { return _nonFindableObjects.Get(); }
    // The conversation panel component of the scene's panel object; null when either is missing.
    template <class Panel>
    Panel* GetGraphicConversationPanel() const {
        stage::Object* panel = conversationPanel.Get();
        return panel ? panel->GetComponent<Panel>() : nullptr;
    }

private:
    stage::Ref<stage::Object> _findableObjects;
    stage::Ref<stage::Object> _nonFindableObjects;
    std::vector<stage::Ref<stage::Object>> NeedToGoneWhenAnyDialogShows;
    stage::Ref<stage::Object> conversationPanel;
    stage::Ref<stage::Object> bluredImage;
    // What each open dialog hid, newest last: nested dialogs each show back only their own.
    std::vector<std::vector<stage::Ref<stage::Object>>> objectsNeedToResetToStartState;
    std::shared_ptr<EpisodeInfo> _episodeInfo;
};

}  // namespace hog
