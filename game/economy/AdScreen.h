#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/services/AdService.h"

namespace stage {
class Object;
class Text;
class Button;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Our full-screen advertisement: a picture with its headline and a countdown; once the
// countdown has run out the viewer has earned the reward (for a rewarded advertisement) and may
// close it. It covers every scene, so it lives on its own canvas that survives scene loads.
class AdScreen : public stage::Component {
public:
    static void Describe(stage::Schema<AdScreen>& s);

    static constexpr const char* TEMPLATE = "Economy/AdScreen";

    // Shows one advertisement; false while another is up.
    bool Present(stage::AdService::Presentation presentation);
    void Close();
    bool IsShowing() const { return _showing; }
    bool CanClose() const { return _closable; }

protected:
    void Awake() override;

private:
    stage::Routine Countdown(float seconds);

    stage::Ref<stage::Object> _panel;
    stage::Ref<stage::Text> _countdownText;
    stage::Ref<stage::Object> _countdown;
    stage::Ref<stage::Button> _closeButton;
    stage::Ref<stage::Text> _rewardText;

    stage::AdService::Presentation _presentation;
    bool _showing = false;
    bool _closable = false;
};

}  // namespace hog
