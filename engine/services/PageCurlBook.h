#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiEventHandler.h"

namespace stage {

class Object;
class UiImage;
template <class T>
class Schema;

// An open book of sheets on an interface canvas. Each sheet has a front (a right-hand page) and a
// back (the left-hand page once the sheet is turned). With current sheet c the spread shows the
// back of sheet c on the left and the front of sheet c + 1 on the right. A drag across the book or
// a tap on one of its halves turns the next or the previous sheet; a turning sheet folds about the
// spine (it narrows towards the spine while its front shows, then opens out on the other side with
// its back), with a shade that deepens in the fold and a shadow thrown on the page beneath it.
class PageCurlBook : public Component, public UiEventHandler {
public:
    static void Describe(Schema<PageCurlBook>& s);

    static constexpr float TURN_SECONDS = 0.45f;

    size_t GetSheetCount() const { return _fronts.size(); }
    // Appends a sheet; either side may be empty.
    void AddSheet(Object* front, Object* back);
    void SetFront(size_t sheet, Object* page);
    void SetBack(size_t sheet, Object* page);
    Object* GetFront(size_t sheet) const;
    Object* GetBack(size_t sheet) const;

    int GetCurrentSheet() const { return _currentSheet; }
    void SetCurrentSheet(int sheet);
    // Sheets past this one cannot be turned to.
    int GetLastFlippableSheet() const { return _lastFlippableSheet; }
    void SetLastFlippableSheet(int sheet) { _lastFlippableSheet = sheet; }
    bool CanTurnForward() const;
    bool CanTurnBack() const;

    // Shows the spread of the current sheet and hides every other page.
    void Refresh();
    // Animated turns, as a tap on the right or the left half does.
    void TurnForward();
    void TurnBack();
    bool IsTurning() const { return _turning != 0; }
    // 0 at the spread the turn left, 1 at the one it goes to.
    float GetTurnProgress() const { return _progress; }

    unsigned HandledUiEvents() const override { return CLICK | DRAG; }
    void OnUiPointerClick(const UiPointerEvent& e) override;
    void OnUiBeginDrag(const UiPointerEvent& e) override;
    void OnUiDrag(const UiPointerEvent& e) override;
    void OnUiEndDrag(const UiPointerEvent& e) override;

protected:
    void Update() override;

private:
    void BeginTurn(int direction);
    void ShowTurn();
    void EndTurn(bool completed);
    void Lift(bool up);
    float LocalX(Vec2 screen) const;
    void Place(Object* page, float centreX, float widthScale) const;
    static void Show(Object* page, bool shown);

    // Configuration
    std::vector<Ref<Object>> _fronts;
    std::vector<Ref<Object>> _backs;
    float _pageWidth = 600;     // reference pixels; the spine is at the book's centre
    Ref<UiImage> _foldShade;    // laid over the turning page, darker towards the spine
    Ref<UiImage> _pageShadow;   // laid over the page the turning sheet uncovers or covers
    // The turning sheet's pages are drawn from here, above the pages lying still; its object
    // comes after the still pages' parent and before the fold shade.
    Ref<Object> _turnLayer;

    // State
    int _currentSheet = 0;
    int _lastFlippableSheet = 0;
    int _turning = 0;  // +1 forward, -1 back
    float _progress = 0;
    bool _dragging = false;
    bool _settling = false;
    bool _settleToEnd = false;
    float _pressX = 0;
    Ref<Object> _liftedFrom;
};

}  // namespace stage
