#pragma once
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace stage {

class ContentReport;

// An asynchronous scene load. The work is spread over frames on the main thread: the first
// frame reads and parses the file, the next frames build a few roots each, and once every
// object exists the world activates the scene in that frame's cleanup phase (every object
// created and enabled, then the scene-loaded listeners, then Start in the next start pass).
// Progress runs 0 → 0.1 (parsed) → 0.9 (built) → 1 (activated); a failed load is done with
// Succeeded() false and the current scene untouched.
class SceneLoad : public AsyncOperation {
public:
    ~SceneLoad() override;

    bool IsDone() const override { return _done; }
    float Progress() const override { return _progress; }
    bool Succeeded() const { return _done && _succeeded; }
    const std::string& SceneName() const { return _sceneName; }
    const ContentReport& Report() const;

private:
    friend class SceneManager;
    struct Work;

    SceneLoad(std::string sceneName, int rootsPerFrame);
    // One frame's share of the work, run before the frame's cleanup.
    void Step();
    void Activated();
    void Fail();

    std::string _sceneName;
    int _rootsPerFrame = 1;
    float _progress = 0;
    bool _done = false;
    bool _succeeded = false;
    bool _queued = false;
    std::unique_ptr<Work> _work;
};

}  // namespace stage
