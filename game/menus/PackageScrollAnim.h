#pragma once
#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// A small breathing of a card that is almost at full size: it grows on while left of the
// screen's middle and shrinks while right of it.
class PackageScrollAnim : public stage::Component {
public:
    static void Describe(stage::Schema<PackageScrollAnim>& s);

protected:
    void Update() override;

private:
    float centerPointX = 0;
    float screenWidth = 0;
    float currPosition = 0;
};

}  // namespace hog
