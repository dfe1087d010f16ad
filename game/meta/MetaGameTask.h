#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class Object;
class Sprite;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class Conversation;
class MetaGameTaskInfo;

// One task of a meta location: its cluster, price and words, its kind and icons. Completing it
// (bought, restored or re-opened by a long press) hands the change to the completion effect on
// the same object and the progress to the meta game.
class MetaGameTask : public stage::Component {
public:
    static void Describe(stage::Schema<MetaGameTask>& s);

    void CompleteTask(int taskIndex, bool withAnimation);
    void SetVersion(int taskIndex, int versionNumber, bool withAnimation);
    void CompleteFromLongPress();
    // The effect's visual part is over: the meta game shows the task's conversation.
    void SignalTaskEnd();

    std::string GetDescription();
    int GetStarsCount() const;
    std::shared_ptr<stage::Sprite> GetIconForTask() const;
    std::vector<std::shared_ptr<stage::Sprite>> GetSpritesForTask() const;
    const std::vector<stage::AssetRef<stage::Sprite>>& GetIcons() const { return _icons; }
    int GetClusterId() const { return _clusterId - 1; }
    MetaTaskType GetTaskType() const { return _type; }
    int GetVersionNumber() const { return _versionNumber; }
    int GetTaskIndex() const { return _taskIndex; }
    bool IsTaskDone() const { return _isTaskDone; }
    bool IsFromLongPress() const { return _isFromLongPress; }
    bool IsRestoredFromProgress() const { return _restoredFromProgress; }
    // The info asset's name ("outdoor_sweep"), as analytics names the task.
    std::string GetInfoName() const;
    std::shared_ptr<Conversation> GetTaskEndConversation() const;
    std::shared_ptr<Conversation> GetTaskEndConversationLocalized() const;

    // Set in code (tests).
    void Configure(int clusterId, std::shared_ptr<MetaGameTaskInfo> info, MetaTaskType type);

protected:
    void Start() override;

private:
    void LoadLocalizedInfo();
    void MakeLongPressable(stage::Object& item) const;

    // Configuration
    int _clusterId = 1;
    std::shared_ptr<MetaGameTaskInfo> _metaInfo;
    MetaTaskType _type = MetaTaskType::REPAIR;
    std::vector<stage::AssetRef<stage::Sprite>> _icons;
    bool _needToAnimateChilds = false;
    bool _needToAnimate = true;
    std::vector<stage::Ref<stage::Object>> _needToGone;

    // Run-time state
    bool _isTaskDone = false;
    int _taskIndex = 0;
    bool _restoredFromProgress = false;
    int _versionNumber = -1;
    std::shared_ptr<MetaGameTaskInfo> _localizedMetaInfo;
    bool _isFromLongPress = false;
};

}  // namespace hog
