/*
 * Plays one state's clip at a time on an object and its children. Play selects the clip, resets
 * the clock and writes the first values; each Update then advances the clock, writes the tracks
 * and finally invokes the events that the step crossed. Setters and handlers can call back into
 * Play, so the running code holds its own reference to the clip and compares the _plays counter to
 * notice a change of state. Objects and components found for a track are cached until the next
 * Play.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatedProperties.h"
#include "engine/assets/Binding.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace stage {

void Animator::Describe(Schema<Animator>& s) {
    s.Field("controller", &Animator::controller);
    s.Field("defaultState", &Animator::defaultState);
    s.State("currentState", &Animator::_stateName);
    s.State("time", &Animator::_time);
    s.Method("Play", &Animator::Play);
}

// Whole passes plus the fraction of the current one: two loops and 0.5 into a clip of length 2
// give 2.25. No clip gives 0, and a clip without length counts as finished at 1.
float Animator::GetNormalizedTime() const {
    if (!_clip || _clip->GetLength() <= 0) return _clip ? 1.0f : 0.0f;
    return float(_passes) + _time / _clip->GetLength();
}

// Each enabling starts the default state from its beginning, or the controller's first state when
// none is named.
void Animator::OnEnable() {
    if (!controller) return;
    const std::string state = defaultState.empty() ? controller->FirstStateName() : defaultState;
    if (!state.empty()) Play(state);
}

void Animator::Play(const std::string& stateName) {
    // An unknown state is logged and changes nothing, so the current one keeps running.
    std::shared_ptr<AnimationClip> clip = controller ? controller->FindState(stateName) : nullptr;
    if (!clip) {
        const std::string who = GetObject() ? GetObject()->GetPath() : std::string("an animator");
        Log::Write("ANIM", "'" + who + "' has no state '" + stateName + "'");
        return;
    }
    _clip = std::move(clip);
    _stateName = stateName;
    _time = 0;
    _passes = 0;
    // Lets the first Update include events at time 0, which Play itself does not fire.
    _fresh = true;
    ++_plays;
    BindTracks();
    // The first picture of the state shows at once, not a frame later.
    WriteTracks(0);
}

void Animator::BindTracks() {
    // Dropping the old entries also clears the reported flags, so a problem can be logged once
    // more after each Play.
    _targets.assign(_clip->Tracks().size(), TrackTarget{});
}

Object* Animator::TargetOf(size_t index) {
    TrackTarget& b = _targets[index];
    // The cached object is used while its reference resolves; after that the child is searched for
    // again by path. A missing child is retried on every write, so one added later is picked up,
    // but it is logged only once.
    if (Object* o = b.target.Get()) return o;
    Object* self = GetObject();
    if (!self) return nullptr;
    const std::string& path = _clip->Tracks()[index].path;
    Object* found = path.empty() ? self : self->FindChild(path);
    if (!found) {
        if (!b.reported) Log::Write("ANIM", "state '" + _stateName + "' of '" + self->GetPath() + "' keys a missing child '" + path + "'");
        b.reported = true;
        return nullptr;
    }
    b.target = Ref<Object>(found);
    return found;
}

void Animator::WriteTracks(float time) {
    // Play rebuilds _targets for the new clip, so after it this loop's indices would no longer
    // match. A changed count ends the loop.
    const uint32_t plays = _plays;
    std::shared_ptr<AnimationClip> clip = _clip;  // a written flag may start another state
    for (size_t i = 0; i < clip->Tracks().size() && plays == _plays; ++i) {
        const AnimationClip::Track& track = clip->Tracks()[i];
        Write(track, i, AnimationClip::Sample(track, time));
    }
}

void Animator::Write(const AnimationClip::Track& track, size_t index, const AnimatedValue& value) {
    using P = AnimationClip::Property;
    Object* target = TargetOf(index);
    if (!target) return;
    Transform& t = target->GetTransform();
    Vec3 v{};
    switch (track.property) {
        case P::POSITION: t.SetLocalPosition(value.vector); return;
        // Single-axis tracks read the vector and put it back with one part changed: keying y to 5
        // on (1, 2, 3) gives (1, 5, 3), so separate tracks can drive separate axes.
        case P::POSITION_X: v = t.GetLocalPosition(); v.x = value.number; t.SetLocalPosition(v); return;
        case P::POSITION_Y: v = t.GetLocalPosition(); v.y = value.number; t.SetLocalPosition(v); return;
        case P::POSITION_Z: v = t.GetLocalPosition(); v.z = value.number; t.SetLocalPosition(v); return;
        case P::ROTATION: t.SetLocalRotation(value.number); return;
        case P::SCALE: t.SetLocalScale(value.vector); return;
        case P::SCALE_X: v = t.GetLocalScale(); v.x = value.number; t.SetLocalScale(v); return;
        case P::SCALE_Y: v = t.GetLocalScale(); v.y = value.number; t.SetLocalScale(v); return;
        case P::SCALE_Z: v = t.GetLocalScale(); v.z = value.number; t.SetLocalScale(v); return;
        case P::ACTIVE:
            // Tracks are written every frame, so the setter is called only when the flag really
            // changes.
            if (target->IsActiveSelf() != value.flag) target->SetActive(value.flag);
            return;
        case P::ENABLED:
        case P::COMPONENT: break;
    }
    TrackTarget& b = _targets[index];
    Component* component = b.component.Get();
    // The cached component may belong to an earlier target, if the child was found anew, so its
    // owner is compared as well.
    if (!component || component->GetObject() != target) {
        component = AnimatedProperties::FindComponent(*target, track.componentType);
        if (!component) {
            if (!b.reported) {
                Log::Write("ANIM", "state '" + _stateName + "' keys " + track.propertyName + " but '" + target->GetPath() +
                                       "' has no " + track.componentType);
            }
            b.reported = true;
            return;
        }
        b.component = Ref<Component>(component);
    }
    if (track.property == P::ENABLED) {
        if (component->IsEnabled() != value.flag) component->SetEnabled(value.flag);
    } else if (const AnimatedProperties::Writer* writer = AnimatedProperties::Find(track.propertyName)) {
        writer->write(*component, value);
    }
}

void Animator::Update() {
    if (!_clip) return;
    const std::shared_ptr<AnimationClip> clip = _clip;
    const std::vector<AnimationClip::Event>& events = clip->Events();
    const float length = clip->GetLength();
    // A negative frame time counts as no movement; the clock does not run backwards.
    const float step = std::max(0.0f, Time::DeltaTime());
    const float from = _time;
    float to = from + step;

    // Events the step crosses, in the order it crosses them, each at most once.
    std::vector<size_t> due;
    // A looping step can pass over the same stretch twice, so each event is marked once it is
    // collected.
    std::vector<bool> taken(events.size(), false);
    auto cross = [&](float after, float upTo, bool inclusive) {
        for (size_t i = 0; i < events.size(); ++i) {
            const float at = events[i].time;
            if (!taken[i] && (at > after || (inclusive && at >= after)) && at <= upTo) {
                taken[i] = true;
                due.push_back(i);
            }
        }
    };
    if (to < length || length <= 0) {
        // A clip without length stays at 0, where its events at time 0 fire on the first update
        // only.
        if (length <= 0) to = 0;
        cross(from, to, _fresh);
    } else if (!clip->IsLooping()) {
        // The clock stops at the end. Later steps start and finish there, so they cross no further
        // events.
        to = length;
        cross(from, to, _fresh);
    } else {
        // The rest of this pass comes first, then the part after the wrap. With length 1, going
        // from 0.75 by 0.5 collects events up to 1 and then from 0 to 0.25.
        cross(from, length, _fresh);
        const float wraps = std::floor(to / length);
        const float rest = to - wraps * length;
        // Two or more wraps cover the whole clip, so everything not yet taken is due. The start is
        // inclusive because a new pass begins at time 0.
        cross(0, wraps >= 2 ? length : rest, true);
        _passes += int(wraps);
        to = rest;
    }
    // The flag and the clock are settled before anything is written, so a Play triggered by a
    // track or handler keeps the values it sets.
    _fresh = false;
    _time = to;
    // Written before the events are invoked, so handlers find the object as it looks at the new
    // time.
    WriteTracks(_time);

    const uint32_t plays = _plays;
    Object* self = GetObject();
    for (size_t i : due) {
        // A handler may play another state, hide the object or turn this animator off.
        if (plays != _plays || !IsActiveAndEnabled()) break;
        const AnimationClip::Event& e = events[i];
        Binding(Ref<Object>(self), e.method, e.arg).Invoke();
    }
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::Animator, "Animator")
