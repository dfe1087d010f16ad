#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/backend/Screen.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/input/PointerDispatch.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/episode/Chapter.h"
#include "game/episode/ClueComponent.h"
#include "game/episode/FindableObject.h"
#include "game/episode/Regions.h"
#include "game/flow/EpisodeInfo.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/WordInfo.h"
#include "game/support/GameFixture.h"

namespace hog::testing {

// A preference store in a temporary folder, the reference screen, the input phase installed and
// a seeded random source; helpers build chapter scenes in code: a root with the generator and
// the set-up entry point, placement groups under it, placements with a picture, a box and a word.
class EpisodeFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stage::Screen::Reset();
        stage::SortingLayers::Reset();
        stage::Input::Reset();
        stage::Input::Install();
        stage::PointerDispatch::Reset();
        stage::Random::Seed(1234);
        const uint8_t white[4] = {255, 255, 255, 255};
        stage::Image image(50, 50);
        image.Fill(white);
        picture = stage::Sprite::FromTexture(stage::Texture::FromImage(image, "placement"));
    }
    void TearDown() override {
        stage::Input::Uninstall();
        stage::Input::Reset();
        GameFixture::TearDown();
        stage::Screen::Reset();
    }

    static std::shared_ptr<WordInfo> Word(const std::string& english) {
        stage::ContentReport report;
        auto asset = stage::ContentLoader::LoadDataAsset(
            "word", "{\"type\": \"WordInfo\", \"word_en\": \"" + english + "\", \"word_ru\": \"" + english + "\"}",
            report, "Words/" + english, english);
        EXPECT_FALSE(report.HasErrors());
        return std::dynamic_pointer_cast<WordInfo>(asset);
    }

    // Episode data from the fields given as JSON members ("\"difficulty_1_wordsCount\": 3").
    static std::shared_ptr<EpisodeInfo> Info(const std::string& members) {
        stage::ContentReport report;
        const std::string text = "{\"type\": \"EpisodeInfo\"" + (members.empty() ? "" : ", " + members) + "}";
        auto asset = stage::ContentLoader::LoadDataAsset("episode", text, report, "Episodes/Episode_0", "Episode_0");
        EXPECT_FALSE(report.HasErrors()) << text;
        return std::dynamic_pointer_cast<EpisodeInfo>(asset);
    }

    struct Scene {
        stage::Object* root = nullptr;
        stage::Object* findables = nullptr;
        Regions* regions = nullptr;
        Chapter* chapter = nullptr;
    };

    Scene MakeScene() {
        Scene s;
        s.root = stage::Object::Create("Chapter_0");
        s.findables = stage::Object::Create("FindableObjects", s.root);
        s.regions = s.root->AddComponent<Regions>();
        s.regions->Configure(s.findables, {}, {});
        s.chapter = s.root->AddComponent<Chapter>();
        s.chapter->SetRegions(s.regions);
        return s;
    }

    stage::Object* Group(Scene& s, const std::string& name) { return stage::Object::Create(name, s.findables); }

    // A placement of a 0.5 × 0.5 picture; its word is its name unless one is given.
    stage::Object* Placement(stage::Object* group, const std::string& name, int difficulty, int region,
                             stage::Vec3 position = {}, const std::string& word = {}, bool clue = false) {
        stage::Object* o = stage::Object::Create(name, group);
        // Built inactive so the word is in place when the object is created.
        o->SetActive(false);
        o->GetTransform().SetLocalPosition(position);
        o->AddComponent<stage::SpriteRenderer>()->SetSprite(picture);
        o->AddComponent<stage::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        o->AddComponent<FindableObject>()->Configure(Word(word.empty() ? name : word), difficulty,
                                                     PlacementRegion(region));
        if (clue) o->AddComponent<ClueComponent>();
        o->SetActive(true);
        return o;
    }

    static std::vector<std::string> History(int chapter, int level) {
        const std::string text = Store().GetString(PrefKeys::UsedWords(chapter, level), "");
        std::vector<std::string> out;
        // The stored form is a compact JSON array of names without escapes in these tests.
        size_t i = 0;
        while ((i = text.find('"', i)) != std::string::npos) {
            const size_t end = text.find('"', i + 1);
            out.push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        }
        return out;
    }

    static stage::Camera* MakeCamera(stage::Vec3 position = {0, 0, -10}) {
        stage::Object* o = stage::Object::Create("Main Camera");
        o->GetTransform().SetPosition(position);
        auto* camera = o->AddComponent<stage::Camera>();
        camera->SetMain(true);
        return camera;
    }

    std::shared_ptr<stage::Sprite> picture;
};

}  // namespace hog::testing
