#include "game/story/ConversationPanelAdjust.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Canvas.h"

namespace hog {

void ConversationPanelAdjust::Describe(stage::Schema<ConversationPanelAdjust>& s) {
    s.Field("_canvas", &ConversationPanelAdjust::_canvas);
    s.Field("_objectSize", &ConversationPanelAdjust::_objectSize);
}

void ConversationPanelAdjust::Start() {
    GetTransform().SetLocalScale(1);
    if (const stage::Canvas* canvas = _canvas.Get()) {
        const float ratio = canvas->GetSize().x * WIDTH_SHARE / REFERENCE_WIDTH;
        stage::Log::Write("STORY", "conversation panel ratio " + std::to_string(ratio));
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ConversationPanelAdjust, "ConversationPanelAdjust")
