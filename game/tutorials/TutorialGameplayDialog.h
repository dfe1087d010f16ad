#pragma once
#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// What showing a tutorial dialog does in the episode scene (the refill, meta and play-button
// kinds belong to other screens and do nothing here).
enum class TutorialTypes {
    LUPE_HINT_TUT = 0,
    HOURGLASS_HINT_TUT = 1,
    TIMER_TUT = 2,
    TOOL_TUT = 3,
    REFILL_TUT = 4,
    FIND_ITEMS_FROM_LIST = 5,
    FIND_WORD_FROM_SCENE = 6,
    ZOOM_IN = 7,
    ZOOM_OUT = 8,
    METAGAME = 9,
    PLAY_BTN = 10,
};

// Where the text box of a tutorial dialog sits: each names a reference rectangle of the scene.
enum class TutorialPosition {
    TOP_LEFT = 0,
    MIDDLE_LEFT = 1,
    BOTTOM_RIGHT = 2,
    FIRST_ITEM_TUT_POS = 3,
    ZOOM_IN_TUT_POS = 4,
};

// One tutorial dialog, once per language: its words, what it does, where it shows and whether
// the scene may be tapped while it shows.
class TutorialGameplayDialog : public stage::DataAsset {
public:
    static void Describe(stage::Schema<TutorialGameplayDialog>& s);

    const std::string& GetId() const { return id; }
    const std::string& GetDialogText() const { return dialogText; }
    TutorialTypes GetType() const { return type; }
    TutorialPosition GetPosition() const { return position; }
    bool GetTouchesAllowed() const { return touchesAllowed; }

    // Tests and tools build dialogs in code.
    static std::shared_ptr<TutorialGameplayDialog> Make(std::string id, std::string text, TutorialTypes type,
                                                        TutorialPosition position, bool touchesAllowed);

private:
    std::string id;
    std::string dialogText;
    TutorialTypes type = TutorialTypes::LUPE_HINT_TUT;
    TutorialPosition position = TutorialPosition::BOTTOM_RIGHT;
    bool touchesAllowed = false;
};

}  // namespace hog
