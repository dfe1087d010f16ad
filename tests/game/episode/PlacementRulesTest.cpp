/*
 * Lays out a tiny chapter as JSON and picture data in a temporary folder, runs
 * PlacementRules::Check over it and searches the reported errors for a phrase. Small string
 * builders make the cups and their groups, and the fixture's Check wraps them in the chapter, word
 * and surface map that the rules read. One layout that keeps every rule is the base, and most
 * broken cases add a single cup to it. Calls within one test share the folder and overwrite the
 * same files, whereas gtest builds a new fixture for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "engine/assets/ContentReport.h"
#include "engine/render/Image.h"
#include "game/episode/PlacementRules.h"
#include "support/TemporaryFolder.h"

namespace hog {
namespace {

// A chapter on a 25.6 x 10.8 drawing whose area fits it to the whole screen height (66.7 px a
// unit at 1280x720): a shelf at y 1, a seat area, two foreground pieces, and a 1 x 1 cup
// picture. Each case puts placements somewhere and names the rule it breaks.
class PlacementRulesTest : public testing::Test {
protected:
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(_folder.Path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the rules read it.
        std::ofstream(path) << text;
    }

    // Placement JSON: a cup at (x, y) with a scale and, when given, a collider size.
    static std::string Cup(const std::string& name, float x, float y, float scale = 1, const std::string& collider = "") {
        // The collider is pasted in as raw JSON and is measured before the cup's scale: [1.75,
        // 1.75] at scale 0.4 gives 0.7 units. Left empty, the size key is omitted altogether.
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
               std::to_string(y) + "], \"scale\": " + std::to_string(scale) +
               R"(}, "components": [{"type": "SpriteRenderer", "sprite": "cup"}, {"type": "BoxCollider2D")" +
               (collider.empty() ? "" : ", \"size\": " + collider) +
               R"(}, {"type": "FindableObject", "_wordInfo": "Words/cup"}]})";
    }

    // With `ownPictures` the drawing and its pieces are whole pictures by resource path beside a
    // downloadable chapter, and the map lies beside the drawing's source under art/downloadable.
    stage::ContentReport Check(const std::string& groups, const std::string& depicts = "[]", bool ownPictures = false) {
        const std::string room = ownPictures ? "Part1/Downloadable/room" : "room";
        if (ownPictures) {
            Write("resources/atlases/full/page.json", R"({"frames": {"cup": {"rect": [0, 0, 100, 100], "pixelsPerUnit": 100}}})");
            const uint8_t grey[4] = {90, 90, 90, 255};
            // Same pixel sizes as the atlas frames in the other branch, so both layouts are
            // expected to give the same measurements, such as 26 px for a cup at scale 0.4.
            for (const auto& [name, w, h] : {std::tuple{"room_0", 2560, 1080}, std::tuple{"room_arm", 100, 200}}) {
                stage::Image image(w, h);
                image.Fill(grey);
                const std::string path = _folder.Path() + "/downloadable/part_1_chapter_4/Part1/Downloadable/" + name + ".png";
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a
                // function that returns a value.
                EXPECT_TRUE(image.SavePng(path));
            }
        } else {
            Write("resources/atlases/full/page.json", R"({"frames": {
                "room_0": {"rect": [0, 0, 2560, 1080], "pixelsPerUnit": 100},
                "cup": {"rect": [0, 0, 100, 100], "pixelsPerUnit": 100},
                "room_arm": {"rect": [0, 0, 100, 200], "pixelsPerUnit": 100}}})");
        }
        Write("resources/Words/cup.asset.json", R"({"type": "WordInfo", "word_en": "Cup"})");
        Write(ownPictures ? "art/downloadable/room.surfaces.json" : "art/backgrounds/room.surfaces.json", R"({"drawing": "room",
            "surfaces": [{"name": "shelf", "line": [-5, 5, 1]}, {"name": "seat", "area": [-5, -3, 5, -2]}],
            "depicts": )" + depicts + "}");
        // ROOM stands for the picture path, filled in below. The area is 25.6 * 0.5625 = 14.4
        // units wide and 10.8 high, so at 720 px high it takes 960 of the 1280 px across. Each arm
        // is 1 x 2 units: the one at x -3 covers x -3.5 to -2.5 and y 0.5 to 2.5.
        const std::string chapter = R"({"name": "Chapter_0",
            "components": [{"type": "SpriteRenderer", "sprite": "ROOM_0"}],
            "children": [
              {"name": "Background_0", "components": [{"type": "SpriteRenderer", "sprite": "ROOM_0"}]},
              {"name": "FindableObjectsArea", "transform": {"scale": [0.5625, 1]},
               "components": [{"type": "SpriteRenderer", "sprite": "ROOM_0"}]},
              {"name": "FindableObjects", "children": [)" + groups + R"(]},
              {"name": "Foreground", "children": [
                {"name": "Arm", "transform": {"position": [-3, 1.5]}, "components": [{"type": "SpriteRenderer", "sprite": "ROOM_arm", "sortingOrder": 5}]},
                {"name": "Arm2", "transform": {"position": [3, 1.5]}, "components": [{"type": "SpriteRenderer", "sprite": "ROOM_arm", "sortingOrder": 5}]}]}]})";
        std::string text = chapter;
        // The search resumes at the start of the text just put in, so the loop ends only because
        // neither value of `room` contains upper-case ROOM.
        for (size_t at = text.find("ROOM"); at != std::string::npos; at = text.find("ROOM", at)) text.replace(at, 4, room);
        Write(ownPictures ? "downloadable/part_1_chapter_4/Chapter_4.template.json"
                          : "resources/Part1/ChapterTemplates/Chapter_0.template.json",
              text);
        stage::ContentReport report;
        PlacementRules::Check(_folder.Path(), {}, report);
        return report;
    }

    static std::string Group(const std::string& name, const std::string& placements) {
        return R"({"name": ")" + name + R"(", "children": [)" + placements + "]}";
    }

    // Three placements a quarter behind the arms and two overlapping pairs: every rule holds.
    static std::string GoodGroups(const std::string& extra = "") {
        // The cups stand at y 1.5 so that their bottoms meet the shelf at y 1. The cup at -3.75
        // spans -4.25 to -3.25 and loses 0.25 of its width to the arm that starts at -3.5; cup_2
        // spans -5 to -4 and overlaps that cup by 0.25. `extra` must begin with a comma, as it
        // continues the JSON list.
        return Group("a", Cup("cup", -3.75, 1.5)) + "," + Group("b", Cup("cup_2", -4.5, 1.5)) + "," +
               Group("c", Cup("cup_3", 3.75, 1.5)) + "," + Group("d", Cup("cup_4", 4.5, 1.5)) + "," +
               Group("f", Cup("cup_6", -2.25, 1.5)) + extra;
    }

    // Matches part of an error's text, so a case passes even if its layout breaks other rules as
    // well.
    static bool Says(const stage::ContentReport& report, const std::string& words) {
        for (const auto& e : report.Errors()) {
            if (e.ToString().find(words) != std::string::npos) return true;
        }
        return false;
    }

private:
    TemporaryFolder _folder;
};

TEST_F(PlacementRulesTest, AWellLaidRoomPasses) {
    // The added cup's bottom is at -2.5, inside the seat area's y range of -3 to -2, so this
    // covers resting on an area as well as on a line.
    const stage::ContentReport report = Check(GoodGroups("," + Group("e", Cup("cup_5", 0, -2.0))));
    for (const auto& e : report.Errors()) ADD_FAILURE() << e.ToString();
}

TEST_F(PlacementRulesTest, ADownloadableChaptersOwnPicturesAndItsMapBesideTheDrawingAreRead) {
    {
        const stage::ContentReport report = Check(GoodGroups(), "[]", true);
        for (const auto& e : report.Errors()) ADD_FAILURE() << e.ToString();
    }
    // Measured from its own pictures: the arm hides a cup, the drawing's fit sizes a small one.
    EXPECT_TRUE(Says(Check(GoodGroups("," + Group("e", Cup("cup_5", -3, 1.5))), "[]", true), "cup_5 is mostly hidden"));
    // 0.4 units at 66.7 px a unit is 26.7 px, which the message gives as 26.
    EXPECT_TRUE(Says(Check(GoodGroups("," + Group("e", Cup("cup_5", 0, 0.8, 0.4))), "[]", true), "cup_5 is 26 px"));
}

TEST_F(PlacementRulesTest, EachBrokenRuleIsNamed) {
    struct Case {
        const char* what;
        std::string groups;
        std::string depicts;
        const char* says;
    };
    // A cup at y 3 has its bottom at 2.5, above the shelf; at y -3.8 it is at -4.3, below the seat
    // area's lower edge of -3. At x -3 the cup lies wholly within the arm's width. The last two
    // cases drop the good layout, since its own hidden and overlapping cups would satisfy the
    // rules under test. 'tea cup' must be caught although the word itself is only "Cup".
    const Case cases[] = {
        {"floating on the wall", GoodGroups("," + Group("e", Cup("cup_5", 0, 3))), "[]", "cup_5 rests on no surface"},
        {"sunk into the seat area's floor", GoodGroups("," + Group("e", Cup("cup_5", 0, -3.8))), "[]",
         "cup_5 rests on no surface"},
        {"painted into the drawing", GoodGroups(), "[\"tea cup\"]", "already shows 'tea cup'"},
        {"too small to tap", GoodGroups("," + Group("e", Cup("cup_5", 0, 0.8, 0.4))), "[]", "cup_5 is 26 px"},
        {"mostly behind a piece", GoodGroups("," + Group("e", Cup("cup_5", -3, 1.5))), "[]", "cup_5 is mostly hidden"},
        {"nothing hidden, nothing overlapping", Group("a", Cup("cup", 0, 1.5)), "[]", "0 placements are partly hidden"},
        {"nothing overlapping", Group("a", Cup("cup", 0, 1.5)), "[]", "0 pairs of placements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass rewrites the chapter and starts an empty report, so errors from one case
        // cannot satisfy the next.
        EXPECT_TRUE(Says(Check(c.groups, c.depicts), c.says));
    }
    // A small picture with its collider padded to 0.7 units (47 px) is fine.
    EXPECT_FALSE(Says(Check(GoodGroups("," + Group("e", Cup("cup_5", 0, 0.8, 0.4, "[1.75, 1.75]")))), "px on its"));
}

}  // namespace
}  // namespace hog
