#pragma once
#include "engine/core/Component.h"
#include "game/flow/SharedTypes.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The end-of-part-one screen's continue button: a press on its collider tells the packages
// screen that the part has ended and goes back to it.
class ContinueButton : public stage::Component {
public:
    static void Describe(stage::Schema<ContinueButton>& s);

    void Continue();

protected:
    void OnPointerDown(const stage::Pointer& p) override;

    // What the packages screen hears, and the analytics event of the press.
    virtual PlayersActions EndedPart() const { return PlayersActions::PART_1_ENDED; }
    virtual const char* EventName() const { return "continue_btn_in_part_1_pressed"; }

private:
    bool _pressed = false;
};

}  // namespace hog
