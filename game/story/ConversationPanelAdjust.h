#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

namespace stage {
class Canvas;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Keeps a conversation panel at its authored size whatever screen it is shown on.
class ConversationPanelAdjust : public stage::Component {
public:
    static void Describe(stage::Schema<ConversationPanelAdjust>& s);

    static constexpr float REFERENCE_WIDTH = 1920;
    static constexpr float WIDTH_SHARE = 0.87626f;

protected:
    void Start() override;

private:
    stage::Ref<stage::Canvas> _canvas;
    stage::Vec2 _objectSize;
};

}  // namespace hog
