/*
 * Boots the game headless from its consent scene and steps frames until a wanted scene is up with
 * no loading screen over it. Tests write stored progress first, then boot, then tap through the
 * input queue and read cards by position and path. A test that boots more than once calls StopGame
 * between runs, which drops the world, sprites and resources. Backend, resource roots, scene
 * folder and consent prompt are process-wide, so SetUp and TearDown set them and put them back
 * around each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/automation/SceneQuery.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/content/LoadingAnimation.h"
#include "game/episode/GameController.h"
#include "game/flow/IConsentPrompt.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"
#include "game/flow/TermsOfUse.h"
#include "game/menus/PackagesScreen.h"
#include "game/support/GameFixture.h"
#include "game/support/ScreenProbe.h"

namespace hog::testing {

// Confirms inside the call itself, so a boot gets past the consent scene with no player to press
// anything.
class AcceptingConsent : public IConsentPrompt {
public:
    void HandleConsent(std::function<void()> onConfirmed) override { onConfirmed(); }
};

// The real game booted headless from its first scene with the offscreen renderer, the player's
// progress written before it starts, up to the packages screen once its loading screen is gone.
class PackagesSceneFixture : public GameFixture, public ScreenProbe {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        GameFixture::SetUp();
        stage::SpriteLibrary::Reset();
        // Roots come before the package load at the end of SetUp, which looks its path up under
        // them: first the source tree, then the build's generated resources.
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources"});
        stage::SceneManager::SetScenesFolder(stage::testing::SourceDir() + "/assets/scenes");
        TermsOfUse::SetConsentPrompt(std::make_shared<AcceptingConsent>());
        part1Package = stage::Resources::Load<PackageInfo>("Packages/Part1Package");
    }
    void TearDown() override {
        // The glyph cache is released through the renderer, so this has to run before the backend
        // stops. It is skipped when no backend was started.
        if (_started) stage::ReleaseGlyphCache(stage::Graphics::GetRenderer());
        stage::Backend::Stop();
        TermsOfUse::SetConsentPrompt(nullptr);
        stage::SceneManager::SetScenesFolder("assets/scenes");
        GameFixture::TearDown();
        stage::Screen::Reset();
    }

    // Boots at this output size; true once the packages screen shows with nothing over it.
    bool BootToPackages(int width = 1280, int height = 720) { return BootTo(LevelLoaderManager::PACKAGES_SCENE_NAME, width, height); }
    // A new player goes straight into the first episode.
    bool BootToFirstEpisode() {
        // The second wait runs only if the first succeeded: the gameplay scene can be current
        // before its controller reports itself ready.
        return BootTo(LevelLoaderManager::GAMEPLAY_SCENE_NAME, 1280, 720) &&
               stage::FrameLoop::RunUntil([] { return GameController::sInstantiated; }, 600, FRAME);
    }
    bool BootTo(const std::string& scene, int width, int height) {
        if (!stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, width, height})) return false;
        // Set as soon as the backend is up, so the glyph cache is still released if the scene load
        // below fails.
        _started = true;
        if (!stage::SceneManager::LoadScene("Consent")) return false;
        return stage::FrameLoop::RunUntil(
            [scene] {
                // The screen instance is asked for only when the packages scene is the target. A
                // loading animation that doesn't exist counts as gone.
                return stage::SceneManager::CurrentSceneName() == scene &&
                       (scene != LevelLoaderManager::PACKAGES_SCENE_NAME || PackagesScreen::Instance) &&
                       !(LoadingAnimation::Instance && LoadingAnimation::Instance->IsShown());
            },
            900, FRAME);
    }

    // Ends this run of the game and forgets what it drew with, so the next boot starts clean.
    void StopGame() {
        if (_started) stage::ReleaseGlyphCache(stage::Graphics::GetRenderer());
        stage::Backend::Stop();
        // Keeps a later StopGame or TearDown, with no boot in between, from asking for a renderer
        // again.
        _started = false;
        stage::World::Clear();
        stage::SpriteLibrary::Reset();
        stage::Resources::ReleaseAll();
    }

    static void Advance(float seconds) { stage::FrameLoop::Advance(seconds, FRAME); }

    static stage::Object* Find(const std::string& path) { return stage::World::FindByPath(path, true); }
    // A tap through the input queue on the middle of an interface element.
    static void Tap(const std::string& path) {
        stage::Object* o = Find(path);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->IsActiveInHierarchy()) << path << " is hidden";
        const auto at = stage::SceneQuery::TapPoint(*o);
        ASSERT_TRUE(at.has_value()) << path;
        // Press and release go to the same point but in separate frames, so the game sees the
        // button held for one step.
        stage::InputQueue::PushMouseDown(*at);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(*at);
        stage::FrameLoop::Step(FRAME);
    }
    // A tap through the input queue on the middle of an object (its collider or interface rect).
    static void TapObject(stage::Object* o) {
        // Takes the object itself, for cards and their parts, which Card picks by position instead
        // of by a full path.
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->IsActiveInHierarchy()) << o->GetName() << " is hidden";
        const auto at = stage::SceneQuery::TapPoint(*o);
        ASSERT_TRUE(at.has_value()) << o->GetName();
        stage::InputQueue::PushMouseDown(*at);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(*at);
        stage::FrameLoop::Step(FRAME);
    }
    // The part-one list's card at this position, or one of its parts.
    static stage::Object* Card(size_t index, const std::string& part = "") {
        stage::Object* content = Find("PackagesCanvas/Part1Chapters/Scroll/Content");
        if (!content || index >= content->GetChildCount()) return nullptr;
        stage::Object* card = content->GetChild(index);
        if (part.empty()) return card;
        stage::Object* o = card;
        // Walks the path one name at a time. For "Available/Progress" the slash is at 9, so the
        // first name is "Available", start becomes 10, and "Progress" ends the walk because no
        // slash follows.
        size_t start = 0;
        // The bound includes the size so a path ending in a slash gives one last empty name, still
        // a valid substr position.
        while (o && start <= part.size()) {
            const size_t slash = part.find('/', start);
            const std::string name = part.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            stage::Object* next = nullptr;
            // Looks at direct children only; with duplicate names the last one wins.
            for (size_t i = 0; i < o->GetChildCount(); ++i) {
                if (o->GetChild(i)->GetName() == name) next = o->GetChild(i);
            }
            // A name that isn't found makes this null, which ends the loop and is returned.
            o = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return o;
    }
    static std::string CardText(size_t index, const std::string& part) {
        const stage::Object* o = Card(index, part);
        const stage::Text* text = o ? o->GetComponent<stage::Text>() : nullptr;
        // A missing card, part or text component gives a marker naming the part, so a failed
        // comparison tells what was absent.
        return text ? text->GetText() : "<no text at " + part + ">";
    }
    static bool CardShown(size_t index, const std::string& part) {
        const stage::Object* o = Card(index, part);
        // False covers both a hidden part and one that isn't there.
        return o && o->IsActiveInHierarchy();
    }
    static void Screenshot(const std::string& name) {
        stage::Backend::RequestScreenshot(Shot(name));
        stage::FrameLoop::Step(FRAME);
    }

    // Held by the fixture across StopGame, so progress can be stored against it before the next
    // boot.
    std::shared_ptr<PackageInfo> part1Package;

private:
    bool _started = false;
};

}  // namespace hog::testing
