// The content check's meta rules over a copy of the shipped location templates: all seven pass,
// and each way the chain of locations can break (a location missing, an unlock leading
// elsewhere or absent, one in the last location, a task count off the registry) is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentReport.h"
#include "game/meta/MetaLocationRules.h"
#include "support/SourceDir.h"
#include "support/TemporaryFolder.h"

namespace hog::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives a path relative to a root, so SetUp joins the same string to the source assets and to the
// temporary copy. Location 1 lies among the built-in resources; index 4 gives
// downloadable/meta_game_4/4.template.json.
std::string TemplatePath(int index) {
    return index == 1 ? "resources/EpisodePrefabs/MetaGame/1.template.json"
                      : "downloadable/meta_game_" + std::to_string(index) + "/" + std::to_string(index) + ".template.json";
}

// Each test works on its own copy of the seven templates in a temporary folder, so a case can
// delete or rewrite files without touching the source tree.
class MetaLocationRulesTest : public ::testing::Test {
public:
    // Public: the cases below break the copy through these.
    void SetUp() override {
        for (int index = 1; index <= 7; ++index) {
            const fs::path to = fs::path(folder.Path()) / TemplatePath(index);
            fs::create_directories(to.parent_path());
            // copy_file neither creates the parent folder nor overwrites: it throws when the
            // target exists. A second SetUp in one test therefore needs the old copy removed
            // first.
            fs::copy_file(fs::path(stage::testing::SourceDir()) / "assets" / TemplatePath(index), to);
        }
    }

    json Read(int index) const {
        std::ifstream in(fs::path(folder.Path()) / TemplatePath(index));
        return json::parse(in);
    }
    void Write(int index, const json& root) const {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the rules read it.
        std::ofstream(fs::path(folder.Path()) / TemplatePath(index)) << root.dump();
    }
    // Calls `change` on every component of the template until it answers true.
    void ChangeComponent(int index, const std::function<bool(json&)>& change) const {
        json root = Read(index);
        bool done = false;
        const std::function<void(json&)> walk = [&](json& o) {
            // A node's own components come before its children, so the first match in depth-first
            // order is the one changed. On a node without the key, operator[] adds a null entry,
            // which this loop passes over.
            for (json& c : o["components"]) {
                if (!done && change(c)) done = true;
            }
            if (o.contains("children")) {
                for (json& child : o["children"]) walk(child);
            }
        };
        walk(root);
        // A failed assertion returns from this method only: the file stays unwritten, and the
        // calling case carries on with an unbroken template.
        ASSERT_TRUE(done);
        Write(index, root);
    }

    // Runs the rules over the copy and joins their errors one to a line; an empty string means
    // that none was reported. The count of locations checked goes out only when the caller passes
    // a pointer.
    std::string Errors(int* checked = nullptr) const {
        stage::ContentReport report;
        const int n = MetaLocationRules::Check(folder.Path(), report);
        if (checked) *checked = n;
        std::string out;
        for (const auto& e : report.Errors()) out += e.ToString() + "\n";
        return out;
    }

    TemporaryFolder folder;
};

TEST_F(MetaLocationRulesTest, TheShippedSevenLocationsPass) {
    int checked = 0;
    EXPECT_EQ(Errors(&checked), "");
    // Without this count, a check that found no templates and reported nothing would pass as well.
    EXPECT_EQ(checked, 7);
}

TEST_F(MetaLocationRulesTest, EachBreakOfTheChainIsNamed) {
    struct Case {
        const char* what;
        std::function<void(MetaLocationRulesTest&)> breakIt;
        const char* named;
    };
    const auto retarget = [](int index, const char* to) {
        // Index and target are captured by value because the returned function runs later, from
        // the case table, when retarget's parameters are gone.
        return [index, to](MetaLocationRulesTest& t) {
            t.ChangeComponent(index, [to](json& c) {
                if (c.value("type", "") != "UnlockNewLocationTaskCompletion") return false;
                c["_locationType"] = to;
                return true;
            });
        };
    };
    const Case cases[] = {
        {"the laboratory is not packed",
         [](MetaLocationRulesTest& t) { fs::remove_all(fs::path(t.folder.Path()) / "downloadable/meta_game_5"); },
         "meta location 5 is missing"},
        {"the kitchen opens the balcony", retarget(4, "BALCONY"), "location 4's unlock task must open location 5"},
        {"the reception has no way on",
         [](MetaLocationRulesTest& t) {
             t.ChangeComponent(2, [](json& c) {
                 if (c.value("type", "") != "UnlockNewLocationTaskCompletion") return false;
                 // The whole component is replaced, not just its type, so no unlock field is left
                 // behind. The location's unlock tasks fall from 1 to 0.
                 c = {{"type", "AddOrRepairItemCompletion"}, {"_needToAppear", json::array()}, {"_needToGone", json::array()}};
                 return true;
             });
         },
         "location 2 has 0 unlock tasks; it needs 1"},
        {"the balcony opens something",
         [](MetaLocationRulesTest& t) {
             t.ChangeComponent(7, [](json& c) {
                 if (c.value("type", "") != "AddOrRepairItemCompletion") return false;
                 // The reverse swap: the first repair completion becomes an unlock, taking the
                 // last location from 0 unlock tasks to 1.
                 c = {{"type", "UnlockNewLocationTaskCompletion"}, {"_locationType", "OUTDOOR"}};
                 return true;
             });
         },
         "location 7 has 1 unlock tasks; it needs 0"},
        {"the restroom lost a task",
         [](MetaLocationRulesTest& t) {
             json root = t.Read(6);
             json& children = root["children"];
             for (auto it = children.begin(); it != children.end(); ++it) {
                 // Looks for the type name in the serialized components of the root's direct
                 // children. The first hit is erased, leaving 15 tasks of 16; the loop must stop
                 // there because erasing invalidates the iterator.
                 if ((*it)["components"].dump().find("MetaGameTask") != std::string::npos) {
                     children.erase(it);
                     break;
                 }
             }
             t.Write(6, root);
         },
         "location 6 has 15 tasks; the location registry counts 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The shipped templates afresh, then one break.
        fs::remove_all(fs::path(folder.Path()) / "downloadable");
        // Both roots go before SetUp copies again. Otherwise copy_file would throw on the files
        // left by the previous case, and breaks would add up.
        fs::remove_all(fs::path(folder.Path()) / "resources");
        SetUp();
        c.breakIt(*this);
        const std::string errors = Errors();
        // A substring search, since one break may bring further errors with it; the full list is
        // printed on failure.
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace hog::testing
