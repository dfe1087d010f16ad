/*
 * Carries one scene load forward a step at a time, keeping everything half-finished in Work
 * between calls. Step goes from reading and checking the file to building roots, and finally hands
 * them to the world; after that it does nothing, and Activated has to be called to finish the
 * load. Errors at any stage end in Fail, which drops the roots built so far.
 */
#include "engine/scene/SceneLoad.h"

#include "engine/assets/ContentBuilder.h"
#include "engine/assets/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneManager.h"

namespace stage {

struct SceneLoad::Work {
    ContentReport report;
    std::string filePath;
    nlohmann::json doc;
    std::unique_ptr<ContentBuilder> builder;
    std::vector<std::unique_ptr<Object>> roots;
    bool parsed = false;
    size_t next = 0;
};

SceneLoad::SceneLoad(std::string sceneName, int rootsPerFrame)
    : _sceneName(std::move(sceneName)), _rootsPerFrame(rootsPerFrame), _work(std::make_unique<Work>()) {}

// Defined here because destroying the unique_ptr needs the complete Work type.
SceneLoad::~SceneLoad() = default;

const ContentReport& SceneLoad::Report() const { return _work->report; }

void SceneLoad::Fail() {
    _work->report.Log();
    Log::Write("CONTENT", "scene '" + _sceneName + "' was not loaded; the current scene stays");
    _work->roots.clear();
    _work->builder.reset();
    _done = true;
    _succeeded = false;
    _progress = 1;
}

void SceneLoad::Step() {
    if (_done || _queued) return;
    Work& w = *_work;
    if (!w.parsed) {
        std::optional<std::string> text = SceneManager::ReadSceneFile(_sceneName, w.filePath, w.report);
        if (!text) return Fail();
        w.builder = std::make_unique<ContentBuilder>(w.filePath, w.report);
        if (!w.builder->Parse(*text, w.doc)) return Fail();
        if (!w.builder->CheckScene(w.doc)) return Fail();
        w.parsed = true;
        _progress = 0.1f;
        return;
    }
    const nlohmann::json& list = w.doc["roots"];
    // With 10 roots and 4 per frame the steps build 4, 4 and 2, and progress reads 0.42, then
    // 0.74. The step that builds the last root, or finds an empty list, goes straight on to the
    // hand-over below.
    for (int i = 0; i < _rootsPerFrame && w.next < list.size(); ++i, ++w.next) {
        w.roots.push_back(w.builder->BuildObject(list[w.next], "/roots/" + std::to_string(w.next)));
    }
    if (w.next < list.size()) {
        _progress = 0.1f + 0.8f * float(w.next) / float(list.size());
        return;
    }
    // Waits until every root is built, since a root may refer to a later one. Building errors are
    // tested only here, so one report can gather those of several roots.
    w.builder->ResolveReferences();
    if (w.builder->Failed()) return Fail();
    w.report.Log();  // warnings only
    _progress = 0.9f;
    _queued = true;
    World::QueueSceneReplace(_sceneName, std::move(w.roots));
    w.roots.clear();
}

// Frees the builder and the document but keeps Work, because Report still reads from it.
void SceneLoad::Activated() {
    _work->builder.reset();
    _work->doc = nlohmann::json();
    _done = true;
    _succeeded = true;
    _progress = 1;
}

}  // namespace stage
