/*
 * Runs the content check over whole folders of fixture files and looks at its result: the file
 * count, the errors and the warnings. One folder must pass with nothing reported, one must give a
 * known set of errors, and one does not exist. The folder is passed to each run, so the broken one
 * can be checked although the fixture points the resource layer at the good one.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace stage;
using namespace stage::testing;

class ContentCheckTest : public ContentFixture {};

TEST_F(ContentCheckTest, TheGoodFixtureIsClean) {
    const ContentCheck::Result result = ContentCheck::Run(ContentData() / "good");
    // Each message is raised as its own failure, so a failing run shows what was reported and not
    // just that something was. Warnings fail the test too.
    for (const ContentError& e : result.report.Errors()) ADD_FAILURE() << e.ToString();
    for (const ContentError& e : result.report.Warnings()) ADD_FAILURE() << e.ToString();
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.filesChecked, 7) << "two scenes, two templates, three data assets";
}

TEST_F(ContentCheckTest, TheBrokenFixtureReportsEveryFileWithItsPointer) {
    LogCapture quiet;
    const ContentCheck::Result result = ContentCheck::Run(ContentData() / "broken");
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.filesChecked, 4);
    const std::string broken = (ContentData() / "broken").string();
    struct Expected {
        std::string file;
        const char* pointer;
        const char* reason;
    };
    // Malformed text has no tree to point into, so its pointer is empty. The two templates include
    // each other, and the cycle is reported once for each of them.
    const Expected expected[] = {
        {broken + "/scenes/Malformed.scene.json", "", "malformed JSON"},
        {broken + "/resources/Bad/Unknown.template.json", "/children/1/components/0/type",
         "unknown component type 'NoSuchComponent'"},
        {broken + "/resources/Cycle/A.template.json", "/children/0/template", "forms a cycle"},
        {broken + "/resources/Cycle/B.template.json", "/children/0/template", "forms a cycle"},
    };
    for (const Expected& e : expected) {
        // Searches the whole list, so the order of the errors does not matter. File and pointer
        // must match exactly, the reason only in part.
        bool found = false;
        for (const ContentError& got : result.report.Errors()) {
            found = found || (got.file == e.file && got.pointer == e.pointer &&
                              got.reason.find(e.reason) != std::string::npos);
        }
        EXPECT_TRUE(found) << e.file << " " << e.pointer << " " << e.reason;
    }
    // The expected rows name four different files, so with each one found this count rules out
    // extra errors.
    EXPECT_EQ(result.report.Errors().size(), 4u);
}

TEST_F(ContentCheckTest, AMissingFolderIsAnError) {
    // Zero files alone must not count as success, or a mistyped path would pass.
    const ContentCheck::Result result = ContentCheck::Run(ContentData() / "no such folder");
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.filesChecked, 0);
}
