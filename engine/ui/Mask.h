#pragma once
#include "engine/ui/RectMask.h"

namespace stage {

// A rect mask shaped by its object's picture, which it may hide (`showMaskGraphic` off) while the
// picture still shapes the clip and still catches the pointer.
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
