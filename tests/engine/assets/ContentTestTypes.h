/*
 * Declares the data assets and components that the content tests load, call and inspect. Plain
 * values, lists, shared data assets, object references, template references and bindings all
 * appear as members, and a static Describe exposes them to the schema. Many members have
 * initializers, so a test can tell a key that was left out from one that was written.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Binding.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Schema.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace stage::testing {

// Test-only content types: one of every field kind, a derived type, a data asset, and a
// component that journals its lifecycle.
enum class Mood { CALM, ANGRY, SLEEPY };

class TestInfo : public DataAsset {
public:
    static void Describe(Schema<TestInfo>& s);

    // Starts at 3 and not 0, so content that omits the key gives a different result from content
    // that sets it to 0.
    int count = 3;
    std::string title;
    std::vector<int> numbers;
    Mood mood = Mood::CALM;
    // Points to the same type, so infos can form a chain; a null pointer ends it.
    std::shared_ptr<TestInfo> next;
    AssetRef<Template> item;
};

class TestNote : public DataAsset {
public:
    static void Describe(Schema<TestNote>& s);
    std::string text;
};

class TestMover : public Component {
public:
    static void Describe(Schema<TestMover>& s);

    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    void Scale(float f) { factor = f; }
    void Say(const std::string& text) { said = text; }

    float speed = 2.5f;
    int count = 0;
    bool loop = false;
    std::string label;
    Vec2 size{1, 2};
    Vec3 offset;
    Color tint = Color::White();
    Mood mood = Mood::CALM;
    std::vector<float> steps;

    // Run-time state
    int hits = 0;
    // Changed through Scale and absent from the schema, unlike hits and said.
    float factor = 1;
    std::string said;
};

class TestFastMover : public TestMover {
public:
    static void Describe(Schema<TestFastMover>& s);
    float boost = 10;
};

class TestLinker : public Component {
public:
    static void Describe(Schema<TestLinker>& s);

    Ref<Object> target;
    Ref<TestMover> mover;
    std::vector<Ref<Object>> objects;
    std::vector<Ref<TestMover>> movers;
    std::shared_ptr<TestInfo> info;
    std::vector<std::shared_ptr<TestInfo>> infos;
    AssetRef<Template> spawn;
    Binding onClick;
    std::vector<Binding> events;
};

// Writes "<object>:Awake", ":OnEnable", ":Start" to sJournal when it is set.
class TestJournal : public Component {
public:
    // Shared by all TestJournal instances and not owned. The test that sets it must put it back to
    // null before its vector goes away, or the next lifecycle call writes through a dangling
    // pointer.
    static inline std::vector<std::string>* sJournal = nullptr;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }

private:
    void Note(const char* what);
};

}  // namespace stage::testing
