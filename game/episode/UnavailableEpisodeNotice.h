#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// A band of text over whatever screen comes next, saying the episode just chosen could not be
// played; it outlives the scene change back to the packages screen and goes by itself.
class UnavailableEpisodeNotice : public stage::Component {
public:
    static void Describe(stage::Schema<UnavailableEpisodeNotice>& s);

    static constexpr const char* OBJECT_NAME = "UnavailableEpisodeNotice";
    static constexpr double SHOW_SECONDS = 5;

    // Creates the notice (one at a time) with the text in the player's language.
    static UnavailableEpisodeNotice* Show();
    const std::string& GetMessage() const { return _message; }

protected:
    void Start() override;

private:
    stage::Routine Expire();

    std::string _message;
};

}  // namespace hog
