/*
 * Turns the sheets of a book by narrowing and widening flat pages about the spine. BeginTurn picks
 * a direction and lifts the sheet onto the turn layer, ShowTurn poses the pages from the progress
 * between 0 and 1, and EndTurn puts the sheet back and redraws the resting spread. A drag sets the
 * progress from the pointer; a tap or a release hands it to Update, which runs it to one end. One
 * turn runs at a time, marked by a non-zero _turning.
 */
#include "engine/services/PageCurlBook.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace stage {

namespace {

constexpr float FOLD_SHADE_ALPHA = 0.55f;
constexpr float PAGE_SHADOW_ALPHA = 0.35f;
// A drag shorter than this share of a page snaps back.
constexpr float HALF_WAY = 0.5f;

}  // namespace

void PageCurlBook::Describe(Schema<PageCurlBook>& s) {
    s.Field("_fronts", &PageCurlBook::_fronts);
    s.Field("_backs", &PageCurlBook::_backs);
    s.Field("_pageWidth", &PageCurlBook::_pageWidth);
    s.Field("_foldShade", &PageCurlBook::_foldShade);
    s.Field("_pageShadow", &PageCurlBook::_pageShadow);
    s.Field("_turnLayer", &PageCurlBook::_turnLayer);
    s.Field("_currentSheet", &PageCurlBook::_currentSheet);
    s.Field("_lastFlippableSheet", &PageCurlBook::_lastFlippableSheet);
    s.State("_turning", &PageCurlBook::_turning);
    s.State("_progress", &PageCurlBook::_progress);
}

// Both lists grow together, because GetSheetCount measures only the fronts and stands for the
// backs too.
void PageCurlBook::AddSheet(Object* front, Object* back) {
    _fronts.emplace_back(front);
    _backs.emplace_back(back);
}

void PageCurlBook::SetFront(size_t sheet, Object* page) {
    if (sheet < _fronts.size()) _fronts[sheet] = Ref<Object>(page);
}

void PageCurlBook::SetBack(size_t sheet, Object* page) {
    if (sheet < _backs.size()) _backs[sheet] = Ref<Object>(page);
}

// An index past the end gives null, which Refresh and ShowTurn count on when they ask for the
// sheets after the current one.
Object* PageCurlBook::GetFront(size_t sheet) const { return sheet < _fronts.size() ? _fronts[sheet].Get() : nullptr; }
Object* PageCurlBook::GetBack(size_t sheet) const { return sheet < _backs.size() ? _backs[sheet].Get() : nullptr; }

// Only the index changes here; Refresh has to follow for the new spread to appear. An empty book
// gives 0.
void PageCurlBook::SetCurrentSheet(int sheet) {
    const int last = std::max(0, int(GetSheetCount()) - 1);
    _currentSheet = std::clamp(sheet, 0, last);
}

// Both limits count: with 5 sheets, a last flippable sheet of 3 and current sheet 3, sheet 4
// exists but cannot be turned to.
bool PageCurlBook::CanTurnForward() const {
    return _currentSheet + 1 < int(GetSheetCount()) && _currentSheet + 1 <= _lastFlippableSheet;
}

bool PageCurlBook::CanTurnBack() const { return _currentSheet > 0; }

void PageCurlBook::Show(Object* page, bool shown) {
    // Acts only on a change, since ShowTurn asks for the same pages again at every step of a turn.
    if (page && page->IsActiveSelf() != shown) page->SetActive(shown);
}

// Changes only x and the horizontal scale; the page's height on the canvas and its other scales
// stay as laid out.
void PageCurlBook::Place(Object* page, float centreX, float widthScale) const {
    if (!page) return;
    if (RectTransform* rect = page->GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition({centreX, rect->GetAnchoredPosition().y});
    }
    const Vec3 scale = page->GetTransform().GetLocalScale();
    page->GetTransform().SetLocalScale({widthScale, scale.y, scale.z});
}

void PageCurlBook::Refresh() {
    for (size_t i = 0; i < GetSheetCount(); ++i) {
        Show(GetFront(i), false);
        Show(GetBack(i), false);
    }
    const float half = _pageWidth / 2;
    if (Object* left = GetBack(size_t(_currentSheet))) {
        Place(left, -half, 1);
        Show(left, true);
    }
    if (Object* right = GetFront(size_t(_currentSheet) + 1)) {
        Place(right, half, 1);
        Show(right, true);
    }
    if (UiImage* shade = _foldShade.Get()) shade->GetObject()->SetActive(false);
    if (UiImage* shadow = _pageShadow.Get()) shadow->GetObject()->SetActive(false);
}

void PageCurlBook::BeginTurn(int direction) {
    if (_turning != 0) return;
    if (direction > 0 ? !CanTurnForward() : !CanTurnBack()) return;
    // Set before Lift, which works out the turning sheet from the direction.
    _turning = direction;
    _progress = 0;
    Lift(true);
    ShowTurn();
}

void PageCurlBook::Lift(bool up) {
    Object* layer = _turnLayer.Get();
    if (!layer) return;
    const size_t sheet = size_t(_turning > 0 ? _currentSheet + 1 : _currentSheet);
    for (Object* page : {GetFront(sheet), GetBack(sheet)}) {
        if (!page) continue;
        if (up) {
            // A page already on the layer must not record the layer as its home, or it would never
            // be taken off again. One home is remembered for both pages, so a sheet's front and
            // back need to share a parent.
            if (page->GetParent() != layer) _liftedFrom = Ref<Object>(page->GetParent());
            page->SetParent(layer, false);
        } else if (Object* home = _liftedFrom.Get()) {
            page->SetParent(home, false);
        }
    }
}

void PageCurlBook::ShowTurn() {
    const float half = _pageWidth / 2;
    // Forward, sheet c + 1 turns: its front leaves the right, its back arrives on the left; under it
    // lie the back of sheet c (left) and the front of sheet c + 2 (right). Back is the mirror.
    const size_t c = size_t(_currentSheet);
    const bool forward = _turning > 0;
    const size_t turning = forward ? c + 1 : c;
    // Going back from sheet 2, the back of sheet 2 leaves the left and its front arrives on the
    // right, over the back of sheet 1 and the front of sheet 3. The check on c keeps the unsigned
    // c - 1 from wrapping round.
    Object* leftBelow = forward ? GetBack(c) : (c > 0 ? GetBack(c - 1) : nullptr);
    Object* rightBelow = forward ? GetFront(c + 2) : GetFront(c + 1);
    Object* leaving = forward ? GetFront(turning) : GetBack(turning);
    Object* arriving = forward ? GetBack(turning) : GetFront(turning);

    for (size_t i = 0; i < GetSheetCount(); ++i) {
        for (Object* page : {GetFront(i), GetBack(i)}) {
            // The pages taking part are left alone here, so they are not switched off and on again
            // at every step.
            if (page && page != leftBelow && page != rightBelow && page != leaving && page != arriving) Show(page, false);
        }
    }
    if (leftBelow) {
        Place(leftBelow, -half, 1);
        Show(leftBelow, true);
    }
    if (rightBelow) {
        Place(rightBelow, half, 1);
        Show(rightBelow, true);
    }
    // The first half narrows the leaving side towards the spine, the second opens the other side.
    const bool firstHalf = _progress < HALF_WAY;
    // Progress 0.25 gives width 0.5, 0.5 gives 0 (upright), 0.75 gives 0.5 again and 1 gives the
    // full page.
    const float width = firstHalf ? 1 - 2 * _progress : 2 * _progress - 1;
    // Forward the leaving page is on the right, back on the left.
    const float side = (forward == firstHalf) ? 1.f : -1.f;
    Object* shown = firstHalf ? leaving : arriving;
    Object* hidden = firstHalf ? arriving : leaving;
    Show(hidden, false);
    if (shown) {
        // The centre moves in with the width, so the inner edge stays on the spine: for a page of
        // 600 at width 0.5 the centre is at 150 and the page spans 0 to 300. The lower bound keeps
        // the scale from reaching zero when the sheet is upright.
        Place(shown, side * half * width, std::max(width, 0.001f));
        Show(shown, true);
    }
    if (UiImage* shade = _foldShade.Get()) {
        shade->GetObject()->SetActive(shown != nullptr);
        Place(shade->GetObject(), side * half * width, std::max(width, 0.001f));
        // Clear while the sheet lies flat, 0.275 at half width and the full 0.55 when upright.
        shade->SetAlpha(FOLD_SHADE_ALPHA * (1 - width));
    }
    if (UiImage* shadow = _pageShadow.Get()) {
        // The page the fold is passing over darkens most as the sheet stands upright.
        Object* beneath = side > 0 ? rightBelow : leftBelow;
        shadow->GetObject()->SetActive(beneath != nullptr);
        Place(shadow->GetObject(), side * half, 1);
        shadow->SetAlpha(PAGE_SHADOW_ALPHA * (1 - width));
    }
}

void PageCurlBook::EndTurn(bool completed) {
    // Must come first: Lift finds the sheet from _turning and _currentSheet, which change below.
    Lift(false);
    if (completed) _currentSheet += _turning;
    _turning = 0;
    _progress = 0;
    _dragging = false;
    _settling = false;
    Refresh();
}

void PageCurlBook::TurnForward() {
    BeginTurn(1);
    // Still 0 when BeginTurn refused, as at the last flippable sheet; there is nothing to settle
    // then.
    if (_turning == 0) return;
    _settling = true;
    _settleToEnd = true;
}

void PageCurlBook::TurnBack() {
    BeginTurn(-1);
    if (_turning == 0) return;
    _settling = true;
    _settleToEnd = true;
}

void PageCurlBook::Update() {
    // While a finger holds the page _settling is false, so the progress stays where the drag put
    // it.
    if (_turning == 0 || !_settling) return;
    // Unscaled time, so a turn also finishes while the game's time is stopped. A whole turn takes
    // 0.45 seconds; falling back from 0.2 takes 0.09.
    const float step = Time::UnscaledDeltaTime() / TURN_SECONDS;
    _progress = std::clamp(_progress + (_settleToEnd ? step : -step), 0.f, 1.f);
    if (_settleToEnd && _progress >= 1) {
        EndTurn(true);
    } else if (!_settleToEnd && _progress <= 0) {
        EndTurn(false);
    } else {
        ShowTurn();
    }
}

float PageCurlBook::LocalX(Vec2 screen) const {
    Vec2 local;
    const RectTransform* rect = GetObject()->GetComponent<RectTransform>();
    // Zero also stands for a point that cannot be converted; the callers count it as the right
    // half.
    if (!rect || !rect->ScreenPointToLocal(screen, local)) return 0;
    return local.x;
}

void PageCurlBook::OnUiPointerClick(const UiPointerEvent& e) {
    if (_turning != 0) return;
    if (LocalX(e.position) >= 0) {
        TurnForward();
    } else {
        TurnBack();
    }
}

void PageCurlBook::OnUiBeginDrag(const UiPointerEvent& e) {
    if (_turning != 0) return;
    // The half is chosen by where the press began, not by where the pointer is when the drag is
    // recognised.
    _pressX = LocalX(e.pressPosition);
    // A page is taken by its own half: the right one turns forward, the left one back.
    BeginTurn(_pressX >= 0 ? 1 : -1);
    _dragging = _turning != 0;
}

void PageCurlBook::OnUiDrag(const UiPointerEvent& e) {
    if (!_dragging || _turning == 0) return;
    // Turning forward pulls the page to the left, so the sign is flipped to make movement along
    // the turn positive. Pulling the wrong way is clamped to 0.
    const float moved = (LocalX(e.position) - _pressX) * float(-_turning);
    // The whole turn spans two page widths: with pages of 600, dragging from 300 to -300 gives
    // 0.5, the upright sheet.
    _progress = std::clamp(moved / (2 * _pageWidth), 0.f, 1.f);
    ShowTurn();
}

void PageCurlBook::OnUiEndDrag(const UiPointerEvent&) {
    if (!_dragging || _turning == 0) return;
    _dragging = false;
    _settling = true;
    // The limit is progress 0.25, which is half a page of dragging: 300 of 600. Update then
    // carries the sheet on or back from where it was let go.
    _settleToEnd = _progress >= HALF_WAY * 0.5f;
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::PageCurlBook, "PageCurlBook")
