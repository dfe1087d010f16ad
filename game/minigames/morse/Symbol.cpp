/*
 * Greys a symbol on a hit and restores it on a reset, keeping the IsSelected flag in step with the
 * look. A symbol without a sprite still changes its flag.
 */
#include "game/minigames/morse/Symbol.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace hog {

void Symbol::Describe(stage::Schema<Symbol>& s) {
    s.Field("_startColider", &Symbol::_startColider);
    s.State("IsSelected", &Symbol::IsSelected);
}

void Symbol::Select() {
    IsSelected = true;
    if (auto* sprite = GetObject()->GetComponent<stage::SpriteRenderer>()) sprite->SetAlpha(HIT_ALPHA);
}

// Sets the whole colour, not just the alpha, so the 0.6 left by Select is replaced along with any
// tint.
void Symbol::ResetSymbol() {
    IsSelected = false;
    if (auto* sprite = GetObject()->GetComponent<stage::SpriteRenderer>()) sprite->SetColor(stage::Color::White());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Symbol, "Symbol")
