#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/Resources.h"
#include "engine/automation/SceneQuery.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/CurrenciesController.h"
#include "game/episode/Chapter.h"
#include "game/episode/EpisodeCompletedDialog.h"
#include "game/episode/FindableObject.h"
#include "game/content/LoadingAnimation.h"
#include "game/episode/GameController.h"
#include "game/episode/GameModel.h"
#include "game/episode/Timer.h"
#include "game/flow/IConsentPrompt.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"
#include "game/flow/TermsOfUse.h"
#include "game/menus/DialogsController.h"
#include "game/story/DialogSystemController.h"
#include "game/story/Conversation.h"
#include "game/story/GraphicConversation.h"
#include "game/support/GameFixture.h"
#include "game/support/ScreenProbe.h"

namespace hog::testing {

class AcceptedConsent : public IConsentPrompt {
public:
    void HandleConsent(std::function<void()> onConfirmed) override { onConfirmed(); }
};

// The real game from its first scene, headless, with the offscreen renderer: a returning player
// opens an episode of part one from the packages screen and plays it by tapping through the
// input queue.
class PlaythroughTest : public GameFixture, public ScreenProbe {
protected:
    static constexpr float FRAME = 1.0f / 60;
    static constexpr const char* VICTORY = "DialogsCanvas/EpisodeCompletedDialog";
    static constexpr const char* FAILURE = "DialogsCanvas/EpisodeFailedDialog";

    void SetUp() override {
        GameFixture::SetUp();
        stage::SpriteLibrary::Reset();
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources"});
        stage::SceneManager::SetScenesFolder(stage::testing::SourceDir() + "/assets/scenes");
        TermsOfUse::SetConsentPrompt(std::make_shared<AcceptedConsent>());
    }
    void TearDown() override {
        stage::Backend::Stop();
        TermsOfUse::SetConsentPrompt(nullptr);
        stage::SceneManager::SetScenesFolder("assets/scenes");
        GameFixture::TearDown();
        stage::Screen::Reset();
    }

    // Boots the game at this output size and opens chapter 1 from the packages screen.
    bool OpenChapterOne(int width, int height) { return OpenChapter(1, width, height); }
    bool OpenChapter(int chapter, int width, int height) {
        // Chapter 0's second episode: its first one is the guided tutorial.
        return OpenEpisode(width, height, chapter, chapter == 0 ? 1 : 0);
    }

    // An episode of part one reached by a returning player, opened from the packages screen.
    bool OpenEpisode(int width, int height, int chapter, int episode) {
        if (!stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, width, height})) return false;
        const auto part1 = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
        if (!part1) return false;
        ProgressManager::SetReachedChapterNumber(std::max(2, chapter + 1), part1.get());
        for (int c = 0; c < std::max(1, chapter); ++c) ProgressManager::SetReachedEpisodeNumber(c, 8, part1.get());
        ProgressManager::SetReachedEpisodeNumber(chapter, episode, part1.get());
        if (!stage::SceneManager::LoadScene("Consent")) return false;
        if (!stage::FrameLoop::RunUntil(
                [] { return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME; }, 600,
                FRAME)) {
            return false;
        }
        LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, chapter);
        return stage::FrameLoop::RunUntil(
            [] {
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::GAMEPLAY_SCENE_NAME &&
                       GameController::sInstantiated && GameController::Instance && !GameController::Instance->GetWords().empty() &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            900, FRAME);
    }

    // How many of the episode's objects have been found so far.
    static int FoundCount(GameController& game) {
        int count = 0;
        for (const auto& ref : game.GetGeneratedObjects()) {
            const auto* f = ref ? ref->GetComponent<FindableObject>() : nullptr;
            if (f && f->IsFounded()) ++count;
        }
        return count;
    }

    // The first not yet found object whose word is on the panel and can be found now.
    static stage::Object* NextTarget(GameController& game) {
        const auto words = game.GetWords();
        for (size_t slot = 0; slot < words.size(); ++slot) {
            if (words[slot].empty() || game.IsSlotLocked(int(slot))) continue;
            for (const auto& ref : game.GetGeneratedObjects()) {
                auto* f = ref ? ref->GetComponent<FindableObject>() : nullptr;
                if (f && !f->IsFounded() && ref->IsActiveInHierarchy() && f->GetWord() == words[slot]) return ref.Get();
            }
        }
        return nullptr;
    }

    // Presses on the conversation panel until its last line has been passed, then waits for the
    // panel to leave: the first press on a line being typed completes it, the next goes on.
    // Returns the number of presses.
    static int TapThroughConversation(int maxPresses = 60) {
        int presses = 0;
        DialogSystemController* system = DialogSystemController::Instance.Get();
        while (system && DialogSystemController::isConversationShows && system->GetCurrConversation() &&
               size_t(system->GetCurrIndex()) < system->GetCurrConversation()->GetTexts().size() && presses < maxPresses) {
            const GraphicConversation* panel = system->GetGraphicConversation();
            if (!panel) break;
            TapWorld(panel->GetTransform().GetPosition());
            ++presses;
        }
        stage::FrameLoop::RunUntil([] { return !DialogSystemController::isConversationShows; }, 120, FRAME);
        PressThroughTimerLesson();
        return presses;
    }

    static std::string Lines(const stage::LogCapture& log) {
        std::string out = "scene " + stage::SceneManager::CurrentSceneName() + "\n";
        for (const auto& line : log.Lines()) out += line + "\n";
        return out;
    }

};

}  // namespace hog::testing
