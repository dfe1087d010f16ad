#pragma once
#include <functional>

#include "engine/math/Vector.h"

namespace stage {
class Object;
}

namespace hog {

class ScaleAnimation;

// How the meter and the paper list come and go: grown from nothing to the size they were laid
// out at, and shrunk back to nothing, through their ScaleAnimation (at once without one).
class PopUp {
public:
    // The laid-out size of a dialog (a dialog laid out at scale 0 opens at 1).
    static stage::Vec3 FullScale(const stage::Object& dialog);
    // Shows the dialog at scale 0, then grows it to `full`.
    static void Open(stage::Object& dialog, ScaleAnimation* scale, stage::Vec3 full);
    // Shrinks the dialog to 0, then runs onClosed.
    static void Close(stage::Object& dialog, ScaleAnimation* scale, std::function<void()> onClosed);
};

}  // namespace hog
