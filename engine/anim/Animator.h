#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Schema.h"
#include "engine/core/Component.h"

namespace stage {

// Plays one state of its controller on its object and the object's children: each frame's
// update advances the state's clip by the frame time, writes every track and fires the events
// whose time the step crossed (once each, also across a loop's wrap, never twice in one step).
// Disabled it freezes where it is; enabled again it plays its default state from the start.
class Animator : public Component {
public:
    static void Describe(Schema<Animator>& s);

    // Configuration
    std::shared_ptr<AnimatorController> controller;
    std::string defaultState;  // "" plays the controller's first state

    // Plays the named state from its start (also the state already playing); an unknown name
    // changes nothing and logs a diagnostic.
    void Play(const std::string& stateName);
    const std::string& GetCurrentStateName() const { return _stateName; }
    bool IsPlaying(const std::string& stateName) const { return _clip && _stateName == stateName; }
    // Seconds; 0 without a state.
    float GetCurrentClipLength() const { return _clip ? _clip->GetLength() : 0; }
    // Seconds into the current pass of the clip.
    float GetTime() const { return _time; }
    // Passes played: 0.5 halfway through the first, 1.25 a quarter into the second of a loop; a
    // clip that does not loop stops at 1.
    float GetNormalizedTime() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct TrackTarget {
        Ref<Object> target;
        Ref<Component> component;
        bool reported = false;
    };
    // Finds every track's target for the current clip.
    void BindTracks();
    Object* TargetOf(size_t track);
    void WriteTracks(float time);
    void Write(const AnimationClip::Track& track, size_t index, const AnimatedValue& value);

    // Run-time state
    std::string _stateName;
    std::shared_ptr<AnimationClip> _clip;
    float _time = 0;
    int _passes = 0;       // completed loops
    bool _fresh = false;   // nothing played since the start: an event at 0 is due
    uint32_t _plays = 0;   // changes with every Play, so events stop when one starts another state
    std::vector<TrackTarget> _targets;
};

}  // namespace stage
