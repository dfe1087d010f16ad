// The economy through the real program, headless, driven by automation: the market opened from
// the packages screen, energy bought with coins, energy for a watched advertisement, and a coin
// pack bought through the store's sheet, each checked in the store on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "tests/integration/HogRun.h"

using nlohmann::json;

namespace {

constexpr const char* ACCEPT = "ConsentDialog/Panel/ConsentAccept";
// Both market pages and the coins header are reached by paths built on this prefix.
constexpr const char* BODY = "MenuDialogs/MarketDialog/Body";

// A script and the index of each answer it asks for by name.
class Script {
public:
    // The name is tied to the count before it goes up, so it holds the zero-based index of this
    // command's answer: "energyPage" is the seventh command added and maps to 6. This relies on
    // every command giving exactly one answer. A name used twice would keep only the later index.
    Script& Add(const json& command, const std::string& name = "") {
        if (!name.empty()) _named[name] = _count;
        _text += command.dump() + "\n";
        ++_count;
        return *this;
    }
    Script& Tap(const std::string& path) { return Add({{"cmd", "tap"}, {"path", path}}); }
    Script& Wait(double seconds) { return Add({{"cmd", "wait"}, {"seconds", seconds}}); }
    // Reads a global preference while the program runs; the name labels the answer, not the key,
    // so one key can be sampled at several moments.
    Script& Pref(const std::string& key, const std::string& name) { return Add({{"cmd", "prefs"}, {"global", key}}, name); }
    const std::string& Text() const { return _text; }
    // Throws std::out_of_range for a name that no command was added under, so a misspelt label
    // cannot quietly read another answer.
    size_t At(const std::string& name) const { return _named.at(name); }
    size_t Count() const { return _count; }

private:
    std::string _text;
    // Serves both as the index of the next answer and as the number of answers to expect.
    size_t _count = 0;
    std::map<std::string, size_t> _named;
};

}  // namespace

class EconomyBinary : public hog::testing::HogRun {
protected:
    // Writes the starting save straight to disk, so it has to run before the program is started.
    void StorePlayer(int energy) {
        std::ifstream packageFile(std::string(HOG_SOURCE_DIR) + "/assets/resources/Packages/Part1Package.asset.json");
        const json package = json::parse(packageFile, nullptr, false);
        ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
        std::filesystem::create_directories(folder / "data");
        {
            // The inner block destroys this store before the settings are replaced below and
            // before the program starts.
            stage::PreferenceStore store((folder / "data" / hog::GamePreferences::FILE_NAME).string());
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::ChapterProgress(package["_prefName"].get<std::string>(), 0), 2));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Global("energy_pref"), energy));
            // Enough for the 500 coins the energy costs, leaving 1500 for the coin pack to add to.
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Global("coins_pref"), 2000));
            EXPECT_TRUE(store.SetInt(hog::PrefKeys::Global("REFILL_TUTORIAL_SHOWS"), 1));
        }
        stage::Settings::LoadText("{}", "no settings");
    }
};

// The three purchases share one run and build on each other's balances, so changing their order or
// the starting amounts changes the expected numbers.
TEST_F(EconomyBinary, TheMarketSellsEnergyForCoinsAndForAnAdvertisementAndCoinsThroughTheStore) {
    StorePlayer(30);
    Script s;
    s.Add({{"cmd", "until"}, {"path", ACCEPT}, {"active", true}, {"timeout", 5}})
        .Tap(ACCEPT)
        .Add({{"cmd", "until"}, {"scene", "PackagesScene"}, {"timeout", 15}})
        .Wait(2)
        // Coins for energy.
        .Tap("PackagesCanvas/LeftCornerButtons/Market")
        .Wait(1)
        .Add({{"cmd", "find"}, {"path", std::string(BODY) + "/EnergyPage"}, {"all", true}}, "energyPage")
        .Tap(std::string(BODY) + "/EnergyPage/Content/WithIncreaseBar/Energy20/Button")
        .Wait(1)
        .Pref("coins_pref", "coinsAfterEnergy")
        .Pref("energy_pref", "energyAfterCoins")
        // An advertisement for energy.
        .Tap("PackagesCanvas/LeftCornerButtons/Market")
        .Wait(1)
        .Tap(std::string(BODY) + "/EnergyPage/Content/WithIncreaseBar/AdEnergy/Button")
        .Add({{"cmd", "until"}, {"path", "AdScreen/Panel/Close"}, {"active", true}, {"timeout", 10}})
        .Pref("energy_pref", "energyBeforeClose")
        .Tap("AdScreen/Panel/Close")
        .Wait(1)
        .Pref("energy_pref", "energyAfterAd")
        // A coin pack through the store's sheet.
        .Tap("PackagesCanvas/LeftCornerButtons/Market")
        .Wait(1)
        .Tap(std::string(BODY) + "/CoinsHeader")
        .Tap(std::string(BODY) + "/CoinsPage/Content/Coins3000/Button")
        .Add({{"cmd", "until"}, {"path", "PurchaseSheet/Panel"}, {"active", true}, {"timeout", 5}})
        .Add({{"cmd", "text"}, {"path", "PurchaseSheet/Panel/Sheet/Question"}}, "question")
        .Tap("PurchaseSheet/Panel/Sheet/Buy")
        .Wait(1)
        .Pref("coins_pref", "coinsAfterPack")
        .Add({{"cmd", "quit"}});
    ASSERT_EQ(Run("--seed 7 --automation -", s.Text()), 0) << Read("log.txt");
    const std::vector<json> a = Answers();
    // Checked before any lookup by name, because one missing answer would shift or overrun the
    // indexes.
    ASSERT_EQ(a.size(), s.Count()) << Read("answers.txt") << Read("log.txt");
    // An answer without "ok" counts as failed, and every failing step is reported with its index.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].value("ok", false), true) << i << ": " << a[i].dump();
    EXPECT_EQ(a[s.At("energyPage")].at("objects").at(0).value("active", false), true);
    // 2000 - 500 = 1500; the default of -1 makes an answer without a value fail.
    EXPECT_EQ(a[s.At("coinsAfterEnergy")].value("value", -1), 1500);
    // 30 + 20 = 50.
    EXPECT_EQ(a[s.At("energyAfterCoins")].value("value", -1), 50);
    // Sampled while the advertisement's close button is showing: the reward has not been paid yet.
    EXPECT_EQ(a[s.At("energyBeforeClose")].value("value", -1), 50);
    // Closing the advertisement pays 10: 50 + 10 = 60.
    EXPECT_EQ(a[s.At("energyAfterAd")].value("value", -1), 60);
    EXPECT_EQ(a[s.At("question")].value("text", ""), "Buy 3,000 coins for $1.99?");
    // 1500 + 3000 = 4500.
    EXPECT_EQ(a[s.At("coinsAfterPack")].value("value", -1), 4500);
    // The store's ledger holds the one paid purchase, completed.
    std::ifstream ledgerFile(folder / "data" / "desktop_store.json");
    // With exceptions off, a missing or malformed ledger parses to a discarded value, which fails
    // the next assertion instead of throwing.
    const json ledger = json::parse(ledgerFile, nullptr, false);
    ASSERT_TRUE(ledger.contains("paid")) << ledger.dump();
    // Energy bought with coins or earned from the advertisement must leave no entry here.
    ASSERT_EQ(ledger["paid"].size(), 1u);
    EXPECT_EQ(ledger["paid"][0].value("completed", false), true);
}
