/*
 * Builds the schemas that tie string keys to the members of the test content types, then registers
 * those types by name. Describe receives a Schema and fills it with member pointers, so a key
 * given here is the name content must use, whatever the C++ member is called. The registrations
 * sit outside the namespace and therefore spell out each type in full.
 */
#include "tests/engine/assets/ContentTestTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace stage::testing {

void TestInfo::Describe(Schema<TestInfo>& s) {
    s.Field("count", &TestInfo::count);
    s.Field("title", &TestInfo::title);
    s.Field("numbers", &TestInfo::numbers);
    s.Field("mood", &TestInfo::mood);
    s.Field("next", &TestInfo::next);
    s.Field("item", &TestInfo::item);
}

void TestNote::Describe(Schema<TestNote>& s) { s.Field("text", &TestNote::text); }

void TestMover::Describe(Schema<TestMover>& s) {
    s.Field("speed", &TestMover::speed);
    s.Field("count", &TestMover::count);
    s.Field("loop", &TestMover::loop);
    s.Field("label", &TestMover::label);
    s.Field("size", &TestMover::size);
    s.Field("offset", &TestMover::offset);
    s.Field("tint", &TestMover::tint);
    s.Field("mood", &TestMover::mood);
    s.Field("steps", &TestMover::steps);
    // hits and said go in as State rather than Field, which keeps run-time values apart from the
    // authored ones above. factor is in neither group, so a test of Scale has to read the C++
    // member itself.
    s.State("hits", &TestMover::hits);
    s.State("said", &TestMover::said);
    s.Method("Hit", &TestMover::Hit);
    s.Method("Add", &TestMover::Add);
    s.Method("Scale", &TestMover::Scale);
    s.Method("Say", &TestMover::Say);
}

void TestFastMover::Describe(Schema<TestFastMover>& s) {
    // Brings in what TestMover describes, so boost is the one key that has to be added here.
    s.Base<TestMover>();
    s.Field("boost", &TestFastMover::boost);
}

void TestLinker::Describe(Schema<TestLinker>& s) {
    s.Field("target", &TestLinker::target);
    s.Field("mover", &TestLinker::mover);
    s.Field("objects", &TestLinker::objects);
    s.Field("movers", &TestLinker::movers);
    s.Field("info", &TestLinker::info);
    s.Field("infos", &TestLinker::infos);
    s.Field("spawn", &TestLinker::spawn);
    s.Field("onClick", &TestLinker::onClick);
    s.Field("events", &TestLinker::events);
}

void TestJournal::Note(const char* what) {
    // With no journal set the call does nothing. Otherwise an object named Door that wakes up
    // appends "Door:Awake", and the order of the entries is the order of the calls.
    if (sJournal) sJournal->push_back(GetObject()->GetName() + ":" + what);
}

}  // namespace stage::testing

STAGE_REGISTER_ENUM(stage::testing::Mood, "Mood",
                    {{"CALM", stage::testing::Mood::CALM},
                     {"ANGRY", stage::testing::Mood::ANGRY},
                     {"SLEEPY", stage::testing::Mood::SLEEPY}})
STAGE_REGISTER_TYPE(stage::testing::TestInfo, "TestInfo")
STAGE_REGISTER_TYPE(stage::testing::TestNote, "TestNote")
STAGE_REGISTER_TYPE(stage::testing::TestMover, "TestMover")
STAGE_REGISTER_TYPE(stage::testing::TestFastMover, "TestFastMover")
STAGE_REGISTER_TYPE(stage::testing::TestLinker, "TestLinker")
STAGE_REGISTER_TYPE(stage::testing::TestJournal, "TestJournal")
