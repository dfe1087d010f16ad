#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace stage {
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class SleepingDrugCntrl;

// One pouring flask of the sleeping draught: a press lifts it over the mixing glass, tips it to
// pour and sets it back in its place.
class Flask : public stage::Component {
public:
    static void Describe(stage::Schema<Flask>& s);

    static constexpr float POUR_SECONDS = 1.0f;
    static constexpr float IDLE_SECONDS = 0.5f;
    static constexpr float LIFT_SECONDS = 0.25f;
    static constexpr float TIP_DEGREES = -95.0f;

    const std::string& GetFlaskID() const { return flaskID; }
    stage::Color GetFlaskColor() const { return flaskColor; }
    bool IsAway() const { return _away; }

protected:
    void Awake() override;
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    SleepingDrugCntrl* Controller() const;
    stage::Routine PourAndReturn();

    // Configuration
    std::string flaskID;
    stage::Vec3 selectedPosition;
    stage::Color flaskColor = stage::Color::White();

    // Run-time state
    stage::Vec3 startPosition;
    float _startRotation = 0;
    bool _away = false;
};

}  // namespace hog
