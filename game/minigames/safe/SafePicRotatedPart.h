#pragma once
#include "engine/core/Component.h"

namespace stage {
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class SafeOpener;

// One picture ring of the safe: each tap (on release) turns it a tenth of a turn.
class SafePicRotatedPart : public stage::Component {
public:
    static void Describe(stage::Schema<SafePicRotatedPart>& s);

    int GetRotationZ() const { return rotationZ; }
    bool IsUpright() const;
    void Turn();

protected:
    void Awake() override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    SafeOpener* Opener() const;

    // Configuration
    int startRotZ = 0;

    // Run-time state
    int rotationZ = 0;
};

}  // namespace hog
