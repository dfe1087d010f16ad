#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The closed police file of the identikit: a press opens it on the face to compose.
class OpenPhotorobotFile : public stage::Component {
public:
    static void Describe(stage::Schema<OpenPhotorobotFile>& s);

protected:
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    // Configuration
    stage::Ref<stage::Object> NeedToShow;
};

}  // namespace hog
