#pragma once

namespace stage {
class Object;
}

namespace hog {

// What the hints ask of the gameplay tutorial of the first episodes, when one runs: it hears of
// a hint used and of the hourglass lesson's end, hides its hint bubble, and names the object
// its first magnifier hint must point at.
class IHintsTutorial {
public:
    virtual ~IHintsTutorial() = default;
    virtual void HintIsUsed() = 0;
    virtual void FinishHourglassTutorial() = 0;
    virtual void HideHintDialog() = 0;
    virtual stage::Object* GetHintWordObject() const = 0;
};

}  // namespace hog
