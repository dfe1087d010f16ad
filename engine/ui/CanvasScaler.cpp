/*
 * Turns a screen size into the number of pixels one canvas unit covers. The setters refuse or
 * clamp bad input, and ComputeScaleFactor checks the stored values again because the fields are
 * also registered by member pointer, which does not pass through the setters.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace stage {

void CanvasScaler::Describe(Schema<CanvasScaler>& s) {
    s.Field("uiScaleMode", &CanvasScaler::_mode);
    s.Field("scaleFactor", &CanvasScaler::_scaleFactor);
    s.Field("referenceResolution", &CanvasScaler::_referenceResolution);
    s.Field("matchWidthOrHeight", &CanvasScaler::_match);
}

void CanvasScaler::SetScaleFactor(float factor) {
    // The negated test also refuses NaN, which a plain `factor <= 0` would let through; the
    // previous factor stays in place.
    if (!(factor > 0)) {
        Log::Write("UI", "canvas scale factor must be above zero");
        return;
    }
    _scaleFactor = factor;
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    if (!(resolution.x > 0) || !(resolution.y > 0)) {
        Log::Write("UI", "canvas reference resolution must be above zero");
        return;
    }
    _referenceResolution = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { _match = Mathf::Clamp01(match); }

float CanvasScaler::ComputeScaleFactor(Vec2 screenSize) const {
    // Authored values out of range fall back to one pixel per unit.
    if (_mode == ScaleMode::CONSTANT_PIXEL_SIZE) return _scaleFactor > 0 ? _scaleFactor : 1;
    // Keeps zero, negative and NaN sizes out of the divisions and logarithms below.
    if (!(screenSize.x > 0) || !(screenSize.y > 0)) return 1;
    if (!(_referenceResolution.x > 0) || !(_referenceResolution.y > 0)) return 1;
    // Blending the logarithms keeps the factor symmetric: twice as wide and half as tall as the
    // reference at match 0.5 gives 1.
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    // A 3840×1080 screen against a 1920×1080 reference has logs 1 and 0: match 0 gives 2, match 1
    // gives 1, and match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(_match)));
}

}  // namespace stage

STAGE_REGISTER_ENUM(stage::CanvasScaler::ScaleMode, "CanvasScaleMode",
                    {{"CONSTANT_PIXEL_SIZE", stage::CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE},
                     {"SCALE_WITH_SCREEN_SIZE", stage::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE}})
STAGE_REGISTER_TYPE(stage::CanvasScaler, "CanvasScaler")
