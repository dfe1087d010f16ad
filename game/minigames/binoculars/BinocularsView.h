#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/minigames/binoculars/BinocularsFocus.h"

namespace stage {
class SpriteRenderer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The picture seen through the binoculars, drawn out of focus: copies of it (`_ghosts`, children
// with the same sprite) are spread on a ring around it, as far as the blur's radius (in pixels at
// 100 a unit) times each axis's step, and all share the light; sharp, the copies go and the
// picture shows alone.
class BinocularsView : public stage::Component {
public:
    static void Describe(stage::Schema<BinocularsView>& s);

    void SetBlur(const BlurAmount& blur);
    const BlurAmount& GetBlur() const { return _blur; }

private:
    // Configuration
    stage::Ref<stage::SpriteRenderer> _picture;
    std::vector<stage::Ref<stage::SpriteRenderer>> _ghosts;

    // Run-time state
    BlurAmount _blur;
    int _blurRadius = 0;
};

}  // namespace hog
