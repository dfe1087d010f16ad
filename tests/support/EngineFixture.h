#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"

namespace stage::testing {

// A clean world and clock for each test; frames are stepped by hand.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::ResetForTests(); }
    void TearDown() override { FrameLoop::ResetForTests(); }

    // Outlives the test body, so probes still write safely while the world is torn down.
    std::vector<std::string> journal;

    static void StepFrames(int count, float frameSeconds = 0.1f) {
        for (int i = 0; i < count; ++i) FrameLoop::Step(frameSeconds);
    }
};

// Records every lifecycle callback as "name:Callback" into a shared journal.
class Probe : public Component {
public:
    Probe(std::vector<std::string>* journal, std::string name) : _journal(journal), _name(std::move(name)) {}

    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    int updates = 0;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* what, const std::function<void(Probe&)>& then) {
        if (_journal) _journal->push_back(_name + ":" + what);
        if (then) then(*this);
    }
    std::vector<std::string>* _journal;
    std::string _name;
};

}  // namespace stage::testing
