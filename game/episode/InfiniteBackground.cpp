#include "game/episode/InfiniteBackground.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace hog {

void InfiniteBackground::Describe(stage::Schema<InfiniteBackground>& s) {
    s.Field("firstPart", &InfiniteBackground::firstPart);
    s.Field("secondPart", &InfiniteBackground::secondPart);
    s.Field("speed", &InfiniteBackground::speed);
    s.Field("yOffset", &InfiniteBackground::yOffset);
    s.Field("directionOfYPos", &InfiniteBackground::directionOfYPos);
    s.State("yStartPos", &InfiniteBackground::yStartPos);
    s.State("sizeOfImages", &InfiniteBackground::sizeOfImages);
}

void InfiniteBackground::Start() {
    stage::Object* first = firstPart.Get();
    stage::Object* second = secondPart.Get();
    if (!first || !second) return;
    centerPosFirstPart = first->GetTransform().GetPosition();
    centerPosSecondPart = second->GetTransform().GetPosition();
    yStartPos = centerPosFirstPart.y;
    if (auto* sprite = first->GetComponent<stage::SpriteRenderer>()) sizeOfImages = sprite->GetBounds().Size().x;
}

void InfiniteBackground::Update() {
    stage::Object* first = firstPart.Get();
    stage::Object* second = secondPart.Get();
    if (!first || !second) return;
    const float dt = stage::Time::DeltaTime();
    stage::Vec3 move{-speed * dt, 0, 0};
    if (yOffset != 0) {
        const float y = first->GetTransform().GetPosition().y;
        if (y > yStartPos + yOffset) directionOfYPos = -1;
        if (y < yStartPos - yOffset) directionOfYPos = 1;
        move.y = yOffset * directionOfYPos * dt * 3;
    }
    first->GetTransform().Translate(move);
    second->GetTransform().Translate(move);
    const stage::Vec3 a = first->GetTransform().GetPosition();
    const stage::Vec3 b = second->GetTransform().GetPosition();
    if (b.x < centerPosFirstPart.x) {
        first->GetTransform().SetPosition({b.x + sizeOfImages, a.y, a.z});
    } else if (a.x < centerPosFirstPart.x) {
        second->GetTransform().SetPosition({a.x + sizeOfImages, b.y, b.z});
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::InfiniteBackground, "InfiniteBackground")
