// A game killed while it completes a bought meta task must keep the stars and the task together:
// never the price taken without the task recorded, nor the task recorded with the stars kept.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/WalletBootstrap.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/MetaGameLocation.h"
#include "game/meta/MetaGameTask.h"
#include "game/meta/MetaProgressController.h"
#include "game/support/GameFixture.h"
#include "game/support/KilledChild.h"

namespace hog::testing {
namespace {

using nlohmann::json;

constexpr int STARS_AT_START = 100;

class MetaPurchaseCrash : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stage::Resources::SetRoots(
            {stage::testing::SourceDir() + "/assets/resources", std::string(HOG_BINARY_DIR) + "/generated/resources"});
        prices = ReadPrices();
        ResetStore();
    }

    std::string PrefsPath() const { return _folder / GamePreferences::FILE_NAME; }

    // The street's prices cluster by cluster, as its template and task data say.
    static std::vector<std::vector<int>> ReadPrices() {
        const std::string resources = stage::testing::SourceDir() + "/assets/resources/";
        std::ifstream in(resources + "EpisodePrefabs/MetaGame/1.template.json");
        const json root = json::parse(in, nullptr, false);
        std::map<std::string, int> priceOfTask;
        std::vector<std::vector<std::string>> clusters;
        const std::function<void(const json&)> walk = [&](const json& o) {
            for (const json& c : o.value("components", json::array())) {
                if (c.value("type", "") == "MetaGameTask") {
                    std::ifstream info(resources + c["_metaInfo"].get<std::string>() + ".asset.json");
                    priceOfTask["#" + o["id"].get<std::string>()] = json::parse(info)["_starsCount"].get<int>();
                }
                if (c.value("type", "") == "Cluster") {
                    clusters.push_back(c["_tasksForCurrCluster"].get<std::vector<std::string>>());
                }
            }
            for (const json& child : o.value("children", json::array())) walk(child);
        };
        walk(root);
        std::vector<std::vector<int>> out;
        for (const auto& cluster : clusters) {
            out.emplace_back();
            for (const auto& id : cluster) out.back().push_back(priceOfTask.at(id));
        }
        return out;
    }

    void ResetStore() {
        Store().DeleteAll();
        Store().SetInt(Global("stars_pref"), STARS_AT_START);
    }

    // The child: the meta game over the store as a fresh start makes it, buying the street's next
    // task as the tasks dialog does (the stars taken in memory, then the task completed), up to
    // `purchases` times, then idling until it is killed. "buy" goes out just before a purchase,
    // "bought" once it returned. It never buys beyond its share: a parent that wakes late to
    // kill it (a loaded machine) would otherwise find the street bought out.
    [[noreturn]] static void BuyThenAwaitTheKill(const std::string& prefs, const KilledChild::Report& report,
                                                 int purchases) {
        stage::LogCapture quiet;
        GamePreferences::Open(prefs);
        stage::World::Clear();
        MetaGameLocation::ReloadStoredValues();
        WalletBootstrap::CreateWallet();
        stage::Object* meta = stage::Object::Create("Meta");
        meta->AddComponent<MetaProgressController>();
        meta->AddComponent<MetaGameController>();
        for (int i = 0; i < 100 && !MetaGameController::sInstantiated; ++i) stage::FrameLoop::Step(0.05f);
        if (!MetaGameController::sInstantiated) _exit(5);
        for (int purchase = 0; purchase < purchases; ++purchase) {
            MetaGameTask* next = nullptr;
            int index = 0;
            const std::vector<MetaGameTask*> tasks = MetaGameController::Instance->GetAvailableTasks();
            for (size_t i = 0; i < tasks.size(); ++i) {
                if (tasks[i] && !tasks[i]->IsTaskDone()) {
                    next = tasks[i];
                    index = int(i);
                    break;
                }
            }
            if (!next) _exit(6);
            report("buy\n");
            if (!CurrenciesController::Instance->UseStars(next->GetStarsCount(), false)) _exit(7);
            next->CompleteTask(index, true);
            report("bought\n");
            // The effect and its conversation play out before the next purchase.
            for (int i = 0; i < 100; ++i) stage::FrameLoop::Step(0.05f);
        }
        while (true) pause();
    }

    // Runs a child that makes `target` purchases, kills it a short random moment after it
    // announced the last of them, and gives the purchases it reported done.
    int RunAndKill(std::mt19937& random) {
        const int target = std::uniform_int_distribution<int>(1, 2)(random);
        GamePreferences::Close();
        const std::string prefs = PrefsPath();
        // A purchase's writes are one commit of a millisecond or two: the kill lands before,
        // inside or just after it.
        const std::string reported = KilledChild::RunAndKillAfter(
            random, "buy\n", target, 3000,
            [&](const KilledChild::Report& report) { BuyThenAwaitTheKill(prefs, report, target); });
        GamePreferences::Open(prefs);
        return KilledChild::Count(reported, "bought\n");
    }

    // The tasks the stored progress records as done, and what they cost.
    std::pair<int, int> RecordedTasksAndPrice() const {
        const json progress = json::parse(Store().GetString(Global("META_PROGRESS"), "{}"), nullptr, false);
        if (!progress.contains("progress")) return {0, 0};
        const json& street = progress["progress"][1];
        const int reached = street["reachedClusterIndex"].get<int>();
        int tasks = 0;
        int price = 0;
        for (int c = 0; c < reached && c < int(prices.size()); ++c) {
            for (int p : prices[size_t(c)]) {
                ++tasks;
                price += p;
            }
        }
        const auto flags = street["tasksCompletedStates"];
        for (size_t i = 0; i < flags.size() && reached < int(prices.size()) && i < prices[size_t(reached)].size(); ++i) {
            if (flags[i].get<bool>()) {
                ++tasks;
                price += prices[size_t(reached)][i];
            }
        }
        return {tasks, price};
    }

    std::vector<std::vector<int>> prices;
};

TEST_F(MetaPurchaseCrash, AKillDuringAPurchaseNeverTakesTheStarsWithoutTheTaskNorTheReverse) {
    ASSERT_EQ(prices.size(), 4u);
    std::mt19937 random(20261225);
    int reported = 0;
    int purchasesKept = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int bought = RunAndKill(random);
        ASSERT_GE(bought, 0);
        reported += bought;
        const auto [tasks, price] = RecordedTasksAndPrice();
        // Every purchase reported done is kept; the one the kill caught may be kept too.
        EXPECT_GE(tasks, reported);
        EXPECT_LE(tasks, reported + 1);
        ASSERT_EQ(Store().GetInt(Global("stars_pref"), -1), STARS_AT_START - price) << tasks << " tasks recorded";
        ASSERT_EQ(Store().GetInt("outdoor_" + Global("PASSED_TASKS_COUNT"), 0), tasks);
        purchasesKept += tasks - (reported - bought);
        reported = tasks;
        ASSERT_GE(purchasesKept, 0);
        // Before the street runs out of tasks, start it again.
        if (tasks >= 9) {
            ResetStore();
            reported = 0;
        }
    }
    EXPECT_GT(purchasesKept, 10) << "the kills did not all land before the first purchase";
}

}  // namespace
}  // namespace hog::testing
