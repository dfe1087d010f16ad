#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/automation/SceneQuery.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/content/LoadingAnimation.h"
#include "game/episode/FindableObject.h"
#include "game/episode/GameController.h"
#include "game/flow/IConsentPrompt.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"
#include "game/flow/TermsOfUse.h"
#include "game/story/Conversation.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"
#include "game/support/GameFixture.h"
#include "game/support/ScreenProbe.h"

namespace hog::testing {

// The real game from its first scene, headless with the offscreen renderer, on a system set to
// a chosen language: a returning player (chapter 1 open) who lands on the packages screen.
class BootedGame : public GameFixture, public ScreenProbe {
protected:
    static constexpr float FRAME = 1.0f / 60;

    class AcceptedConsent : public IConsentPrompt {
    public:
        void HandleConsent(std::function<void()> onConfirmed) override { onConfirmed(); }
    };

    void SetUp() override {
        GameFixture::SetUp();
        const char* language = std::getenv("LANGUAGE");
        _savedLanguage = language ? language : "";
        UseGameResources();
        stage::SceneManager::SetScenesFolder(stage::testing::SourceDir() + "/assets/scenes");
        TermsOfUse::SetConsentPrompt(std::make_shared<AcceptedConsent>());
    }
    void TearDown() override {
        stage::Backend::Stop();
        TermsOfUse::SetConsentPrompt(nullptr);
        stage::SceneManager::SetScenesFolder("assets/scenes");
        setenv("LANGUAGE", _savedLanguage.c_str(), 1);
        GameFixture::TearDown();
        stage::Screen::Reset();
    }

    static void UseGameResources() {
        stage::Resources::Reset();
        stage::SpriteLibrary::Reset();
        stage::Resources::SetRoots(
            {stage::testing::SourceDir() + "/assets/resources", std::string(HOG_BINARY_DIR) + "/generated/resources"});
    }

    // A fresh start (new world, empty store) on this system language, up to the packages screen.
    bool BootToPackages(const std::string& systemLanguage, int width = 1280, int height = 720) {
        stage::Backend::Stop();
        stage::FrameLoop::ResetForTests();
        Store().DeleteAll();
        UseGameResources();
        setenv("LANGUAGE", systemLanguage.c_str(), 1);
        if (!stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, width, height})) return false;
        const auto part1 = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
        if (!part1) return false;
        ProgressManager::SetReachedChapterNumber(2, part1.get());
        ProgressManager::SetReachedEpisodeNumber(0, 8, part1.get());
        ProgressManager::SetReachedEpisodeNumber(1, 0, part1.get());
        if (!stage::SceneManager::LoadScene("Consent")) return false;
        return stage::FrameLoop::RunUntil(
            [] {
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::PACKAGES_SCENE_NAME &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            900, FRAME);
    }

    // From the packages screen into chapter 1's first episode, past its opening conversation,
    // ready to play.
    static bool OpenChapterOne() {
        LevelLoaderManager::Instance->SetCurrChapterNumber(nullptr, 1);
        const bool ready = stage::FrameLoop::RunUntil(
            [] {
                return stage::SceneManager::CurrentSceneName() == LevelLoaderManager::GAMEPLAY_SCENE_NAME &&
                       GameController::sInstantiated && GameController::Instance &&
                       !GameController::Instance->GetWords().empty() &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            900, FRAME);
        PressThroughConversation();
        return ready;
    }

    // Presses on the conversation panel until the conversation on screen (if any) has gone: a
    // press completes a line being typed, the next goes on.
    static void PressThroughConversation() {
        for (int i = 0; i < 60 && DialogSystemController::isConversationShows; ++i) {
            const DialogSystemController* system = DialogSystemController::Instance.Get();
            const GraphicConversation* panel = system ? system->GetGraphicConversation() : nullptr;
            if (!panel || !panel->GetObject()->IsActiveInHierarchy()) break;
            // Past the last line the panel is leaving: no more presses.
            const auto& shown = system->GetCurrConversation();
            if (shown && size_t(system->GetCurrIndex()) >= shown->GetTexts().size()) break;
            TapWorld(panel->GetTransform().GetPosition());
        }
        stage::FrameLoop::RunUntil([] { return !DialogSystemController::isConversationShows; }, 120, FRAME);
        PressThroughTimerLesson();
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

    // Finds every word left, one tap each, until the episode is completed; the finds made.
    static int FindEveryWord(GameController& game) {
        int found = 0;
        while (!game.GetGameStatus() && found < 20) {
            stage::Object* target = NextTarget(game);
            if (!target) break;
            TapWorld(target->GetTransform().GetPosition());
            ++found;
            stage::FrameLoop::Advance(2.2, FRAME);
        }
        // The episode's end conversation comes before the victory.
        PressThroughConversation();
        return found;
    }

    static void TakeShot(const std::string& name) {
        stage::Backend::RequestScreenshot(Shot(name));
        stage::FrameLoop::Step(FRAME);
    }

private:
    std::string _savedLanguage;
};

}  // namespace hog::testing
