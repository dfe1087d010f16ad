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

// Keeps a conversation panel at its authored size, shrunk only where the screen is too narrow
// for it (4:3), so its portraits and lines always stay on screen.
class ConversationPanelAdjust : public stage::Component {
public:
    static void Describe(stage::Schema<ConversationPanelAdjust>& s);

    static constexpr float REFERENCE_WIDTH = 1920;
    static constexpr float WIDTH_SHARE = 0.87626f;
    // Room left at the screen's sides on a narrow screen.
    static constexpr float SIDE_MARGIN_SHARE = 0.98f;

    // Scale 1, or less when the camera's view is narrower than the panel.
    void Fit();

protected:
    void Start() override;

private:
    stage::Ref<stage::Canvas> _canvas;
    stage::Vec2 _objectSize;
};

}  // namespace hog
