#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace stage {

template <class T>
class Schema;

// How a canvas maps its units onto the screen. With a constant pixel size one canvas unit is
// `scaleFactor` pixels. Scaling with the screen size makes the reference resolution (the
// 1920×1080 the art is drawn for) fit the screen by width, by height, or in between: the factor
// is the width ratio and the height ratio blended in log space by `matchWidthOrHeight`
// (0 = width, 1 = height), so wider and narrower screens than the reference both work.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };

    static void Describe(Schema<CanvasScaler>& s);

    ScaleMode GetScaleMode() const { return _mode; }
    void SetScaleMode(ScaleMode mode) { _mode = mode; }
    float GetScaleFactor() const { return _scaleFactor; }
    // Factors of zero or less are refused.
    void SetScaleFactor(float factor);
    Vec2 GetReferenceResolution() const { return _referenceResolution; }
    // Sizes of zero or less are refused.
    void SetReferenceResolution(Vec2 resolution);
    float GetMatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);

    // Screen pixels per canvas unit for this screen size.
    float ComputeScaleFactor(Vec2 screenSize) const;

private:
    ScaleMode _mode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
    float _scaleFactor = 1;
    Vec2 _referenceResolution{1920, 1080};
    float _match = 0;
};

}  // namespace stage
