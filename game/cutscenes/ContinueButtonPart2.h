#pragma once
#include "game/cutscenes/ContinueButton.h"

namespace hog {

// The end-of-part-two screen's continue button: as the first part's, with its own action and event.
class ContinueButtonPart2 : public ContinueButton {
public:
    static void Describe(stage::Schema<ContinueButtonPart2>& s);

protected:
    PlayersActions EndedPart() const override { return PlayersActions::PART_2_ENDED; }
    const char* EventName() const override { return "continue_btn_in_part_2_pressed"; }
};

}  // namespace hog
