// The meta game's stored progress: its exact stored form, a damaged or short text, and version
// lists that survive the location being loaded again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/flow/PrefKeys.h"
#include "game/meta/MetaGameLocation.h"
#include "game/meta/MetaGameProgress.h"
#include "game/meta/MetaProgressController.h"
#include "game/support/GameFixture.h"

namespace hog::testing {
namespace {

// Runs a progress controller over the fixture's store. The controller belongs to an object in the
// world, so the raw pointer is valid only until the world is cleared.
class MetaProgress : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stage::World::Clear();
        // The registry hands out shared location objects that outlive a single test, so their
        // stored values are read again once the base fixture is set up.
        MetaGameLocation::ReloadStoredValues();
        controller = stage::Object::Create("Progress")->AddComponent<MetaProgressController>();
    }
    void TearDown() override {
        stage::World::Clear();
        GameFixture::TearDown();
    }
    // The fallback is not valid JSON, so a test that parses this text fails with a parse error
    // when nothing was stored, instead of reading an empty record.
    static std::string Stored() { return Store().GetString(Global("META_PROGRESS"), "<absent>"); }

    MetaProgressController* controller = nullptr;
};

TEST_F(MetaProgress, TheStoredTextIsCompactWithTheFieldsInTheirOrder) {
    MetaGameProgress progress = MetaGameProgress::Initial();
    progress.progress[1].reachedClusterIndex = 1;
    progress.progress[1].tasksCompletedStates = {false, true};
    // Two clusters, one with three tasks and one with a single task. Each inner list becomes an
    // object with its own versions field in the stored text.
    progress.progress[1].choosedVersions.locationTasks = {{{0, 2, 0}}, {{0}}};
    const std::string text = progress.ToJson();
    const std::string fresh = R"({"reachedClusterIndex":0,"tasksCompletedStates":[],"choosedVersions":{"locationTasks":[]}})";
    // The opening {"progress":[ is 13 characters long. Adding the fresh entry and one comma pins
    // entry 0 as untouched and first, with entry 1 following directly.
    EXPECT_EQ(text.substr(0, 13 + fresh.size() + 1), R"({"progress":[)" + fresh + ",");
    EXPECT_NE(text.find(R"({"reachedClusterIndex":1,"tasksCompletedStates":[false,true],)"
                        R"("choosedVersions":{"locationTasks":[{"versions":[0,2,0]},{"versions":[0]}]}})"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(' '), std::string::npos);

    const auto back = MetaGameProgress::Parse(text);
    ASSERT_TRUE(back.has_value());
    // Comparing the texts covers each stored field at once, including the order of the entries.
    EXPECT_EQ(back->ToJson(), text);
}

TEST_F(MetaProgress, AFirstReadStoresEightFreshEntries) {
    controller->ReadProgress();
    const auto stored = nlohmann::json::parse(Stored());
    // Eight entries serve indexes 0 to 7, so a location's index is used directly as its position
    // in the list.
    ASSERT_EQ(stored["progress"].size(), 8u);
    for (const auto& entry : stored["progress"]) EXPECT_EQ(entry["reachedClusterIndex"], 0);
}

TEST_F(MetaProgress, ADamagedTextIsKeptAsideAndProgressStartsAfresh) {
    const struct {
        // In turn: JSON cut off midway, plain text, valid JSON that is not an object, and an
        // object whose progress is not a list. Valid syntax alone does not make a record readable.
        const char* text;
    } cases[] = {{"{\"progress\":[{\"reachedClusterIndex\":2,"}, {"not json at all"}, {"[1,2,3]"}, {"{\"progress\":7}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        stage::LogCapture quiet;
        Store().SetString(Global("META_PROGRESS"), c.text);
        Store().SetInt(Global("outdoor_PASSED_TASKS_COUNT"), 4);
        controller->ReadProgress();
        // The cases share one store, so this also shows that a later damaged text replaces the one
        // set aside before it.
        EXPECT_EQ(Store().GetString(Global("META_PROGRESS_UNREADABLE"), ""), c.text);
        EXPECT_EQ(controller->GetProgress().progress.size(), 8u);
        EXPECT_EQ(nlohmann::json::parse(Stored())["progress"].size(), 8u);
        EXPECT_EQ(Store().GetInt(Global("outdoor_PASSED_TASKS_COUNT"), 0), 4) << "location keys are not touched";
    }
}

TEST_F(MetaProgress, AShortRecordIsPaddedAndMissingListsReadAsEmpty) {
    Store().SetString(Global("META_PROGRESS"),
                      R"({"progress":[{},{"reachedClusterIndex":2,"tasksCompletedStates":[true]},)"
                      R"({"reachedClusterIndex":"two","choosedVersions":{"locationTasks":[{"versions":[1,"x",-3]}]}}]})");
    controller->ReadProgress();
    ASSERT_EQ(controller->GetProgress().progress.size(), 8u);
    EXPECT_EQ(controller->GetReachedClusterIndex(1), 2);
    EXPECT_EQ(controller->GetTasksCompletedStates(1), std::vector<bool>{true});
    EXPECT_EQ(controller->GetReachedClusterIndex(2), 0);
    EXPECT_EQ(controller->GetVersion(2, 0, 0), 1);
    EXPECT_EQ(controller->GetVersion(2, 0, 1), 0);
    EXPECT_EQ(controller->GetVersion(2, 0, 2), 0);
    EXPECT_EQ(controller->GetVersion(7, 3, 9), 0) << "past the end reads 0";
    EXPECT_EQ(controller->GetReachedClusterIndex(7), 0);
    // Gaps and bad single values are mended in place; they do not count as a damaged text, so
    // nothing is set aside.
    EXPECT_FALSE(Store().HasKey(Global("META_PROGRESS_UNREADABLE")));
}

TEST_F(MetaProgress, VersionListsThatFitAreKeptAndOthersPaddedOrCut) {
    controller->ReadProgress();
    const MetaGameLocation& outdoor = MetaGameLocation::Outdoor();
    // The list holds the number of tasks in each cluster. SetVersion then takes location, cluster,
    // task and version, so the next call chooses version 2 for task 1 of cluster 0.
    controller->NewLocationIsUnlocked(outdoor, {3, 3, 3, 4});
    controller->SetVersion(1, 0, 1, 2);
    controller->SetVersion(1, 2, 1, 1);
    // Loaded again with the same clusters: nothing is rebuilt.
    controller->NewLocationIsUnlocked(outdoor, {3, 3, 3, 4});
    // Reading from the store again makes the checks below cover what was saved, not just what was
    // in memory.
    controller->ReadProgress();
    EXPECT_EQ(controller->GetVersion(1, 0, 1), 2);
    EXPECT_EQ(controller->GetVersion(1, 2, 1), 1);
    // Content with a task more in cluster 0 and a cluster fewer: stored choices stay where they fit.
    controller->NewLocationIsUnlocked(outdoor, {4, 3, 3});
    const auto& lists = controller->GetChoosedVersions(1);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].versions, (std::vector<int>{0, 2, 0, 0}));
    EXPECT_EQ(lists[2].versions, (std::vector<int>{0, 1, 0}));
    controller->ReadProgress();
    // The lists are fetched anew because the read may have replaced those the earlier reference
    // points to.
    EXPECT_EQ(controller->GetChoosedVersions(1).size(), 3u) << "the fitted lists were stored";
}

TEST_F(MetaProgress, UpdatingALocationReplacesItsClusterAndFlags) {
    controller->ReadProgress();
    controller->UpdateDataForLocation(2, 0, {false, true, false});
    controller->ReadProgress();
    EXPECT_EQ(controller->GetTasksCompletedStates(2), (std::vector<bool>{false, true, false}));
    controller->UpdateDataForLocation(2, 1, {false, false, false, false});
    controller->ReadProgress();
    EXPECT_EQ(controller->GetReachedClusterIndex(2), 1);
    // Four flags, not seven: the new cluster's flags replace the three of the previous cluster
    // instead of being appended.
    EXPECT_EQ(controller->GetTasksCompletedStates(2).size(), 4u);
}

// Needs no fixture, as it asks the registry only for fixed facts. Comparing addresses proves that
// the fallback is the shared outdoor object itself and not an equal copy.
TEST(MetaLocations, TheRegistryAnswersByIndexAndTypeWithOutdoorForAnythingElse) {
    EXPECT_EQ(MetaGameLocation::GetLocationByIndex(2).GetPrefPrefix(), "reception_");
    EXPECT_EQ(MetaGameLocation::GetLocationByIndex(7).GetTotalTasksCount(), 12);
    EXPECT_EQ(&MetaGameLocation::GetLocationByIndex(0), &MetaGameLocation::Outdoor());
    // 42 is cast to a type that matches no location, so the lookup must fall back instead of
    // failing.
    EXPECT_EQ(&MetaGameLocation::GetLocationByType(MetaGameLocationType(42)), &MetaGameLocation::Outdoor());
    EXPECT_EQ(&MetaGameLocation::GetLocationByType(MetaGameLocationType::BALCONY), &MetaGameLocation::Balcony());
    EXPECT_TRUE(MetaGameLocation::Balcony().IsLast());
    // One step is one task's share of the location: the outdoor clusters of 3, 3, 3 and 4 tasks
    // make 13.
    EXPECT_FLOAT_EQ(MetaGameLocation::Outdoor().GetOneStepFillAmount(), 1.0f / 13);
}

}  // namespace
}  // namespace hog::testing
