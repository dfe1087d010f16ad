/*
 * Checks how an episode's objects are drawn from a scene: hardest first, by region, one to a
 * group, and away from names that earlier draws stored. A test builds a scene of named placements,
 * writes the episode's needs as JSON members and then either asks the regions for the set directly
 * or goes through the chapter, which also decides the panel order and what is shown. The
 * preference store carries the history from one draw to the next, so tests about the history seed
 * it before a draw or read it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EpisodeFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/episode/ClueComponent.h"
#include "game/episode/GameModel.h"
#include "game/flow/GamePreferences.h"

namespace hog {
namespace {

using testing::EpisodeFixture;

int RegionOf(stage::Object* o) { return int(o->GetComponent<FindableObject>()->GetRegion()); }
int DifficultyOf(stage::Object* o) { return o->GetComponent<FindableObject>()->GetDifficulty(); }

class RegionsTest : public EpisodeFixture {};

TEST_F(RegionsTest, DrawsHardestFirstOnePlacementPerRegionInRotation) {
    // Several seeds: the rule must hold whatever the shuffle.
    for (uint32_t seed : {1u, 7u, 99u}) {
        stage::FrameLoop::ResetForTests();
        stage::Random::Seed(seed);
        Scene s = MakeScene();
        // 6 regions × 3 difficulties × 2 gives 36 placements, each in a group of its own. No
        // region runs short of a difficulty and no group is met twice, so only the order of
        // difficulty and the rotation decide the picks.
        for (int r = 0; r < 6; ++r) {
            for (int d = 1; d <= 3; ++d) {
                for (int n = 0; n < 2; ++n) {
                    const std::string name = "p_" + std::to_string(r) + "_" + std::to_string(d) + "_" + std::to_string(n);
                    Placement(Group(s, "g_" + name), name, d, r);
                }
            }
        }
        auto info = Info("\"difficulty_3_wordsCount\": 2, \"difficulty_2_wordsCount\": 3, \"difficulty_1_wordsCount\": 3");
        const auto set = s.regions->GenerateCurrentEpisodeWordsSet(*info, 0);
        ASSERT_EQ(set.findable.size(), 8u) << "seed " << seed;
        const int expectedDifficulty[] = {3, 3, 2, 2, 2, 1, 1, 1};
        std::set<int> firstSix;
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(DifficultyOf(set.findable[i]), expectedDifficulty[i]) << "seed " << seed << " pick " << i;
            // Picks 0 to 5 are the two of difficulty 3, the three of difficulty 2 and the first of
            // difficulty 1. Six distinct regions among them show that the rotation carries on when
            // the difficulty changes instead of starting over.
            if (i < 6) firstSix.insert(RegionOf(set.findable[i]));
        }
        // Six picks in a row visit six different regions: one placement per region visit.
        EXPECT_EQ(firstSix.size(), 6u) << "seed " << seed;
        // The seventh pick comes back to the region of the first.
        EXPECT_EQ(RegionOf(set.findable[6]), RegionOf(set.findable[0])) << "seed " << seed;
    }
}

TEST_F(RegionsTest, HistoryIsAvoidedAndHalvedToItsNewerHalfWhenTheDrawRunsOut) {
    Scene s = MakeScene();
    Placement(Group(s, "g1"), "p", 1, 0);
    // "p" was used first, long ago; six other names since.
    Store().SetString(PrefKeys::UsedWords(3, 1), R"(["p","a","b","c","d","e","f"])");
    auto info = Info("\"difficulty_1_wordsCount\": 1");
    // The 3 must match the first number of UsedWords(3, 1) and History(3, 1), or the draw would
    // run on another history. The second number there is the difficulty.
    const auto set = s.regions->GenerateCurrentEpisodeWordsSet(*info, 3);
    ASSERT_EQ(set.findable.size(), 1u);
    EXPECT_EQ(set.findable[0]->GetName(), "p");
    // Attempt 1 finds only "p", which the history blocks. 7 / 2 rounds down to 3, so "p", "a", "b"
    // and "c" are dropped, and attempt 2 may take "p".
    EXPECT_EQ(s.regions->GetLastAttempts(), 2);
    // Of seven names the newer three stayed, and the new pick follows them.
    EXPECT_EQ(History(3, 1), (std::vector<std::string>{"d", "e", "f", "p"}));
}

TEST_F(RegionsTest, EveryDrawnPlacementIsAddedToTheHistoryOfItsDifficulty) {
    Scene s = MakeScene();
    for (int d = 1; d <= 3; ++d) {
        for (int r = 0; r < 6; ++r) Placement(Group(s, "g" + std::to_string(d) + std::to_string(r)), "p" + std::to_string(d) + std::to_string(r), d, r);
    }
    // With six placements per difficulty, two draws need 2, 4 and 6 of them for difficulties 3, 2
    // and 1. The scene is just large enough for the second draw to avoid the first without
    // shortening the history; a larger need would break the check below.
    auto info = Info("\"difficulty_3_wordsCount\": 1, \"difficulty_2_wordsCount\": 2, \"difficulty_1_wordsCount\": 3");
    const auto first = s.regions->GenerateCurrentEpisodeWordsSet(*info, 2);
    EXPECT_EQ(History(2, 3).size(), 1u);
    EXPECT_EQ(History(2, 2).size(), 2u);
    EXPECT_EQ(History(2, 1).size(), 3u);
    // The next episode of the chapter uses none of them.
    const auto second = s.regions->GenerateCurrentEpisodeWordsSet(*info, 2);
    for (stage::Object* o : second.findable) {
        EXPECT_EQ(std::count(first.findable.begin(), first.findable.end(), o), 0) << o->GetName();
    }
}

TEST_F(RegionsTest, MustShowPlacementIsUsedDespiteTheHistoryAndNotRecorded) {
    Scene s = MakeScene();
    Placement(Group(s, "gm"), "m", 1, 2);
    for (int r = 0; r < 6; ++r) Placement(Group(s, "g" + std::to_string(r)), "p" + std::to_string(r), 1, r);
    Store().SetString(PrefKeys::UsedWords(0, 1), R"(["m"])");
    auto info = Info("\"difficulty_1_wordsCount\": 3, \"PlacementsThatNeedToBeShown\": [\"m\"]");
    const auto set = s.regions->GenerateCurrentEpisodeWordsSet(*info, 0);
    ASSERT_EQ(set.findable.size(), 3u);  // the must-show counts towards the need
    EXPECT_EQ(set.findable[0]->GetName(), "m");
    EXPECT_EQ(set.mustShow, std::vector<std::string>{"m"});
    const auto history = History(0, 1);
    // Still the one entry stored above: a must-show pick adds nothing. The history is 3 long
    // because the two drawn picks joined it.
    EXPECT_EQ(std::count(history.begin(), history.end(), "m"), 1);
    EXPECT_EQ(history.size(), 3u);

    // In panel order the must-show placement comes after the drawn ones.
    const auto objects = s.chapter->SetUpEpisode(0, 1, info);
    // The direct draw above put "m" first in its set, while the chapter's list ends with it, so
    // the index of a pick in the set is not its place in the panel.
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(objects.back()->GetName(), "m");
}

TEST_F(RegionsTest, NoTwoPicksAndNoDecorationShareAGroup) {
    Scene s = MakeScene();
    // Each group holds one placement of each difficulty, in three neighbouring regions: group 7
    // has (7 + 0) % 6 = 1, then 2 and 3. A draw by region and difficulty alone could therefore
    // take two from one group.
    for (int g = 0; g < 8; ++g) {
        stage::Object* group = Group(s, "g" + std::to_string(g));
        for (int n = 0; n < 3; ++n) {
            Placement(group, "p" + std::to_string(g) + "_" + std::to_string(n), 1 + n % 3, (g + n) % 6);
        }
    }
    auto info = Info("\"difficulty_3_wordsCount\": 2, \"difficulty_2_wordsCount\": 2, \"difficulty_1_wordsCount\": 2, "
                     "\"PercentOfNonFindableObjects\": 100");
    const auto set = s.regions->GenerateCurrentEpisodeWordsSet(*info, 0);
    std::set<std::string> groups;
    // insert().second is false for a group already seen. The set is not cleared before the
    // decoration loop, so a decoration in the group of a pick is caught as well. Six picks and two
    // decorations fill the eight groups.
    for (stage::Object* o : set.findable) EXPECT_TRUE(groups.insert(o->GetParent()->GetName()).second) << o->GetName();
    for (stage::Object* o : set.decoration) {
        EXPECT_TRUE(groups.insert(o->GetParent()->GetName()).second) << "decoration " << o->GetName();
    }
    EXPECT_EQ(groups.size(), 8u);  // every group is used once, by a pick or by decoration
}

TEST_F(RegionsTest, DecorationKeepsItsShareOfTheEntriesAndTheRestIsHidden) {
    Scene s = MakeScene();
    std::vector<stage::Object*> all;
    for (int g = 0; g < 9; ++g) all.push_back(Placement(Group(s, "g" + std::to_string(g)), "d" + std::to_string(g), 1, g % 6));
    auto info = Info("\"PercentOfNonFindableObjects\": 50");
    // The info names no word counts, so nothing is drawn and all nine placements are left as
    // candidates for decoration.
    const auto objects = s.chapter->SetUpEpisode(0, 0, info);
    EXPECT_TRUE(objects.empty());
    const auto& decoration = s.regions->GetNonFindableObjectsPlacements();
    EXPECT_EQ(decoration.size(), 4u);  // 9 × 50 / 100, rounded down
    int shown = 0;
    for (stage::Object* o : all) {
        if (!o->IsActiveSelf()) continue;
        ++shown;
        EXPECT_FALSE(o->GetComponent<stage::Collider2D>()->IsEnabled()) << "decoration cannot be tapped";
    }
    EXPECT_EQ(shown, 4);
}

TEST_F(RegionsTest, ExhaustedDrawEndsWithTheShorterSetInsteadOfRetryingForever) {
    // Three level-1 placements in the scene, none of level 2.
    struct Case {
        const char* members;
        const char* history;  // stored for the level that runs short
        int level;
        int attempts;
        size_t drawn;
    };
    const Case cases[] = {
        // Nothing stored: halving cannot help, the three are played at once.
        {"\"difficulty_1_wordsCount\": 5", "", 1, 1, 3},
        // Nothing is drawn, so halving empties the history: four names, then 2, 1, 0.
        {"\"difficulty_2_wordsCount\": 2", R"(["x","y","z","w"])", 2, 4, 0},
        // Every attempt stores its own picks again, so the history never empties: the bound ends it.
        {"\"difficulty_1_wordsCount\": 5", R"(["p0"])", 1, Regions::MAX_DRAW_ATTEMPTS, 2},
    };
    for (const Case& c : cases) {
        stage::FrameLoop::ResetForTests();
        // The picks of the last case are in the store under the same numbers and would change this
        // case's attempts.
        Store().DeleteAll();
        Scene s = MakeScene();
        for (int i = 0; i < 3; ++i) Placement(Group(s, "g" + std::to_string(i)), "p" + std::to_string(i), 1, i);
        if (*c.history) Store().SetString(PrefKeys::UsedWords(0, c.level), c.history);
        auto info = Info(c.members);
        stage::LogCapture log;
        const auto set = s.regions->GenerateCurrentEpisodeWordsSet(*info, 0);
        EXPECT_EQ(s.regions->GetLastAttempts(), c.attempts) << c.history;
        EXPECT_EQ(set.findable.size(), c.drawn) << c.history;
        EXPECT_TRUE(log.Contains("REGIONS", "exhausted")) << c.history;
    }
}

TEST_F(RegionsTest, RecordedClueIsLeftOutAndItsDifficultyKeepsItsNeed) {
    for (bool recorded : {false, true}) {
        stage::FrameLoop::ResetForTests();
        Store().DeleteAll();
        Scene s = MakeScene();
        for (int r = 0; r < 6; ++r) Placement(Group(s, "g" + std::to_string(r)), "p" + std::to_string(r), 2, r);
        stage::Object* clue = Placement(s.root, "Old Key", 2, 0, {}, {}, true);
        s.regions->Configure(s.findables, {clue}, {});
        if (recorded) Store().SetString(PrefKeys::ClueFound("Old Key", 4), "");
        auto info = Info("\"difficulty_2_wordsCount\": 3, \"ClueId\": \"Old Key\"");
        const auto set = s.regions->GenerateCurrentEpisodeWordsSet(*info, 4);
        ASSERT_EQ(set.findable.size(), 3u);
        const bool hasClue = std::find(set.findable.begin(), set.findable.end(), clue) != set.findable.end();
        EXPECT_EQ(hasClue, !recorded);
        // Of the three needed, an unrecorded clue takes one place and is not written to the
        // history, which leaves 2 names. Once recorded it is passed over, and three ordinary
        // placements are drawn and stored.
        EXPECT_EQ(History(4, 2).size(), recorded ? 3u : 2u);
    }
}

TEST_F(RegionsTest, OnlyTheFirstFourObjectsOfThePanelOrderCanBeTapped) {
    Scene s = MakeScene();
    for (int r = 0; r < 6; ++r) Placement(Group(s, "g" + std::to_string(r)), "p" + std::to_string(r), 1, r);
    auto info = Info("\"difficulty_1_wordsCount\": 6");
    const auto objects = s.chapter->SetUpEpisode(0, 0, info);
    ASSERT_EQ(objects.size(), 6u);
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_TRUE(objects[i]->IsActiveSelf());
        // All six are visible, but only indices 0 to 3 react to a tap; the model below still holds
        // the words of all six.
        EXPECT_EQ(objects[i]->GetComponent<stage::Collider2D>()->IsEnabled(), i < 4) << i;
    }
    ASSERT_TRUE(s.chapter->GetGameModel());
    EXPECT_EQ(s.chapter->GetGameModel()->GetEpisodeWords().size(), 6u);
    EXPECT_EQ(s.chapter->GetGameModel()->GetEpisodeWords()[0], objects[0]->GetComponent<FindableObject>()->GetWord());
}

TEST_F(RegionsTest, PlacementsOffScreenOrUnderTheInterfaceAreNotUsed) {
    MakeCamera();
    Scene s = MakeScene();
    Placement(Group(s, "g0"), "inside", 1, 0, {0, 0, 0});
    Placement(Group(s, "g1"), "offscreen", 1, 1, {20, 0, 0});
    Placement(Group(s, "g2"), "edge", 1, 2, {0, 4.9f, 0});  // its top passes the screen's top
    stage::Object* covered = Placement(Group(s, "g3"), "covered", 1, 3, {3, -2, 0});
    // A 100 × 100 interface element over the covered placement, one unit per canvas unit.
    stage::Object* button = stage::Object::Create("Button");
    button->GetTransform().SetPosition(covered->GetTransform().GetPosition() + stage::Vec3(0.3f, 0, 0));
    stage::RectTransform::Ensure(button)->SetSizeDelta({1, 1});
    s.regions->SetInterfaceObjects({{button}, nullptr});
    // Four are asked for and four are placed, but three are ruled out by position. The draw ends
    // short with one rather than falling back on them.
    auto info = Info("\"difficulty_1_wordsCount\": 4");
    const auto set = s.regions->GenerateCurrentEpisodeWordsSet(*info, 0);
    ASSERT_EQ(set.findable.size(), 1u);
    EXPECT_EQ(set.findable[0]->GetName(), "inside");
}

}  // namespace
}  // namespace hog
