/*
 * Runs a conversation from its trigger to its completion. A moment of the episode or a direct call
 * picks a master and its localized twin, StartConversation resets the state and prepares the
 * panel, and clicks move currIndex forward until the texts run out. UpdateGraphicInfo then asks
 * the story choice if there is one and starts the ending, and OnConversetionCompleted records the
 * conversation, deals with the timer and runs the caller's action. LoadConversations has to run
 * before the moment methods, because they search the two lists it fills, which share one index.
 */
#include "game/story/DialogSystemController.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/services/AssetAddressing.h"
#include "engine/text/NumberFormat.h"
#include "game/analytics/EventsLogger.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/GameController.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/Episode.h"
#include "game/flow/EpisodeInfo.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/IEpisodeTimer.h"
#include "game/menus/IEpisodeWordsPanel.h"
#include "game/story/ChoiceConversation.h"
#include "game/story/Conversation.h"
#include "game/story/GraphicConversation.h"
#include "game/story/NumberTextUiPanelAdjuster.h"
#include "game/tutorials/TutorialDialogsController.h"

namespace hog {
namespace {

IEpisodeTimer* EpisodeTimer() { return stage::World::FindObjectOfType<IEpisodeTimer>(); }

// The level flow knows the chapter being played; when it is absent, the last played chapter from
// the progress is used.
int CurrentChapter() {
    if (const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) return flow->GetChapterNumber();
    return ProgressManager::GetLastPlayedChapterNumber();
}

}  // namespace

void DialogSystemController::Describe(stage::Schema<DialogSystemController>& s) {
    s.State("currIndex", &DialogSystemController::currIndex);
    s.State("timer", &DialogSystemController::timer);
    s.Method("OnClickDialog", &DialogSystemController::OnClickDialog);
}

void DialogSystemController::Awake() {
    // A second controller leaves here with _isInstance unset, so its OnDestroy does not reset
    // isConversationShows while the first one may be showing a conversation.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    _isInstance = true;
    stage::World::MarkSurviving(GetObject());
    if (!stage::AssetAddressing::IsInitialized()) stage::AssetAddressing::InitializeAsync();
}

void DialogSystemController::OnDestroy() {
    if (_isInstance) isConversationShows = false;
}

void DialogSystemController::Update() {
    // StartConversation and SendAnalytics set the timer back to 0, so it holds the time spent
    // since the last reported step.
    if (isConversationShows) timer += stage::Time::DeltaTime();
}

GraphicConversation* DialogSystemController::GetGraphicConversation() const { return graphicConversation.Get(); }

void DialogSystemController::OfferPanel(GraphicConversation* panel) {
    // Only an empty slot is filled, so an offered panel does not displace the one already in use.
    if (panel && !graphicConversation.Get()) graphicConversation = panel;
}

// Returns null when no conversation asset exists at the path; the callers decide whether to skip
// it or fall back on the master.
std::shared_ptr<Conversation> DialogSystemController::LoadConversation(const std::string& path) {
    if (!stage::Resources::Exists(typeid(Conversation), path)) return nullptr;
    return stage::Resources::Load<Conversation>(path);
}

// --- Loading

void DialogSystemController::LoadConversations() {
    // A list that is absent leaves nothing to choose: the last episode's conversations never
    // play in this one.
    conversations.clear();
    conversationsLocalized.clear();
    const Episode* episode = stage::World::FindObjectOfType<Episode>();
    const std::shared_ptr<EpisodeInfo> info = episode ? episode->GetEpisodeInfo() : nullptr;
    const PackageInfo* package = PackagesController::Current();
    // Both are needed: the episode info lists the conversation ids and the package goes into their
    // paths. The lists are already empty here, so the moments that follow find nothing to play.
    if (!info || !package) {
        stage::Log::Write("DIALOG", "no episode data; no conversations in this episode");
        return;
    }
    const std::vector<std::string> ids = info->GetConversations();
    const int chapter = CurrentChapter();
    const std::string language = ProgressManager::GetLanguage();
    // The moments come right after this call, so the assets load now; the addressing start-up
    // runs beside it for the content that needs it.
    if (!stage::AssetAddressing::IsInitialized()) stage::AssetAddressing::InitializeAsync();
    // Both lists get their full size up front and keep a null where an asset did not load, so
    // index i means the same id in each.
    conversations.resize(ids.size());
    conversationsLocalized.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string master = ContentPaths::EpisodeConversation(*package, chapter, ids[i], ContentPaths::MASTER_LANGUAGE);
        const std::string localized = ContentPaths::EpisodeConversation(*package, chapter, ids[i], language);
        conversations[i] = LoadConversation(master);
        conversationsLocalized[i] = LoadConversation(localized);
        if (!conversations[i]) {
            stage::Log::Write("DIALOG", "conversation \"" + master + "\" is missing; it is skipped");
        } else if (!conversationsLocalized[i]) {
            // The null stays in the list; the English master is put in its place when a moment
            // selects this entry.
            stage::Log::Write("DIALOG", "conversation \"" + localized + "\" is missing; the English lines stand in");
        } else {
            stage::Log::Write("DIALOG", "conversation loaded: " + master);
        }
    }
}

// --- Moments

void DialogSystemController::OnChapterShowsFirstTime() { CheckConversationTypeAvailability(AppearingMoment::CHAPTER_FIRST_TIME); }
void DialogSystemController::OnEpisodeStart() { CheckConversationTypeAvailability(AppearingMoment::EPISODE_START); }
void DialogSystemController::OnEpisodeEnd() { CheckConversationTypeAvailability(AppearingMoment::EPISODE_END); }
void DialogSystemController::BeforeClueDialog() { CheckConversationTypeAvailability(AppearingMoment::BEFORE_CLUE_DIALOG); }
void DialogSystemController::AfterClueDialog() { CheckConversationTypeAvailability(AppearingMoment::EPISODE_END); }
void DialogSystemController::OnMinigameStart() { CheckConversationTypeAvailability(AppearingMoment::MINIGAME_START); }
void DialogSystemController::OnMinigameEnd() { CheckConversationTypeAvailability(AppearingMoment::MINIGAME_END); }

// Counterpart of the camera hold in StartConversation: both zoom out, but this one lets the
// camera's update functions run again.
void DialogSystemController::ReleaseCamera() {
    if (CameraMovement* camera = CameraMovement::Instance.Get()) {
        camera->ZoomOutCamera();
        camera->BlockUpdateFuncs(false);
    }
}

// Plays the first entry in list order that fits the moment. Further entries with the same moment
// are not queued behind it.
void DialogSystemController::CheckConversationTypeAvailability(AppearingMoment moment) {
    // Cleared before the search, so that a moment with nothing due leaves no earlier conversation
    // for a click to advance and no earlier caller's action to run.
    currConversation = nullptr;
    currConversationLocalized = nullptr;
    onCompletedAction = nullptr;
    const int chapter = CurrentChapter();
    for (size_t i = 0; i < conversations.size(); ++i) {
        const std::shared_ptr<Conversation>& entry = conversations[i];
        if (!entry || entry->GetAppearingMoment() != moment) continue;
        // A first-time conversation is passed over once its id has a key in the preferences, which
        // OnConversetionCompleted writes. Chapter 0 is exempt, so its conversation plays again on
        // each visit, and the other moments do not look at the key at all.
        if (moment == AppearingMoment::CHAPTER_FIRST_TIME && chapter != 0 &&
            GamePreferences::Store().HasKey(PrefKeys::Bare(entry->GetConversationId()))) {
            continue;
        }
        currConversation = entry;
        currConversationLocalized = i < conversationsLocalized.size() && conversationsLocalized[i]
                                        ? conversationsLocalized[i]
                                        : entry;
        break;
    }
    if (currConversation) {
        StartConversation();
        return;
    }
    // Nothing due: the camera becomes the player's, except after a minigame, which hands the
    // scene back itself.
    if (moment == AppearingMoment::MINIGAME_END && conversations.empty()) return;
    ReleaseCamera();
}

// --- Handed in directly

void DialogSystemController::ShowConversationWithId(const std::string& masterPath, const std::string& localizedPath,
                                                    std::function<void()> onCompleted, GraphicConversation* panel) {
    std::shared_ptr<Conversation> master = LoadConversation(masterPath);
    std::shared_ptr<Conversation> localized = LoadConversation(localizedPath);
    onCompletedAction = std::move(onCompleted);
    if (!master) {
        // An empty panel that nothing can advance would hold the caller forever: show nothing
        // and go on.
        stage::Log::Write("DIALOG", "conversation \"" + masterPath + "\" is missing; going on without it");
        currConversation = nullptr;
        currConversationLocalized = nullptr;
        // The action is copied before it runs because it may start another conversation, which
        // would replace the member in the middle of the call.
        std::function<void()> action = onCompletedAction;
        if (action) action();
        return;
    }
    if (!localized) stage::Log::Write("DIALOG", "conversation \"" + localizedPath + "\" is missing; the English lines stand in");
    // A null panel keeps the one already held.
    if (panel) graphicConversation = panel;
    currConversation = std::move(master);
    // Must follow the assignment above: the fallback reads the new master from currConversation,
    // since the local pointer has been moved from.
    currConversationLocalized = localized ? std::move(localized) : currConversation;
    StartConversation();
}

void DialogSystemController::ShowConversationWithId(const std::string& masterPath, const std::string& localizedPath,
                                                    std::function<void()> onCompleted, stage::Object* panel) {
    ShowConversationWithId(masterPath, localizedPath, std::move(onCompleted),
                           panel ? panel->GetComponent<GraphicConversation>() : nullptr);
}

// Leaves onCompletedAction as it is, so a caller that wants to hear of the end sets it beforehand,
// as ShowMenuConversation does.
void DialogSystemController::SetGraphicConversation(GraphicConversation* panel, std::shared_ptr<Conversation> master,
                                                    std::shared_ptr<Conversation> localized) {
    if (panel) graphicConversation = panel;
    currConversation = std::move(master);
    currConversationLocalized = localized ? std::move(localized) : currConversation;
    StartConversation();
}

bool DialogSystemController::ShowMenuConversation(const PackageInfo& package, int chapterNumber, int episodeNumber,
                                                  stage::Object* panel, std::function<void()> onCompleted) {
    return ShowMenuConversation(ContentPaths::MenuConversation(package, chapterNumber, episodeNumber, ContentPaths::MASTER_LANGUAGE),
                                ContentPaths::MenuConversation(package, chapterNumber, episodeNumber), panel,
                                std::move(onCompleted));
}

bool DialogSystemController::ShowMenuConversation(const std::string& englishPath, const std::string& localizedPath,
                                                  stage::Object* panel, std::function<void()> onCompleted) {
    std::shared_ptr<Conversation> asset = LoadConversation(englishPath);
    // A missing master returns false before any state changes and without calling onCompleted.
    // ShowConversationWithId differs here: it runs the action and goes on.
    if (!asset) return false;
    std::shared_ptr<Conversation> localized = LoadConversation(localizedPath);
    if (!localized) stage::Log::Write("DIALOG", "conversation \"" + localizedPath + "\" is missing; the English lines stand in");
    // Set first: with no panel anywhere the conversation ends inside the start.
    onCompletedAction = std::move(onCompleted);
    SetGraphicConversation(panel ? panel->GetComponent<GraphicConversation>() : nullptr, std::move(asset),
                           std::move(localized));
    // True means that the master was found, even if there was no panel and the conversation has
    // already ended.
    return true;
}

// --- Driving

void DialogSystemController::StartConversation() {
    // The pause comes first because the conversation can end within this same call, and its
    // completion may let the timer run on.
    if (IEpisodeTimer* t = EpisodeTimer()) t->PauseTimer();
    isConversationShows = true;
    currIndex = 0;
    timer = 0;
    // These flags belong to one conversation. If they carried over, _completing would make
    // OnClickDialog ignore clicks and _completed would make OnConversetionCompleted return before
    // running the action.
    _choiceMade = false;
    _completing = false;
    _completed = false;
    // The current episode's own panel, when it has one, takes precedence over a panel that was
    // passed in or offered.
    if (const Episode* episode = stage::World::FindObjectOfType<Episode>()) {
        if (auto* panel = episode->GetGraphicConversationPanel<GraphicConversation>()) graphicConversation = panel;
    }
    GraphicConversation* panel = graphicConversation.Get();
    if (!panel) {
        // Nothing to show it on: the conversation is over before it began, and play goes on.
        stage::Log::Write("DIALOG", "no conversation panel in this scene; the conversation is skipped");
        OnConversetionCompleted();
        return;
    }
    // The panel frames the whole view: the camera stays zoomed out and still while it shows.
    if (CameraMovement* camera = CameraMovement::Instance.Get()) {
        camera->ZoomOutCamera();
        camera->BlockUpdateFuncs(true);
    }
    // The panel is activated before UpdateGraphicInfo, because a conversation without texts ends
    // there at once, and the way it ends depends on whether the panel is active.
    panel->GetObject()->SetActive(true);
    if (NumberTextUiPanelAdjuster* adjuster = panel->GetAdjuster()) adjuster->ShowDialog();
    panel->SetColliderEnabled(true);
    if (currConversation) {
        panel->SetBlurBackgroundActive(currConversation->NeedToBlurBackground());
        panel->SetBlockingUIActive(currConversation->NeedToBlockUIBackground());
    }
    UpdateGraphicInfo();
}

// Shows the line at currIndex, or begins the ending once the index has passed the last text.
// Speakers, sides, portraits and voice come from the master, names and texts from the localized
// twin, so the twin's number of texts decides when the conversation is over.
void DialogSystemController::UpdateGraphicInfo() {
    if (!currConversation) return;
    GraphicConversation* panel = graphicConversation.Get();
    Conversation& master = *currConversation;
    Conversation& localized = currConversationLocalized ? *currConversationLocalized : master;
    const std::vector<std::string>& characters = master.GetConversationCharacters();
    const std::vector<std::string>& order = master.GetOrder();
    const std::vector<std::string> names = localized.GetLocalizedNames();
    const std::vector<std::string>& texts = localized.GetTexts();
    if (currIndex >= 0 && size_t(currIndex) < texts.size()) {
        std::vector<std::shared_ptr<stage::Sprite>> sprites;
        for (const auto& s : master.GetSprites()) sprites.push_back(s.Get());
        const std::vector<ConversationSide>& sides = master.GetSides();
        // characters.size() means "no participant found" and stays when the line has no speaker or
        // an unlisted one. With characters "a", "b" and "b" speaking, p becomes 1 and picks
        // sides[1] and sprites[1].
        size_t p = characters.size();
        if (size_t(currIndex) < order.size()) {
            for (size_t i = 0; i < characters.size(); ++i) {
                if (characters[i] == order[size_t(currIndex)]) {
                    p = i;
                    break;
                }
            }
        }
        // These defaults serve a line whose speaker is not among the participants: left side,
        // first portrait. A listed participant without a portrait gets none instead of borrowing
        // the first.
        ConversationSide side = ConversationSide::LEFT;
        std::shared_ptr<stage::Sprite> portrait = sprites.empty() ? nullptr : sprites.front();
        if (p < characters.size()) {
            side = p < sides.size() ? sides[p] : ConversationSide::LEFT;
            portrait = p < sprites.size() ? sprites[p] : nullptr;
        }
        if (panel) {
            // The participants stay the same for the whole conversation, so they are set up with
            // the first line only.
            if (currIndex == 0) panel->InitConversationCharacters(characters, sprites, sides);
            const std::vector<std::shared_ptr<stage::AudioClip>> clips = master.GetAudios();
            // The voice set may be shorter than the texts; a line beyond its end is shown with a
            // null clip.
            std::shared_ptr<stage::AudioClip> clip = size_t(currIndex) < clips.size() ? clips[size_t(currIndex)] : nullptr;
            const std::string name = size_t(currIndex) < names.size() ? names[size_t(currIndex)] : std::string();
            panel->UpdateInfo(name, texts[size_t(currIndex)], std::move(clip), std::move(portrait), side);
        }
    } else {
        // A choice conversation asks its question after the last line, before it leaves.
        const auto* choice = dynamic_cast<const ChoiceConversation*>(&master);
        // An empty prefix gives the answer no key to be stored under, and without a panel there is
        // nobody to ask, so both cases go straight to the ending. _choiceMade keeps the question
        // from coming up again after the answer.
        if (choice && !_choiceMade && !choice->GetChoicePrefix().empty() && panel) {
            // The callback can run long after this method has returned, so it holds a Ref that it
            // checks and its own copy of the prefix, not references into the current conversation.
            stage::Ref<DialogSystemController> self(this);
            const std::string prefix = choice->GetChoicePrefix();
            panel->ShowChoiceAfterLines([self, prefix](int version) {
                DialogSystemController* system = self.Get();
                if (!system) return;
                SetChoice(prefix, version);
                system->_choiceMade = true;
                // Enters this method again at the same index; with _choiceMade now set, it passes
                // the question and reaches the ending.
                system->UpdateGraphicInfo();
            });
            // Leaves before SendAnalytics, so the time spent choosing is added to that of the last
            // line and reported when the ending begins.
            return;
        }
        // Stays set until the next StartConversation, so a repeated call cannot begin the ending
        // twice.
        if (_completing) return;
        _completing = true;
        if (const Episode* episode = stage::World::FindObjectOfType<Episode>()) {
            if (stage::Object* blur = episode->GetBlurImageOfChapter()) blur->SetActive(false);
        }
        NumberTextUiPanelAdjuster* adjuster = panel ? panel->GetAdjuster() : nullptr;
        // With an adjuster on an active panel, only the hiding starts here and the completion is
        // not called from this branch. A panel that is absent, inactive or without an adjuster has
        // nothing to slide out, so the conversation completes at once.
        if (adjuster && panel->GetObject()->IsActiveInHierarchy()) {
            adjuster->HideDialog();
        } else {
            OnConversetionCompleted();
        }
        ReleaseCamera();
    }
    SendAnalytics();
}

void DialogSystemController::OnClickDialog() {
    if (!currConversation || _completing) return;
    // The index may go one past the last line, which UpdateGraphicInfo reads as the end: with
    // three texts, the third click sets it to 3.
    currIndex += 1;
    UpdateGraphicInfo();
}

void DialogSystemController::OnConversetionCompleted() {
    isConversationShows = false;
    if (!currConversation) return;
    // The slide-out and a choice button may both report the end; it counts once.
    if (_completed) return;
    // Set ahead of the steps below, so that a call coming back here from one of them stops at the
    // check above.
    _completed = true;
    const Conversation& conversation = *currConversation;
    if (conversation.GetAppearingMoment() == AppearingMoment::CHAPTER_FIRST_TIME) {
        // The presence of this key is the mark that the conversation has been seen;
        // CheckConversationTypeAvailability tests it with HasKey.
        GamePreferences::Store().SetString(PrefKeys::Bare(conversation.GetConversationId()), "");
    }
    if (IEpisodeTimer* t = EpisodeTimer()) {
        // Conversations that open an episode lead into play through StartGame. Those around a
        // minigame or from a cutscene do not resume the timer here, and the remaining moments,
        // such as EPISODE_END, do. A scene without an episode timer skips the whole switch,
        // StartGame included.
        switch (conversation.GetAppearingMoment()) {
            case AppearingMoment::CHAPTER_FIRST_TIME:
            case AppearingMoment::EPISODE_START: StartGame(); break;
            case AppearingMoment::MINIGAME_START:
            case AppearingMoment::MINIGAME_END:
            case AppearingMoment::FROM_CUTSCENE: break;
            default: t->ContinueTimer(); break;
        }
    }
    // Hidden before the action runs: the action may start the next conversation on the same panel,
    // and hiding afterwards would take that one off the screen.
    if (GraphicConversation* panel = graphicConversation.Get()) panel->GetObject()->SetActive(false);
    if (onCompletedAction) {
        // Runs from a copy, as the action may set a new onCompletedAction while it is still
        // executing.
        std::function<void()> action = onCompletedAction;
        action();
    }
}

void DialogSystemController::StartGame() {
    // An episode with a tutorial dialog starts with it; the others start play.
    TutorialDialogsController* lessons = stage::World::FindObjectOfType<TutorialDialogsController>();
    // When a tutorial loads and a game controller exists, the controller takes over and the timer
    // is not resumed here. Without a controller the ordinary start below still runs, so the
    // episode does not stay paused.
    if (lessons && lessons->LoadTutorials()) {
        if (GameController* game = GameController::Instance.Get()) {
            game->EpisodeStartConversationCompleted();
            return;
        }
    }
    if (IEpisodeTimer* t = EpisodeTimer()) t->ContinueTimer();
    if (IEpisodeWordsPanel* words = stage::World::FindObjectOfType<IEpisodeWordsPanel>()) words->HideBottomWordsPanel(false);
}

// The upper bounds are exclusive: 1.9 seconds is very short, exactly 2 is short, and 20 or more is
// very long.
const char* DialogSystemController::AttentionEventName(float seconds) {
    if (seconds < 2) return "story_very_short_attention";
    if (seconds < 5) return "story_short_attention";
    if (seconds < 10) return "story_medium_attention";
    if (seconds < 20) return "story_long_attention";
    return "story_very_long_attention";
}

void DialogSystemController::SendAnalytics() {
    // At index 0 the first line has only just appeared, so there is no reading time to report yet.
    if (currIndex == 0 || !currConversation) return;
    // The number names the line just left, counted from 1: a click on the second line raises
    // currIndex from 1 to 2, and the id is logged with "_2".
    EventsLogger::LogPackageEvent(AttentionEventName(timer), "story_fragment",
                                       currConversation->GetConversationId() + "_" +
                                           stage::NumberFormat::ToDecimal(currIndex));
    timer = 0;
}

int DialogSystemController::GetChoice(const std::string& prefix) {
    const int version = GamePreferences::Store().GetInt(PrefKeys::Choice(prefix), PrefKeys::CHOICES.absent);
    // Any stored value other than 2 reads as version 1, so callers have just two cases to handle.
    return version == 2 ? 2 : 1;
}

// Narrows the value in the same way as GetChoice: 0 or 3 is stored as 1.
// Conversation::GetVoiceSetName reads the same key, so the answer also selects the voice set of
// conversations that carry this prefix.
void DialogSystemController::SetChoice(const std::string& prefix, int version) {
    GamePreferences::Store().SetInt(PrefKeys::Choice(prefix), version == 2 ? 2 : 1);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::DialogSystemController, "DialogSystemController")
