#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class IConsentPrompt;

// The consent step of the first scene: asks the consent pop-up to handle consent and, once the
// player has confirmed, opens the scene that picks where the player starts.
class TermsOfUse : public stage::Component {
public:
    static void Describe(stage::Schema<TermsOfUse>& s);

    static constexpr const char* NEXT_SCENE_NAME = "RightSceneLoader";

    // The pop-up the game asks; without one there is nothing to ask and start-up goes on.
    static void SetConsentPrompt(std::shared_ptr<IConsentPrompt> prompt);

    bool IsATTCompleted() const { return isATTCompleted; }

protected:
    void Start() override;

private:
    void OnConsentConfirmed();

    bool isATTCompleted = false;
};

}  // namespace hog
