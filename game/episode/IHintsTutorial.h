#pragma once

namespace stage {
class Object;
}

namespace hog {

// What the hints ask of the gameplay tutorial of the first episodes, when one runs: it hears of
// a hint used and names the object its first magnifier hint must point at. (The tutorial's hint
// bubbles belong to the episode's tutorial dialogs.)
class IHintsTutorial {
public:
    virtual ~IHintsTutorial() = default;
    virtual void HintIsUsed() = 0;
    virtual stage::Object* GetHintWordObject() const = 0;
};

}  // namespace hog
