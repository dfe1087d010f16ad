#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/Screen.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

namespace stage::testing {

// A clean world with the reference screen, the built-in sorting layers, an empty input state and
// the input phase installed. Backends started by a test are stopped after it.
class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::Reset();
        SortingLayers::Reset();
        Input::Reset();
        Input::Install();
    }
    void TearDown() override {
        Backend::Stop();
        Input::Uninstall();
        Input::Reset();
        EngineFixture::TearDown();
        Screen::Reset();
        SortingLayers::Reset();
    }

    static Camera* MakeCamera(Vec3 position = {0, 0, -10}, float size = 5) {
        Object* o = Object::Create("Main Camera");
        o->GetTransform().SetPosition(position);
        auto* camera = o->AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        camera->SetMain(true);
        return camera;
    }

    // A picture of one colour, with an optional marker colour in its top-left quarter so that
    // orientation and flips can be seen.
    static std::shared_ptr<Texture> MakeTexture(int w, int h, const uint8_t rgba[4], const uint8_t* marker = nullptr,
                                                const std::string& name = "test") {
        Image image(w, h);
        image.Fill(rgba);
        if (marker) {
            for (int y = 0; y < h / 2; ++y) {
                for (int x = 0; x < w / 2; ++x) image.SetPixel(x, y, marker);
            }
        }
        return Texture::FromImage(image, name);
    }

    static SpriteRenderer* MakeSprite(const std::string& name, std::shared_ptr<Sprite> sprite, Vec3 position,
                                      const std::string& layer = "Default", int order = 0, Object* parent = nullptr) {
        Object* o = Object::Create(name, parent);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(sprite));
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }
};

}  // namespace stage::testing
