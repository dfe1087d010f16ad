#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/minigames/Minigame.h"

namespace stage {
class AudioSource;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The identikit: the face of a suspect composed from loose parts dragged onto a blank face in a
// police file. When every part lies on its place, the finished sketch is shown beside the photo
// it matches and handed over.
class PhotorobotManager : public Minigame {
public:
    static void Describe(stage::Schema<PhotorobotManager>& s);

    static constexpr float HAND_OVER_DELAY = 0.5f;

    void OnPieceDragged();
    // True (and the completion started) once every pair lies together.
    bool CheckRightOrder();
    void SkipMinigame();
    void StartCompletedAnimation();

    int PairsInPlace() const;
    int PairCount() const { return int(buttonsRightOrder.size() / 2); }
    const std::vector<stage::Ref<stage::Object>>& GetAllParts() const { return allParts; }
    const std::vector<stage::Ref<stage::Object>>& GetPairs() const { return buttonsRightOrder; }

protected:
    void Start() override;

private:
    std::vector<stage::Vec3> PairPositions() const;
    stage::Routine Completion();

    // Configuration
    std::vector<stage::Ref<stage::Object>> buttonsRightOrder;
    std::vector<stage::Ref<stage::Object>> allParts;
    std::vector<stage::Ref<stage::Object>> rightPhotoParts;
    stage::Ref<stage::Object> rightPhoto;
    stage::Ref<stage::Object> SmithPhoto;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _winSound;
    stage::Ref<stage::AudioSource> _dragSound;

    // Run-time state
    std::vector<stage::Vec3> startPositions;
};

}  // namespace hog
