/*
 * Advances the entries on each track, moves on to queued entries when one runs out, and poses a
 * figure from the result. Update comes first in a frame and Apply after it, since Update decides
 * which entry is current and which ended animation still has to be posed beneath it. Events and
 * completions are gathered during the walk and called once it is over.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/anim/SkeletonPose.h"
#include "engine/core/Log.h"

namespace stage {

// Creates missing tracks up to the index and treats a negative one as 0. Growing the vector
// invalidates Track references, but entries are held by pointer and stay where they are.
AnimationState::Track& AnimationState::TrackAt(int track) {
    if (track < 0) track = 0;
    if (size_t(track) >= _tracks.size()) _tracks.resize(size_t(track) + 1);
    return _tracks[size_t(track)];
}

std::unique_ptr<TrackEntry> AnimationState::Make(const std::string& name, bool loop) {
    const SkeletonData::Animation* animation = _data->FindAnimation(name);
    if (!animation) {
        Log::Write("ANIM", "the figure has no animation '" + name + "'");
        return nullptr;
    }
    auto entry = std::make_unique<TrackEntry>();
    // Points into the shared skeleton data, which this state keeps alive through _data.
    entry->animation = animation;
    entry->loop = loop;
    return entry;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    // The name is looked up before the track is touched, so an unknown one leaves the track and
    // its queue playing.
    auto entry = Make(name, loop);
    if (!entry) return nullptr;
    Track& t = TrackAt(track);
    t.queue.clear();
    // Otherwise Apply would still pose the old hand-over beneath the new animation.
    t.ended = nullptr;
    t.current = std::move(entry);
    return t.current.get();
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop) {
    auto entry = Make(name, loop);
    if (!entry) return nullptr;
    Track& t = TrackAt(track);
    if (!t.current) {
        t.current = std::move(entry);
        return t.current.get();
    }
    t.queue.push_back(std::move(entry));
    return t.queue.back().get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || size_t(track) >= _tracks.size()) return;
    _tracks[size_t(track)] = Track{};
}

void AnimationState::ClearTracks() { _tracks.clear(); }

TrackEntry* AnimationState::GetCurrent(int track) {
    if (track < 0 || size_t(track) >= _tracks.size()) return nullptr;
    return _tracks[size_t(track)].current.get();
}

void AnimationState::Update(float deltaSeconds) {
    // Callbacks may add tracks or replace entries, which would invalidate the references used in
    // the loop, so they are copied and run afterwards.
    std::vector<std::function<void()>> completions;
    std::vector<std::string> events;
    const float dt = deltaSeconds * timeScale;
    for (Track& t : _tracks) {
        float remaining = dt;
        t.ended = nullptr;
        // A long step may finish an entry and carry on into the queued one.
        for (int guard = 0; t.current && guard < 64; ++guard) {
            TrackEntry& e = *t.current;
            const float duration = e.animation->duration;
            const float before = e.time;
            e.time += remaining;
            remaining = 0;
            for (const auto& ev : e.animation->events) {
                if (ev.time > before && ev.time <= e.time) events.push_back(ev.name);
            }
            if (e.time < duration) break;
            // Time left over goes to the next entry: at 0.9 of a duration of 1, a step of 0.3
            // leaves about 0.2 for it.
            const float overflow = e.time - duration;
            if (!e.loop) {
                if (!e.completed && e.onComplete) completions.push_back(e.onComplete);
                e.completed = true;
                // Time is held at the end, so the entry arrives here on each later update;
                // completed keeps its callback from running again, and an entry queued meanwhile
                // takes over then.
                e.time = duration;
                if (t.queue.empty()) break;
            } else {
                if (e.onComplete) completions.push_back(e.onComplete);
                if (t.queue.empty()) {
                    // A zero duration is handled apart because fmod by zero gives NaN.
                    e.time = duration > 0 ? std::fmod(e.time, duration) : 0;
                    break;
                }
            }
            // Read before the next line, which destroys the entry that e refers to.
            t.ended = e.animation;
            t.current = std::move(t.queue.front());
            t.queue.pop_front();
            remaining = overflow;
        }
    }
    for (const std::string& ev : events) {
        if (onEvent) onEvent(ev);
    }
    for (auto& done : completions) done();
}

void AnimationState::Apply(SkeletonPose& pose) const {
    for (const Track& t : _tracks) {
        if (t.ended) pose.Apply(*t.ended, t.ended->duration);
        if (t.current) pose.Apply(*t.current->animation, t.current->time);
    }
}

}  // namespace stage
