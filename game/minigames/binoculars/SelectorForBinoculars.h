#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class BinocularsController;

// One eyepiece's selector: a tap moves it to its next point (positions 1..count of `_points`,
// then back to 1).
class SelectorForBinoculars : public stage::Component {
public:
    static void Describe(stage::Schema<SelectorForBinoculars>& s);

    int PointCount() const { return int(_points.size()); }
    int StartPosition() const { return _position; }
    // Puts the selector on the point of this position (1-based).
    void MoveTo(int position);

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    BinocularsController* Controller() const;

    // Configuration
    std::vector<stage::Ref<stage::Object>> _points;
    int _position = 1;
};

}  // namespace hog
