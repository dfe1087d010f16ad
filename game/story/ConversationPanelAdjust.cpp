/*
 * Scales the panel once at start so that its authored width fits the main camera's view; the
 * canvas only supplies a ratio for the log.
 */
#include "game/story/ConversationPanelAdjust.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Canvas.h"

namespace hog {

void ConversationPanelAdjust::Describe(stage::Schema<ConversationPanelAdjust>& s) {
    s.Field("_canvas", &ConversationPanelAdjust::_canvas);
    s.Field("_objectSize", &ConversationPanelAdjust::_objectSize);
}

void ConversationPanelAdjust::Fit() {
    float scale = 1;
    if (const stage::Camera* camera = stage::Camera::Main(); camera && _objectSize.x > 0) {
        // Orthographic size is half the view's height: size 5 at aspect 1.5 gives a width of 15,
        // so a panel 20 wide gets 15 * 0.98 / 20 = 0.735.
        const float viewWidth = 2 * camera->GetOrthographicSize() * camera->GetAspect();
        scale = std::min(1.0f, viewWidth * SIDE_MARGIN_SHARE / _objectSize.x);
    }
    GetTransform().SetLocalScale(scale);
}

void ConversationPanelAdjust::Start() {
    Fit();
    if (const stage::Canvas* canvas = _canvas.Get()) {
        const float ratio = canvas->GetSize().x * WIDTH_SHARE / REFERENCE_WIDTH;
        stage::Log::Write("STORY", "conversation panel ratio " + std::to_string(ratio));
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ConversationPanelAdjust, "ConversationPanelAdjust")
