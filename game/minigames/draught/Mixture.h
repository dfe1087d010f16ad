#pragma once
#include <string>

#include "engine/math/Color.h"

namespace hog {

// The rules of the sleeping draught without its pictures: flasks poured one after another into
// the mixing glass. Each pour tints the mixture halfway towards the flask's colour and raises it
// a fifth of the way to full; a pour out of order spoils the mixture, which drains back.
class Mixture {
public:
    enum class Result { Continue, Right, Wrong };

    static constexpr int POURS_TO_FULL = 5;

    Mixture(std::string rightOrder, float startY, float fullY, stage::Color startColor);

    // Records the pour and says where the mixture goes: its new level and colour follow from
    // the level and colour it had.
    void Pour(char flaskID, stage::Color flaskColor);
    // The pours so far against the right order.
    Result Check() const;
    // Back to the empty glass (after a spill).
    void Empty();

    float StepY() const { return (_fullY - _startY) / POURS_TO_FULL; }
    float GetLevel() const { return _level; }
    stage::Color GetColor() const { return _color; }
    const std::string& GetCurrentOrder() const { return _currOrder; }
    const std::string& GetRightOrder() const { return _rightOrder; }
    float GetStartY() const { return _startY; }
    stage::Color GetStartColor() const { return _startColor; }

    // The mean of two colours in red, green and blue, opaque.
    static stage::Color Mix(stage::Color a, stage::Color b);

private:
    std::string _rightOrder;
    float _startY = 0;
    float _fullY = 0;
    stage::Color _startColor;
    std::string _currOrder;
    float _level = 0;
    stage::Color _color;
};

}  // namespace hog
