#pragma once
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Component;
class Object;
}  // namespace stage

namespace hog {

// Fades and waits the completion effects of meta tasks share. A faded-out object stays active
// with alpha 0; alpha goes to every sprite of the object and its children.
struct MetaFades {
    static void SetTreeAlpha(stage::Object& object, float alpha);
    static void Show(const stage::Ref<stage::Object>& object, bool shown);
    // Linear in alpha over the seconds, then onEnd (if any) once.
    static stage::Routine Fade(stage::Ref<stage::Object> object, float from, float to, float seconds,
                               std::function<void()> onEnd = {});
    // After the seconds, the action.
    static stage::Routine After(float seconds, std::function<void()> action);
    // Starts the routine on the effect while it is in the scene, else on the meta game, so an
    // effect on a hidden task object still plays to its end.
    static void Run(stage::Component& host, stage::Routine routine);
};

}  // namespace hog
