// The chapter gift on the real packages screen: it flies in, opens on a tap, gives its bundle
// once with each kind counted up, and hides itself.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/economy/ChapterGetRewardBox.h"
#include "game/economy/CurrenciesController.h"
#include "game/economy/RewardGrants.h"
#include "tests/game/packages/PackagesSceneFixture.h"

namespace hog {
namespace {

constexpr const char* BOX = "PackagesCanvas/ChapterGetRewardBox";

class ChapterGiftTest : public testing::PackagesSceneFixture {
protected:
    static CurrenciesController& Wallet() { return *CurrenciesController::Instance; }
    static bool Shown(const std::string& path) {
        const stage::Object* o = Find(path);
        return o && o->IsActiveInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        const stage::Object* o = Find(path);
        const stage::Text* t = o ? o->GetComponent<stage::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    // The scene flow's replay of a queued chapter gift, as after a chapter's last episode.
    static void ShowGift() {
        LevelLoaderManager::Instance->AddAction(PlayersActions::NEED_TO_GIVE_A_CHAPTER_GIFT);
        LevelLoaderManager::Instance->SetStatesToChapeters(false);
        stage::FrameLoop::Step(FRAME);
    }
    int StoredIntGlobal(const std::string& name) { return Store().GetInt(Global(name), -12345); }
};

TEST_F(ChapterGiftTest, TheGiftOpensOnATapAndGivesItsBundleOnce) {
    // The second of the three authored bundles: 2 magnifier hints and 20 energy.
    Store().SetInt(Global("REWARD_INDEX_PREF"), 1);
    ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
    ProgressManager::SetReachedChapterNumber(1, part1Package.get());
    ASSERT_TRUE(BootToPackages());
    const int coins = Wallet().GetCoinsCount();
    const int lupe = Wallet().GetLupeHintCount();
    const int energy = Wallet().GetEnergyCount();
    ShowGift();
    ASSERT_TRUE(Shown(BOX));
    EXPECT_EQ(StoredIntGlobal("REWARD_INDEX_PREF"), 2);
    EXPECT_TRUE(Shown(std::string(BOX) + "/GiftIcon"));
    EXPECT_FALSE(Shown(std::string(BOX) + "/OpenGift"));
    Screenshot("reward_box_flying_in");
    Advance(1.0f);
    ASSERT_TRUE(Shown(std::string(BOX) + "/OpenGift"));
    EXPECT_TRUE(Shown(std::string(BOX) + "/Shine"));
    EXPECT_FALSE(Shown(std::string(BOX) + "/GiftIcon"));
    Screenshot("reward_box_ready");
    // Two taps: the first opens the box, the second finds the button disabled.
    Tap(std::string(BOX) + "/OpenGift");
    if (Shown(std::string(BOX) + "/OpenGift")) Tap(std::string(BOX) + "/OpenGift");
    Advance(0.5f);
    EXPECT_EQ(Wallet().GetLupeHintCount(), lupe + 2);
    EXPECT_EQ(Wallet().GetEnergyCount(), energy + 20);
    EXPECT_EQ(Wallet().GetCoinsCount(), coins);
    EXPECT_TRUE(Shown(std::string(BOX) + "/RewardGift/Magnifier"));
    EXPECT_EQ(TextAt(std::string(BOX) + "/RewardGift/Magnifier/Amount"), "+2");
    Screenshot("reward_box_opening");
    Advance(1.2f);
    EXPECT_TRUE(Shown(std::string(BOX) + "/RewardTabs/MagnifierTab"));
    EXPECT_EQ(TextAt(std::string(BOX) + "/RewardTabs/MagnifierTab/Amount"), "+2");
    EXPECT_FALSE(Shown(std::string(BOX) + "/RewardTabs/CoinsTab"));
    Advance(1.2f);
    EXPECT_TRUE(Shown(std::string(BOX) + "/RewardTabs/EnergyTab"));
    Screenshot("reward_box_tabs");
    Advance(2.0f);
    EXPECT_FALSE(Shown(BOX));
    EXPECT_EQ(Wallet().GetLupeHintCount(), lupe + 2);
    EXPECT_TRUE(RewardGrants::WasGranted(RewardGrants::ChapterGiftId(part1Package->GetPrefPrefix(), LevelLoaderManager::Instance->GetChapterNumber())));

    // The same chapter's gift shown again (a replay) gives nothing and does not stay up.
    stage::LogCapture quiet;
    ShowGift();
    EXPECT_FALSE(Shown(BOX));
    EXPECT_EQ(Wallet().GetLupeHintCount(), lupe + 2);
    EXPECT_EQ(StoredIntGlobal("REWARD_INDEX_PREF"), 2);
}

}  // namespace
}  // namespace hog
