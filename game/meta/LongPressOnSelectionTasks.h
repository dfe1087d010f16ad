#pragma once
#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// Holding a chosen version of a selection task opens the version chooser again, free of charge.
class LongPressOnSelectionTasks : public stage::Component {
public:
    static void Describe(stage::Schema<LongPressOnSelectionTasks>& s);

protected:
    void Update() override;
    void OnPointerDown(const stage::Pointer& p) override;
    void OnPointerUp(const stage::Pointer& p) override;
    void OnPointerExit(const stage::Pointer& p) override;

private:
    // Configuration
    float durationThreshold = 0.35f;

    // Run-time state
    bool isPointerDown = false;
    bool longPressTriggered = false;
    double timePressStarted = 0;
};

}  // namespace hog
