#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// On the packages screen's meta game button: once per installation, when the meta game opens
// after the first episode of the third chapter, a bubble points at the button and leaves it the
// only one that can be pressed.
class MetaGameStartTutorial : public stage::Component {
public:
    static void Describe(stage::Schema<MetaGameStartTutorial>& s);
    static constexpr const char* TEXT_PATH = "/TutorialsInfo/packages_screen/meta_tutorial_1";

    void StartTutorial();
    void HideTutorial();

protected:
    void OnEnable() override;

private:
    // Configuration
    stage::Ref<stage::Object> _tutorialPanel;
    stage::Ref<stage::Text> _tutorialText;
    stage::Ref<stage::Object> _arrow;
    stage::Ref<stage::Object> _dialog;
    stage::Ref<stage::Object> _newTaskAvailableIcon;
};

}  // namespace hog
