#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/IMainMenu.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;
class SizingByCenter;

// The page switcher of the packages scene: the menu page with one entry per story package and
// the chapter lists of part one, the cases and part two, at most one of them shown. Each time the
// scene loads it picks where the player lands (straight in part one's list until part one is
// finished), builds a list the first time it is opened in this visit, and places the left-corner
// buttons and the energy panel for the page. The package last opened is kept in the store.
class MainMenu : public stage::Component, public IMainMenu {
public:
    static void Describe(stage::Schema<MainMenu>& s);

    // Stored after going back to the menu page.
    static constexpr const char* MAIN_MENU_VALUE = "MainMenu";
    static constexpr int LAST_SCREEN_IS_MAIN_MENU = 8;

    void SetStates() override;
    void OpenPart1Screen();
    void OpenCasesScreen();
    void OpenPart2Screen();
    void BackToMainMenu();

protected:
    void Awake() override;

private:
    enum class List { PART_1, CASES, PART_2 };
    void OpenList(List list);
    // Opens the list the stored value names: cases, part two, else part one.
    void OpenStoredList(const std::string& last);
    void ShowMenuPage();
    void Replay(bool build);
    static void MoveTo(stage::Object* panel, stage::Object* marker);
    static void SetShown(const stage::Ref<stage::Object>& object, bool shown);
    bool Part1Finished() const;

    // Configuration
    stage::Ref<stage::Object> _mainMenuScreen;
    stage::Ref<stage::Object> _part_1_Chapters;
    stage::Ref<stage::Object> _cases_Chapters;
    stage::Ref<stage::Object> _part_2_Chapters;
    stage::Ref<stage::Object> _part_3_coming_soon;
    stage::Ref<stage::Object> _part_1_book;
    stage::Ref<stage::Object> _part_2_book;
    std::shared_ptr<PackageInfo> _part1PackInfo;
    std::shared_ptr<PackageInfo> _casesPackInfo;
    std::shared_ptr<PackageInfo> _part2PackInfo;
    stage::Ref<stage::Object> _backToMenuButton;
    stage::Ref<stage::Object> _leftCornerBtnsPanel;
    stage::Ref<stage::Object> _leftCornerButtonsPosWithBook;
    stage::Ref<stage::Object> _leftCornerButtonsPosWithoutBook;
    stage::Ref<stage::Object> _energyPanel;
    stage::Ref<stage::Object> _energyPanelPosWithBack;
    stage::Ref<stage::Object> _energyPanelPosWithoutBack;

    // State
    bool _part1AlreadyGenerated = false;
    bool _part2AlreadyGenerated = false;
    bool _casesAlreadyGenerated = false;
    bool backButtonClicked = false;
};

}  // namespace hog
