#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class GraphicConversation;

// One button of the story choice on the conversation panel: a press released on it answers
// the choice with its version.
class ChoiceButton : public stage::Component {
public:
    static void Describe(stage::Schema<ChoiceButton>& s);

protected:
    void OnPointerDown(const stage::Pointer& p) override;
    void OnPointerUp(const stage::Pointer& p) override;
    void OnPointerExit(const stage::Pointer& p) override;

private:
    stage::Ref<GraphicConversation> _panel;
    int _version = 1;
    bool _pressed = false;
};

}  // namespace hog
