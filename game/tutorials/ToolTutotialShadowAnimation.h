#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The fading trail behind the tool lesson's hand: every few hundredths of a second it leaves a
// copy of its picture where it is, and each copy fades out and goes.
class ToolTutotialShadowAnimation : public stage::Component {
public:
    static void Describe(stage::Schema<ToolTutotialShadowAnimation>& s);

    static constexpr float FADE_PER_SECOND = 5;
    static constexpr float COPY_LIFETIME_SECONDS = 0.4f;

protected:
    void Update() override;

private:
    stage::Routine Fade(stage::Ref<stage::Object> copy);

    // Configuration
    stage::Ref<stage::Object> arrowTemplate;
    float intervalOfCreateNewItem = 0.05f;

    // Run-time state
    float time = 0;
};

}  // namespace hog
