/*
 * Tracks order, level and colour of the poured mixture as plain values. Pour records without
 * judging; Check compares afterwards, and Empty resets all three.
 */
#include "game/minigames/draught/Mixture.h"

#include <utility>

namespace hog {

Mixture::Mixture(std::string rightOrder, float startY, float fullY, stage::Color startColor)
    : _rightOrder(std::move(rightOrder)), _startY(startY), _fullY(fullY), _startColor(startColor), _level(startY), _color(startColor) {}

stage::Color Mixture::Mix(stage::Color a, stage::Color b) { return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 1}; }

void Mixture::Pour(char flaskID, stage::Color flaskColor) {
    _currOrder.push_back(flaskID);
    // Later pours weigh more: red 0 becomes 0.5 after a flask of 1, then 0.25 after one of 0.
    _color = Mix(_color, flaskColor);
    _level += StepY();
}

// Against "ABC", "AB" gives Continue, "AC" Wrong, "ABC" Right and "ABCA" Wrong.
Mixture::Result Mixture::Check() const {
    for (size_t i = 0; i < _currOrder.size(); ++i) {
        if (i >= _rightOrder.size() || _currOrder[i] != _rightOrder[i]) return Result::Wrong;
    }
    return _currOrder.size() == _rightOrder.size() ? Result::Right : Result::Continue;
}

void Mixture::Empty() {
    _currOrder.clear();
    _level = _startY;
    _color = _startColor;
}

}  // namespace hog
