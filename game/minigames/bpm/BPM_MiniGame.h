#pragma once
#include "engine/core/Handle.h"
#include "game/minigames/BlackBackgroundAnimation.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/bpm/BPM.h"
#include "game/minigames/bpm/PaperList.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The blood pressure reading: a press on the closed meter opens it over a darkened table; after
// a measurement the paper list opens, and the right pair of values (160 over 100) hands over the
// written reading; a wrong pair closes the list and opens the meter for a new measurement.
class BPM_MiniGame : public Minigame {
public:
    static void Describe(stage::Schema<BPM_MiniGame>& s);

    static constexpr float BACKGROUND_SECONDS = 0.6f;

    void OpenPaperList();
    void RegisterSelectionResults(bool done);
    void Win();
    void SkipMinigame() { Win(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    // Configuration
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::Object> _results;
    stage::Ref<BPM> BPM_Tool;
    stage::Ref<PaperList> _paperList;
    stage::Ref<BlackBackgroundAnimation> _blackImage;
};

}  // namespace hog
