#pragma once
#include <string>

#include "game/cutscenes/Cutscene.h"

namespace hog {

// The thief stands in the scene, talks, and leaves his folded paper calling card behind; the
// card stays where he put it and play starts.
class SmithPutsOrigamiCutscene : public Cutscene {
public:
    static void Describe(stage::Schema<SmithPutsOrigamiCutscene>& s);

    static constexpr const char* CONVERSATION = "/Conversations/Part_1/Chapter_20/Cutscene/Chapter_20_Episode_4_0";

protected:
    void StartCutscene() override;

private:
    void OrigamiPut();

    // Configuration
    stage::Ref<stage::SkeletonAnimation> _SmithAnimIdle;
    stage::Ref<stage::SkeletonAnimation> _SmithAnimPutsOrigami;
    stage::Ref<stage::Object> _origami;
    std::string _idleAnimName = "idle";
    std::string _putsOrigamiAnimName = "puts_origami";
};

}  // namespace hog
