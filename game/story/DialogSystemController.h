#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/flow/IConversations.h"
#include "game/flow/IMenuConversations.h"
#include "game/flow/SharedTypes.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class Conversation;
class GraphicConversation;

// The story's conversation system, one instance for the whole run: it loads the episode's
// conversations, answers the episode's moments (chapter opened, episode start, before the clue,
// episode end, minigame start and end) with the conversation due, drives a conversation line by
// line on its panel, holds the episode timer while one shows and starts play after an opening
// one, keeps the player's story choices, and reports the time spent on each line.
class DialogSystemController : public stage::Component, public IConversations, public IMenuConversations {
public:
    static void Describe(stage::Schema<DialogSystemController>& s);

    static inline stage::Ref<DialogSystemController> Instance;
    static inline bool isConversationShows = false;

    // --- The episode's moments
    void LoadConversations();
    void OnChapterShowsFirstTime();
    void OnEpisodeStart();
    void OnEpisodeEnd();
    void BeforeClueDialog();
    void AfterClueDialog();
    void OnMinigameStart();
    void OnMinigameEnd();
    void CheckConversationTypeAvailability(AppearingMoment moment);
    bool NeedToShowConversation() const { return currConversation != nullptr; }
    void SetOnCompletedAction(std::function<void()> action) { onCompletedAction = std::move(action); }

    // --- Conversations handed in directly
    void ShowConversationWithId(const std::string& masterPath, const std::string& localizedPath,
                                std::function<void()> onCompleted, GraphicConversation* panel);
    void SetGraphicConversation(GraphicConversation* panel, std::shared_ptr<Conversation> master,
                                std::shared_ptr<Conversation> localized);
    // IConversations
    bool ShowMenuConversation(const PackageInfo& package, int chapterNumber, int episodeNumber, stage::Object* panel,
                              std::function<void()> onCompleted) override;
    // IMenuConversations: the packages screen and the case cards.
    bool ShowMenuConversation(const std::string& englishPath, const std::string& localizedPath, stage::Object* panel,
                              std::function<void()> onCompleted) override;
    void ShowConversationWithId(const std::string& masterPath, const std::string& localizedPath,
                                std::function<void()> onCompleted, stage::Object* panel) override;
    bool IsConversationShowing() const override { return isConversationShows; }

    // --- Driving a conversation
    void StartConversation();
    void UpdateGraphicInfo();
    void OnClickDialog();
    void OnConversetionCompleted();
    void StartGame();
    void SendAnalytics();

    // --- Story choices: version 1 or 2 under the prefix; 1 when none was stored.
    static int GetChoice(const std::string& prefix);
    static void SetChoice(const std::string& prefix, int version);
    // The attention event for this many seconds on a line.
    static const char* AttentionEventName(float seconds);

    // A panel that appears in a scene offers itself for the conversations of that scene.
    void OfferPanel(GraphicConversation* panel);

    const std::vector<std::shared_ptr<Conversation>>& GetConversations() const { return conversations; }
    const std::shared_ptr<Conversation>& GetCurrConversation() const { return currConversation; }
    GraphicConversation* GetGraphicConversation() const;
    int GetCurrIndex() const { return currIndex; }
    float GetTimer() const { return timer; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static std::shared_ptr<Conversation> LoadConversation(const std::string& path);
    void ReleaseCamera();
    void Finish();

    // Run-time state
    std::vector<std::shared_ptr<Conversation>> conversations;
    std::vector<std::shared_ptr<Conversation>> conversationsLocalized;
    stage::Ref<GraphicConversation> graphicConversation;
    std::shared_ptr<Conversation> currConversation;
    std::shared_ptr<Conversation> currConversationLocalized;
    int currIndex = 0;
    std::function<void()> onCompletedAction;
    float timer = 0;
    bool _isInstance = false;
    // The story choice of the current conversation has been made.
    bool _choiceMade = false;
    // The last line is behind us and the panel is leaving; the end is reported once.
    bool _completing = false;
    bool _completed = false;
};

}  // namespace hog
