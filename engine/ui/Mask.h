#pragma once
#include "engine/ui/RectMask.h"

namespace stage {

// A mask over its object's picture: it clips the children to the object's rect (our masks are
// axis-aligned) and may hide the picture itself (`showMaskGraphic` off), which then still catches
// the pointer.
class Mask : public RectMask {
public:
    static void Describe(Schema<Mask>& s);

    bool GetShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }
    bool ShowsOwnGraphics() const override { return _showMaskGraphic; }

private:
    bool _showMaskGraphic = true;
};

}  // namespace stage
