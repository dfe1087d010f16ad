#pragma once
#include "game/cutscenes/Cutscene.h"

namespace hog {

// Ada, the barber and the constable gather for the episode's last word; the victory follows.
class AnnaEdwardConstableAppearCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<AnnaEdwardConstableAppearCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_2/Chapter_9/Cutscene/Chapter_9_Episode_4_1";

protected:
    void StartCutscene() override;

private:
    // Configuration
    stage::Ref<stage::Object> _Anna;
    stage::Ref<stage::Object> _Edward;
    stage::Ref<stage::Object> _Richardson;
};

}  // namespace hog
