/*
 * Switches the packages scene between its menu page and three chapter lists, moving the
 * left-corner buttons and the energy panel to markers that suit the page. Awake hides the lists,
 * and SetStates then chooses the landing page from the pending unlock, the progress in part one
 * and the stored package name. A list opened by name goes through OpenList, which stores its name,
 * shows its objects, builds it once and snaps it to its package. BackToMainMenu undoes that and
 * stores the menu value, which the next SetStates reads.
 */
#include "game/menus/MainMenu.h"

#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/PackagesScreen.h"
#include "game/menus/SizingByCenter.h"

namespace hog {

void MainMenu::Describe(stage::Schema<MainMenu>& s) {
    s.Field("_mainMenuScreen", &MainMenu::_mainMenuScreen);
    s.Field("_part_1_Chapters", &MainMenu::_part_1_Chapters);
    s.Field("_cases_Chapters", &MainMenu::_cases_Chapters);
    s.Field("_part_2_Chapters", &MainMenu::_part_2_Chapters);
    s.Field("_part_3_coming_soon", &MainMenu::_part_3_coming_soon);
    s.Field("_part_1_book", &MainMenu::_part_1_book);
    s.Field("_part_2_book", &MainMenu::_part_2_book);
    s.Field("_part1PackInfo", &MainMenu::_part1PackInfo);
    s.Field("_casesPackInfo", &MainMenu::_casesPackInfo);
    s.Field("_part2PackInfo", &MainMenu::_part2PackInfo);
    s.Field("_backToMenuButton", &MainMenu::_backToMenuButton);
    s.Field("_leftCornerBtnsPanel", &MainMenu::_leftCornerBtnsPanel);
    s.Field("_leftCornerButtonsPosWithBook", &MainMenu::_leftCornerButtonsPosWithBook);
    s.Field("_leftCornerButtonsPosWithoutBook", &MainMenu::_leftCornerButtonsPosWithoutBook);
    s.Field("_energyPanel", &MainMenu::_energyPanel);
    s.Field("_energyPanelPosWithBack", &MainMenu::_energyPanelPosWithBack);
    s.Field("_energyPanelPosWithoutBack", &MainMenu::_energyPanelPosWithoutBack);
    // The three generated flags start false with the component and are set once a list has been
    // built, so a list is built once per visit.
    s.State("_part1AlreadyGenerated", &MainMenu::_part1AlreadyGenerated);
    s.State("_part2AlreadyGenerated", &MainMenu::_part2AlreadyGenerated);
    s.State("_casesAlreadyGenerated", &MainMenu::_casesAlreadyGenerated);
    s.State("backButtonClicked", &MainMenu::backButtonClicked);
    s.Method("OpenPart1Screen", &MainMenu::OpenPart1Screen);
    s.Method("OpenCasesScreen", &MainMenu::OpenCasesScreen);
    s.Method("OpenPart2Screen", &MainMenu::OpenPart2Screen);
    s.Method("BackToMainMenu", &MainMenu::BackToMainMenu);
}

// A reference that resolves to nothing is skipped, so a scene may leave out optional objects.
void MainMenu::SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

// Puts the panel on the marker's world position; with either one missing the panel stays where it
// is.
void MainMenu::MoveTo(stage::Object* panel, stage::Object* marker) {
    if (!panel || !marker) return;
    const stage::Vec3 target = marker->GetTransform().GetPosition();
    stage::RectTransform* rect = panel->GetComponent<stage::RectTransform>();
    // Without a positive width no scale can be worked out below, so the panel is moved in world
    // space instead.
    if (!rect || rect->GetWidth() <= 0) {
        panel->GetTransform().SetPosition(target);
        return;
    }
    // An interface panel moves through its anchored position, which the layout keeps.
    stage::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // World units per layout unit. Corners 100 apart on a rect 200 wide give 0.5, so a marker 30
    // units to the right shifts the anchored x by 30 / 0.5 = 60.
    const float scale = (corners[2].x - corners[0].x) / rect->GetWidth();
    // Written as a negation so that NaN is refused along with zero and negative scales; the
    // division below needs a positive value.
    if (!(scale > 0)) return;
    const stage::Vec3 now = panel->GetTransform().GetPosition();
    const stage::Vec2 at = rect->GetAnchoredPosition();
    rect->SetAnchoredPosition({at.x + (target.x - now.x) / scale, at.y + (target.y - now.y) / scale});
    rect->Apply();
}

// A missing package counts as unfinished, which sends SetStates to part one's list and keeps the
// back button hidden.
bool MainMenu::Part1Finished() const {
    const PackageInfo* part1 = _part1PackInfo.get();
    if (!part1) return false;
    return ProgressManager::GetReachedChapterNumber(part1) >= part1->GetTotalChaptersCount();
}

void MainMenu::Awake() {
    SetShown(_part_1_Chapters, false);
    SetShown(_cases_Chapters, false);
    SetShown(_part_2_Chapters, false);
    SetShown(_part_1_book, false);
    SetShown(_part_2_book, false);
    // The book follows the current package; with no package, or one that is neither part one nor
    // part two, both books stay hidden.
    if (const PackageInfo* current = PackagesController::Current()) {
        if (current->GetPackageType() == PackageType::PART_2) SetShown(_part_2_book, true);
        if (current->GetPackageType() == PackageType::PART_1) SetShown(_part_1_book, true);
    }
    SetShown(_part_3_coming_soon, false);
}

// Callers pass true when a list has to be built and false for the menu page.
void MainMenu::Replay(bool build) {
    if (LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) {
        flow->SetStatesToChapeters(build);
    } else {
        stage::Log::Write("MENU", "no scene flow; nothing to replay");
    }
}

void MainMenu::ShowMenuPage() {
    SetShown(_mainMenuScreen, true);
    MoveTo(_leftCornerBtnsPanel.Get(), _leftCornerButtonsPosWithoutBook.Get());
    MoveTo(_energyPanel.Get(), _energyPanelPosWithoutBack.Get());
}

// Part one is the fallback, so an empty or unknown name opens it as well.
void MainMenu::OpenStoredList(const std::string& last) {
    if (last == "CASES") {
        OpenCasesScreen();
    } else if (last == "PART_2") {
        OpenPart2Screen();
    } else {
        OpenPart1Screen();
    }
}

// The order of the tests matters: a pending unlock comes first, then an unfinished part one, and
// only then the stored name.
void MainMenu::SetStates() {
    SetShown(_mainMenuScreen, false);
    const std::string last = GamePreferences::Get(PrefKeys::LAST_PLAYED_PACKAGE);
    MoveTo(_energyPanel.Get(), _energyPanelPosWithoutBack.Get());
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();

    // Tested before part one's progress, so a pending unlock in the cases opens the cases even
    // while part one is unfinished.
    if (flow && flow->NeedToUnlockChapter()) {
        if (last == MAIN_MENU_VALUE) {
            ShowMenuPage();
            Replay(false);
        } else {
            OpenStoredList(last);
        }
        return;
    }
    // Shows the list directly instead of through OpenList, so the stored name is left as it was.
    // Setting the generated flag keeps a later OpenPart1Screen from building the list again.
    if (!Part1Finished()) {
        SetShown(_part_2_Chapters, false);
        SetShown(_part_1_Chapters, true);
        Replay(true);
        _part1AlreadyGenerated = true;
        MoveTo(_leftCornerBtnsPanel.Get(), _leftCornerButtonsPosWithBook.Get());
        MoveTo(_energyPanel.Get(), _energyPanelPosWithoutBack.Get());
        return;
    }
    // The menu page is the default here; a stored list name opens its list on top and OpenList
    // hides the page again.
    ShowMenuPage();
    if (last == "CASES" || last == "PART_1" || last == "PART_2") {
        OpenStoredList(last);
    } else {
        Replay(false);
    }
}

void MainMenu::OpenPart1Screen() { OpenList(List::PART_1); }
void MainMenu::OpenCasesScreen() { OpenList(List::CASES); }
void MainMenu::OpenPart2Screen() { OpenList(List::PART_2); }

void MainMenu::OpenList(List list) {
    // Indexed by the enum's value, so the names must stay in the order of List: CASES is 1 and
    // gives "CASES".
    static constexpr const char* STORED[] = {"PART_1", "CASES", "PART_2"};
    GamePreferences::Set(PrefKeys::LAST_PLAYED_PACKAGE, std::string(STORED[int(list)]));
    MoveTo(_leftCornerBtnsPanel.Get(),
           list == List::CASES ? _leftCornerButtonsPosWithoutBook.Get() : _leftCornerButtonsPosWithBook.Get());
    MoveTo(_energyPanel.Get(), _energyPanelPosWithBack.Get());
    // Until part one is finished its list has no back button, so the panel takes its place.
    if (list == List::PART_1 && !Part1Finished()) MoveTo(_energyPanel.Get(), _energyPanelPosWithoutBack.Get());

    SetShown(_part_1_Chapters, list == List::PART_1);
    SetShown(_cases_Chapters, list == List::CASES);
    SetShown(_part_2_Chapters, list == List::PART_2);
    SetShown(_part_1_book, list == List::PART_1);
    SetShown(_part_2_book, list == List::PART_2);
    if (list == List::PART_2) {
        if (PackagesController* packages = PackagesController::Instance.Get()) {
            packages->SetPackageInfo(packages->GetPackageInfoForType(PackageType::PART_2));
        }
    }

    SetShown(_mainMenuScreen, false);
    // Until part one is finished there is no menu page to go back to (the energy panel takes the
    // button's place), so the button shows only after it.
    SetShown(_backToMenuButton, Part1Finished());
    // A reference to the chosen member, so the assignment further down marks this list and no
    // other.
    bool& built = list == List::PART_1 ? _part1AlreadyGenerated
                  : list == List::CASES ? _casesAlreadyGenerated
                                        : _part2AlreadyGenerated;
    if (!built) Replay(true);
    const stage::Ref<stage::Object>& page =
        list == List::PART_1 ? _part_1_Chapters : list == List::CASES ? _cases_Chapters : _part_2_Chapters;
    const std::shared_ptr<PackageInfo>& package =
        list == List::PART_1 ? _part1PackInfo : list == List::CASES ? _casesPackInfo : _part2PackInfo;
    // Runs on each opening, not just the first, so a list built earlier is snapped to its package
    // again.
    if (stage::Object* o = page.Get()) {
        if (SizingByCenter* sizer = o->GetComponentInChildren<SizingByCenter>()) sizer->Snap(package.get());
    }
    built = true;
    if (PackagesScreen* screen = PackagesScreen::Instance.Get()) screen->EnableAllButtonsClicks(true);
}

// The flag is cleared at the end, so it turns away a call that arrives while this one is still
// running.
void MainMenu::BackToMainMenu() {
    if (backButtonClicked) return;
    backButtonClicked = true;
    if (PackagesScreen* screen = PackagesScreen::Instance.Get()) screen->EnableAllButtonsClicks(true);
    // Once part one is finished, this value matches no list in SetStates and the next visit stays
    // on the menu page.
    GamePreferences::Set(PrefKeys::LAST_PLAYED_PACKAGE, std::string(MAIN_MENU_VALUE));
    MoveTo(_leftCornerBtnsPanel.Get(), _leftCornerButtonsPosWithoutBook.Get());
    MoveTo(_energyPanel.Get(), _energyPanelPosWithoutBack.Get());
    Replay(false);
    SetShown(_part_1_Chapters, false);
    SetShown(_cases_Chapters, false);
    SetShown(_part_2_Chapters, false);
    SetShown(_mainMenuScreen, true);
    SetShown(_part_1_book, false);
    SetShown(_part_2_book, false);
    // The button belongs to the list pages; hidden, a second quick press cannot land.
    SetShown(_backToMenuButton, false);
    // OpenList makes part two the current package; leaving the lists makes it part one again.
    if (PackagesController* packages = PackagesController::Instance.Get()) {
        packages->SetPackageInfo(packages->GetPackageInfoForType(PackageType::PART_1));
    }
    MoveTo(_energyPanel.Get(), _energyPanelPosWithoutBack.Get());
    backButtonClicked = false;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MainMenu, "MainMenu")
