#include "engine/ui/ShineMaterial.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawBatch.h"
#include "engine/ui/UiGraphic.h"

namespace stage {

namespace {

// The nested strips: share of the band's width and the share of the core brightness each adds.
struct Layer {
    float share;
    float weight;
};
constexpr Layer LAYERS[] = {{1.0f, 0.1f}, {0.82f, 0.13f}, {0.64f, 0.16f}, {0.47f, 0.19f}, {0.31f, 0.21f}, {0.16f, 0.21f}};

Vec2 Along(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

}  // namespace

void ShineMaterial::Describe(Schema<ShineMaterial>& s) {
    s.Field("_Pos", &ShineMaterial::_Pos);
    s.Field("width", &ShineMaterial::width);
    s.Field("intensity", &ShineMaterial::intensity);
    s.Field("color", &ShineMaterial::color);
}

bool ShineMaterial::SetFloat(std::string_view name, float value) {
    if (name != POSITION) return false;
    _Pos = value;
    return true;
}

float ShineMaterial::GetFloat(std::string_view name) const { return name == POSITION ? _Pos : 0.0f; }

std::vector<ShineMaterial::Strip> ShineMaterial::Strips() const {
    std::vector<Strip> out;
    const float w = std::max(width, 0.0f);
    if (w <= 0 || intensity <= 0) return out;
    // At 0 the band has just left the left edge, at 1 it has just passed the right one.
    const float centre = -w / 2 + Mathf::Clamp01(_Pos) * (1 + w);
    for (const Layer& layer : LAYERS) {
        const float half = w * layer.share / 2;
        const float from = std::max(centre - half, 0.0f), to = std::min(centre + half, 1.0f);
        // Nothing left of a strip that only touches the picture's edge.
        if (to - from < 1e-4f) continue;
        out.push_back({from, to, intensity * layer.weight});
    }
    return out;
}

void ShineMaterial::DrawOver(UiDrawContext& context, const RectTransform& rect, Texture* texture,
                             const std::vector<UiImage::Quad>& quads, Color tint) const {
    const std::vector<Strip> strips = Strips();
    if (!texture || strips.empty()) return;
    // The band's quads add the picture's own pixels over it.
    context.batch.SetAdditive(true);
    for (const UiImage::Quad& q : quads) {
        for (const Strip& s : strips) {
            const Color c{color.r, color.g, color.b, color.a * tint.a * s.alpha};
            // Corners lower-left, lower-right, upper-right, upper-left: cut along both long edges.
            const Vec2 corners[4] = {Along(q.position[0], q.position[1], s.from), Along(q.position[0], q.position[1], s.to),
                                     Along(q.position[3], q.position[2], s.to), Along(q.position[3], q.position[2], s.from)};
            const Vec2 uvs[4] = {Along(q.uv[0], q.uv[1], s.from), Along(q.uv[0], q.uv[1], s.to),
                                 Along(q.uv[3], q.uv[2], s.to), Along(q.uv[3], q.uv[2], s.from)};
            context.AddLocalQuad(rect, texture, corners, uvs, c);
        }
    }
    context.batch.SetAdditive(false);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::ShineMaterial, "ShineMaterial")
