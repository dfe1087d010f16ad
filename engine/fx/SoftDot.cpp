/*
 * Computes a 32 by 32 white picture whose alpha falls from the centre to nothing at the edge, and
 * shares one sprite of it among its callers.
 */
#include "engine/fx/SoftDot.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace stage {

std::shared_ptr<Sprite> SoftDot::Get() {
    // Runs once, on the first call; a failed texture leaves a null sprite that is kept, so callers
    // must check.
    static std::shared_ptr<Sprite>* dot = [] {
        constexpr int size = 32;
        Image image(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = (float(x) + 0.5f) / size * 2 - 1;
                const float dy = (float(y) + 0.5f) / size * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Smooth falloff: halfway out a is 0.5, which gives alpha 128.
                const uint8_t rgba[4] = {255, 255, 255, uint8_t(std::lround(255 * a * a * (3 - 2 * a)))};
                image.SetPixel(x, y, rgba);
            }
        }
        auto texture = Texture::FromImage(image, "soft_dot");
        return new std::shared_ptr<Sprite>(texture ? Sprite::FromTexture(texture, size) : nullptr);
    }();
    return *dot;
}

}  // namespace stage
