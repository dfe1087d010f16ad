#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace stage {
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The telegraph key: a press and a release on its collider are passed on to whoever listens
// (the Morse minigame while it runs).
class Telegraph : public stage::Component {
public:
    static void Describe(stage::Schema<Telegraph>& s);

    std::function<void()> OnTelegrapghMouseDown;
    std::function<void()> OnTelegrapghMouseUp;

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;
    void OnPointerUp(const stage::Pointer& pointer) override;
};

}  // namespace hog
