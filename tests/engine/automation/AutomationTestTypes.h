#pragma once
#include <string>

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

namespace stage::testing {

// Counts what the automation's scripted fingers did to its object: pointer events from the
// collider dispatch, and what Input reported about touches and pinching in each Update.
class AutomationProbe : public Component {
public:
    static void Describe(Schema<AutomationProbe>& s);

    // Configuration
    std::string label;
    Ref<Object> buddy;
    Vec2 spot{1, 2};

    // Run-time state
    int updates = 0;
    int downs = 0;
    int drags = 0;
    int ups = 0;
    int exits = 0;
    int maxTouches = 0;
    float pinchSum = 0;
    Vec2 downAt;
    Vec2 lastDragAt;
    Vec2 upAt;

protected:
    void Update() override;
    void OnPointerDown(const Pointer& p) override;
    void OnPointerDrag(const Pointer& p) override;
    void OnPointerUp(const Pointer& p) override;
    void OnPointerExit(const Pointer& p) override;
};

// Loads another scene once its object has lived for `afterSeconds` of game time.
class AutomationSceneSwitch : public Component {
public:
    static void Describe(Schema<AutomationSceneSwitch>& s);

    std::string nextScene;
    float afterSeconds = 1;

protected:
    void Update() override;

private:
    float _elapsed = 0;
    bool _done = false;
};

}  // namespace stage::testing
