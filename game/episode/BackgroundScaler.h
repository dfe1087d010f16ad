#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// On the root of a chapter scene, whose sprite is the drawn background: scales the picture so it
// fills the screen with its area of findable objects fully in view, and puts the camera over it.
class BackgroundScaler : public stage::Component {
public:
    static void Describe(stage::Schema<BackgroundScaler>& s);

    void SetScaleToEpisode();
    void SetFindableObjectsArea(stage::Object* area) { FindableObjectsArea = area; }

protected:
    void Start() override { SetScaleToEpisode(); }

private:
    stage::Ref<stage::Object> FindableObjectsArea;
};

}  // namespace hog
