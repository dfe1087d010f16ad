/*
 * Checks the meta location templates of an assets folder and writes each breach to the content
 * report. Check finds the files, CheckTemplate parses one and tests its root, and Walk goes once
 * through the object tree, counting tasks and gathering unlock targets. Only after the walk are
 * these totals compared with the location registry. A breach does not stop the run, but a template
 * that cannot be parsed skips its remaining checks.
 */
#include "game/meta/MetaLocationRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentReport.h"
#include "game/meta/MetaGameLocation.h"

namespace hog {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An effect is recognised only by its type name in this set; a task whose effect type is not
// listed is reported as having none.
const std::set<std::string> EFFECTS = {"AddOrRepairItemCompletion", "CleaningTaskCompletion", "OutDoorCleaning",
                                       "GardeningTaskCompletion", "OutdoorRepair", "SelectionTaskCompletion",
                                       "UnlockNewLocationTaskCompletion"};

// Entries without a string type are passed over. Repeated types are kept, so two effects of the
// same type count as two.
std::vector<std::string> Types(const json& o) {
    std::vector<std::string> out;
    if (!o.contains("components") || !o["components"].is_array()) return out;
    for (const json& c : o["components"]) {
        if (c.is_object() && c.contains("type") && c["type"].is_string()) out.push_back(c["type"].get<std::string>());
    }
    return out;
}

// The location types by their index - 1, as the templates name them.
const char* const TYPE_NAMES[] = {"OUTDOOR", "RECEPTION", "OFFICE", "KITCHEN", "LABORATORY", "RESTROOM", "BALCONY"};

// The index of the location an unlock effect opens (a name or the enum's number), 0 when unknown.
int UnlockTarget(const json& component) {
    // A missing field becomes null, which matches neither a name nor a number and so gives 0.
    const json target = component.value("_locationType", json());
    for (int i = 0; i < 7; ++i) {
        // The stored number counts from 0 and the result from 1: "KITCHEN" and 3 both give
        // location 4.
        if ((target.is_string() && target.get<std::string>() == TYPE_NAMES[i]) ||
            (target.is_number_integer() && target.get<int>() == i)) {
            return i + 1;
        }
    }
    return 0;
}

// The running totals of one template. The report is held by reference, so the findings of every
// nested visit reach the caller's report directly.
struct Walk {
    std::string where;
    stage::ContentReport& report;
    int tasks = 0;
    // Where each unlock effect leads (location indexes).
    std::vector<int> unlocks;

    // The pointer names the object's place in the JSON tree for the report: the second child of
    // the root's first child is "/children/0/children/1".
    void Visit(const json& o, const std::string& pointer) {
        if (!o.is_object()) return;
        const std::vector<std::string> types = Types(o);
        int effects = 0;
        bool task = false;
        for (const std::string& t : types) {
            if (t == "MetaGameTask") task = true;
            if (EFFECTS.count(t)) ++effects;
        }
        if (task) {
            ++tasks;
            // Effects are counted on every object but judged only on tasks; none is as much an
            // error as two.
            if (effects != 1) {
                report.Error(where, pointer + "/components",
                             "a meta task needs exactly one completion effect, found " + std::to_string(effects));
            }
        }
        for (const json& c : o.value("components", json::array())) {
            // An unknown target is stored as 0. It still counts as an unlock, but fails the later
            // comparison with the next location's index.
            if (c.is_object() && c.value("type", "") == "UnlockNewLocationTaskCompletion") unlocks.push_back(UnlockTarget(c));
            if (c.is_object() && c.value("type", "") == "Cluster") {
                // A missing task list, or one that is not an array, counts as empty.
                const size_t n = c.contains("_tasksForCurrCluster") && c["_tasksForCurrCluster"].is_array()
                                     ? c["_tasksForCurrCluster"].size()
                                     : 0;
                if (n == 0) report.Error(where, pointer + "/components", "a cluster without tasks");
            }
        }
        if (o.contains("children") && o["children"].is_array()) {
            for (size_t i = 0; i < o["children"].size(); ++i) Visit(o["children"][i], pointer + "/children/" + std::to_string(i));
        }
    }
};

void CheckTemplate(const fs::path& file, const fs::path& assetsFolder, int index, stage::ContentReport& report) {
    const std::string where = fs::relative(file, assetsFolder).generic_string();
    std::ifstream in(file);
    // With exceptions turned off, text that cannot be parsed gives a discarded value, which the
    // object test below catches together with roots of another kind.
    const json root = json::parse(in, nullptr, false);
    if (!root.is_object()) {
        report.Error(where, "/", "the meta location template cannot be read");
        return;
    }
    const std::vector<std::string> types = Types(root);
    for (const char* needed : {"MetaTasksController", "BackgroundScaler"}) {
        if (std::find(types.begin(), types.end(), needed) == types.end()) {
            report.Error(where, "/components", std::string("the location's root needs a ") + needed);
        }
    }
    Walk walk{where, report, 0, {}};
    walk.Visit(root, "");
    const int expected = MetaGameLocation::GetLocationByIndex(index).GetTotalTasksCount();
    if (walk.tasks != expected) {
        report.Error(where, "/", "location " + std::to_string(index) + " has " + std::to_string(walk.tasks) +
                                     " tasks; the location registry counts " + std::to_string(expected));
    }
    // The way on: every location but the last has one task that opens the next, or the
    // locations behind it can never be reached; the last one has none to open.
    const bool last = MetaGameLocation::GetLocationByIndex(index).IsLast();
    const int wanted = last ? 0 : 1;
    // The count is tested first, so the first unlock is read only when there is exactly one.
    if (int(walk.unlocks.size()) != wanted) {
        report.Error(where, "/", "location " + std::to_string(index) + " has " + std::to_string(walk.unlocks.size()) +
                                     " unlock tasks; it needs " + std::to_string(wanted));
    } else if (!last && walk.unlocks[0] != index + 1) {
        // The type names count from 0, so this location's index picks the next one's name:
        // location 2 must open 3, and entry 2 is "OFFICE".
        report.Error(where, "/", "location " + std::to_string(index) + "'s unlock task must open location " +
                                     std::to_string(index + 1) + " (" + TYPE_NAMES[index] + ")");
    }
}

}  // namespace

int MetaLocationRules::Check(const fs::path& assetsFolder, stage::ContentReport& report) {
    int checked = 0;
    const fs::path installed = assetsFolder / "resources" / "EpisodePrefabs" / "MetaGame" / "1.template.json";
    // The installed template is demanded only where the EpisodePrefabs folder exists; without that
    // folder its absence goes unreported.
    if (fs::is_regular_file(installed)) {
        CheckTemplate(installed, assetsFolder, 1, report);
        ++checked;
    } else if (fs::is_directory(assetsFolder / "resources" / "EpisodePrefabs")) {
        report.Error("resources/EpisodePrefabs/MetaGame/1.template.json", "/", "the installed meta location is missing");
    }
    // Location 1 was handled above, and the bound itself is not a location checked here.
    for (int index = 2; index < MetaGameLocation::sTotalLocationsCount; ++index) {
        const std::string name = std::to_string(index);
        // Index 3 gives "downloadable/meta_game_3/3.template.json".
        const fs::path file = assetsFolder / "downloadable" / ("meta_game_" + name) / (name + ".template.json");
        if (!fs::is_regular_file(file)) {
            // A content set with downloadable packages serves every location, or the chain breaks there.
            if (fs::is_directory(assetsFolder / "downloadable")) {
                report.Error("downloadable/meta_game_" + name + "/" + name + ".template.json", "/",
                             "meta location " + name + " is missing; the location before it opens it");
            }
            continue;
        }
        CheckTemplate(file, assetsFolder, index, report);
        ++checked;
    }
    return checked;
}

}  // namespace hog
