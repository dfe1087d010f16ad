#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace stage {
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PhotorobotManager;

// One loose part of the identikit face (eyes, nose, ...): dragged by the player; each release
// asks the file whether the face is complete.
class PhotoPart : public stage::Component {
public:
    static void Describe(stage::Schema<PhotoPart>& s);

    bool IsFounded() const { return founded; }
    void SetFounded(bool value) { founded = value; }
    bool IsHeld() const { return _held; }

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;
    void OnPointerDrag(const stage::Pointer& pointer) override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    PhotorobotManager* Manager() const;

    // Run-time state
    stage::Vec3 offset;
    bool founded = false;
    bool _held = false;
};

}  // namespace hog
