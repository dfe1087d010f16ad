#include "game/minigames/boiler/MetalBadge.h"

#include <cstdint>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace hog {

namespace {

bool IsUnder(const stage::Object* object, const stage::Object* parent) {
    for (const stage::Object* o = object; o; o = o->GetParent()) {
        if (o == parent) return true;
    }
    return false;
}

}  // namespace

void MetalBadge::Describe(stage::Schema<MetalBadge>& s) {
    s.Field("_minigame", &MetalBadge::_minigame);
    s.Field("_metalBadge", &MetalBadge::_metalBadge);
    s.Field("_rocksParent", &MetalBadge::_rocksParent);
    s.Method("Win", &MetalBadge::Win);
}

void MetalBadge::Start() {
    stage::Ref<MetalBadge> self(this);
    BeginMinigame([self] {
        if (MetalBadge* badge = self.Get()) badge->Win();
    });
    _collider = stage::Ref<stage::Collider2D>(GetComponent<stage::Collider2D>());
}

int MetalBadge::CoveringRocks() const {
    const stage::Collider2D* own = _collider.Get();
    if (!own) return 0;
    // Only rocks cover the badge: the boiler's border, its backdrop and the poker's head lie over
    // it as well and must not keep it covered.
    const stage::Object* rocks = _rocksParent.Get();
    int count = 0;
    for (const stage::Collider2D* c : stage::Physics2D::OverlapCollider(*own, SIZE_MAX)) {
        if (!rocks || IsUnder(c->GetObject(), rocks)) ++count;
    }
    return count;
}

void MetalBadge::Update() {
    if (!IsStarted() || IsCompleted()) return;
    if (CoveringRocks() == 0) Win();
}

void MetalBadge::Win() {
    if (!BeginCompletion()) return;
    HideConversationPanel();
    EndMinigame();
    stage::Object* root = _minigame.Get() ? _minigame.Get() : GetObject();
    stage::Object* prize = _metalBadge.Get();
    // The badge in the ashes becomes the one collected.
    if (prize) prize->SetActive(true);
    HandOverPrize(root, prize);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetalBadge, "MetalBadge")
