#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class BoxCollider2D;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// One dot or dash printed on the telegraph's paper strip: its start collider is the stretch of
// strip that must be under the arrow when the key goes down; a hit greys it.
class Symbol : public stage::Component {
public:
    static void Describe(stage::Schema<Symbol>& s);

    static constexpr float HIT_ALPHA = 0.6f;

    const stage::BoxCollider2D* GetStartCollider() const { return _startColider.Get(); }
    // Hit: greyed and no longer to be met.
    void Select();
    // Back to a fresh symbol: not selected, white and opaque.
    void ResetSymbol();

    // Configuration
    stage::Ref<stage::BoxCollider2D> _startColider;

    // Run-time state
    bool IsSelected = false;
};

}  // namespace hog
