#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace stage {

struct UiDrawContext;
template <class T>
class Schema;

// Clips everything below its object to its object's rect: a scroll view's viewport. The clip is
// the rect's screen box (our masks are axis-aligned), so children outside it are neither drawn
// nor under the pointer. The object's own graphics are drawn unclipped.
class RectMask : public Component {
public:
    static void Describe(Schema<RectMask>& s);

    // Whether a world point of the canvas lies inside the mask's rect.
    bool ContainsWorld(Vec3 world) const;
    // The rect's box on screen (pixels, lower-left) as the canvas draws it.
    Rect ScreenRect(const UiDrawContext& context) const;
    // Whether the object's own graphics are drawn (a mask can hide the picture that shapes it).
    virtual bool ShowsOwnGraphics() const { return true; }
};

}  // namespace stage
