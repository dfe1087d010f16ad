#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace stage {

class SkeletonPose;

// One animation playing on a track, with what to do when it completes.
struct TrackEntry {
    const SkeletonData::Animation* animation = nullptr;
    bool loop = false;
    float time = 0;
    // Runs when a non-looping entry reaches its end (once), or at the end of each loop.
    std::function<void()> onComplete;
    bool completed = false;
};

// Plays animations on numbered tracks: setting one replaces the track's current entry and its
// queue; adding one queues it to start when the current entry ends. Completion callbacks run
// after the state has moved on, so a callback may set the next animation itself.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

    // Null (and nothing changes) when the rig has no animation of that name.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track);

    void Update(float deltaSeconds);
    // Poses the figure from every track, lower tracks first.
    void Apply(SkeletonPose& pose) const;

    float timeScale = 1;
    // Keyed events of the playing animations, by name.
    std::function<void(const std::string& event)> onEvent;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
        // An entry that ran out and handed over during the last update: its end pose is applied
        // under the next one's, so bones the next one leaves alone finish where it ended.
        const SkeletonData::Animation* ended = nullptr;
    };
    Track& TrackAt(int track);
    std::unique_ptr<TrackEntry> Make(const std::string& name, bool loop);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
};

}  // namespace stage
