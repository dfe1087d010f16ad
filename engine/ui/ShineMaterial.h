#pragma once
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/ui/UiImage.h"

namespace stage {

class RectTransform;
class Texture;
struct UiDrawContext;
template <class T>
class Schema;

// A highlight band that sweeps across an interface picture (the timer's shine): the picture's own
// pixels drawn once more, added over themselves, inside a vertical band whose centre the float
// "_Pos" moves from just off the left edge (0) to just off the right edge (1). The band is soft:
// six nested strips, brightest in the middle. It goes through the same batch as the picture;
// only the blending of the picture's texture changes for the band's quads.
class ShineMaterial : public DataAsset {
public:
    static void Describe(Schema<ShineMaterial>& s);

    static constexpr std::string_view POSITION = "_Pos";

    // The material's one parameter; other names are refused (false) and read as 0.
    bool SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // The band's strips over one quad of the picture, as fractions of its width from its left
    // edge, clipped to the picture; empty when the band lies outside it.
    struct Strip {
        float from;
        float to;
        float alpha;
    };
    std::vector<Strip> Strips() const;

    // Adds the band over the quads the image has just drawn with `texture`.
    void DrawOver(UiDrawContext& context, const RectTransform& rect, Texture* texture,
                  const std::vector<UiImage::Quad>& quads, Color color) const;

private:
    float _Pos = 0;
    // Share of the picture's width the band covers, its brightness at the core, and its colour.
    float width = 0.3f;
    float intensity = 0.75f;
    Color color = Color::White();
};

}  // namespace stage
