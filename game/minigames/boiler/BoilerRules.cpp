/*
 * Checks authored templates for badges that would start uncovered, working on the JSON alone
 * without building any objects. Check finds the template files that mention a badge and parses
 * them; CheckTemplate flattens each one into a list of objects with places relative to the root,
 * then compares each badge's collider box with those of its rocks. Problems go to the report with
 * a path to the component at fault.
 */
#include "game/minigames/boiler/BoilerRules.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentReport.h"

namespace hog {

namespace {

using nlohmann::json;

// An authored object's place relative to the template's root: position, scale and turn.
struct Place {
    float x = 0, y = 0, sx = 1, sy = 1, degrees = 0;

    // Places a child inside this parent: its position is scaled, then turned, then added, while
    // scales multiply and angles add. Under a parent at (10, 0) with scale 2 turned 90 degrees, a
    // child at (1, 0) lands at (10, 2). Missing or malformed parts leave the child at no offset,
    // scale 1 and no turn.
    Place Then(const json& transform) const {
        float px = 0, py = 0, lx = 1, ly = 1, r = 0;
        if (transform.is_object()) {
            const json& p = transform.value("position", json::array());
            if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number()) {
                px = p[0].get<float>();
                py = p[1].get<float>();
            }
            const json& s = transform.value("scale", json(1.0));
            // A scale may be one number for both axes or a pair.
            if (s.is_number()) lx = ly = s.get<float>();
            if (s.is_array() && s.size() >= 2 && s[0].is_number() && s[1].is_number()) {
                lx = s[0].get<float>();
                ly = s[1].get<float>();
            }
            const json& rot = transform.value("rotation", json(0.0));
            if (rot.is_number()) r = rot.get<float>();
        }
        Place out;
        const float rad = degrees * 3.14159265f / 180;
        const float ox = px * sx, oy = py * sy;
        out.x = x + ox * std::cos(rad) - oy * std::sin(rad);
        out.y = y + ox * std::sin(rad) + oy * std::cos(rad);
        out.sx = sx * lx;
        out.sy = sy * ly;
        out.degrees = degrees + r;
        return out;
    }
};

struct Box {
    float minX, minY, maxX, maxY;
    // The comparisons are strict, so boxes that merely touch do not overlap: one ending at x = 2
    // does not cover one starting there.
    bool Overlaps(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
};

// The object's box collider as a box around its turned corners, if it has one.
bool ColliderBox(const json& object, const Place& at, Box& box) {
    for (const json& c : object.value("components", json::array())) {
        // The first box collider found decides; later ones on the same object are not looked at.
        if (!c.is_object() || c.value("type", "") != "BoxCollider2D") continue;
        float w = 1, h = 1, ox = 0, oy = 0;
        const json& size = c.value("size", json::array());
        if (size.is_array() && size.size() >= 2 && size[0].is_number() && size[1].is_number()) {
            w = size[0].get<float>();
            h = size[1].get<float>();
        }
        const json& offset = c.value("offset", json::array());
        if (offset.is_array() && offset.size() >= 2 && offset[0].is_number() && offset[1].is_number()) {
            ox = offset[0].get<float>();
            oy = offset[1].get<float>();
        }
        const float rad = at.degrees * 3.14159265f / 180;
        // Starts inside out, so that the first corner replaces all four limits.
        box = {1e9f, 1e9f, -1e9f, -1e9f};
        // Bit 0 of the corner picks left or right, bit 1 bottom or top. The result encloses the
        // turned collider and can be larger than it: a 2 by 2 square turned 45 degrees gives a box
        // about 2.83 wide.
        for (int corner = 0; corner < 4; ++corner) {
            const float cx = (ox + (corner & 1 ? w : -w) / 2) * at.sx;
            const float cy = (oy + (corner & 2 ? h : -h) / 2) * at.sy;
            const float wx = at.x + cx * std::cos(rad) - cy * std::sin(rad);
            const float wy = at.y + cx * std::sin(rad) + cy * std::cos(rad);
            box.minX = std::min(box.minX, wx);
            box.minY = std::min(box.minY, wy);
            box.maxX = std::max(box.maxX, wx);
            box.maxY = std::max(box.maxY, wy);
        }
        return true;
    }
    return false;
}

struct Walked {
    // Points into the parsed document, which must outlive the list and stay unchanged while it is
    // used.
    const json* object;
    Place place;
    std::string pointer;
    std::vector<std::string> ancestors;  // ids from the root down, the object's own last
};

// Lists parents before their children. The ids are passed by value, so each branch extends its own
// chain and siblings do not appear among each other's ancestors.
void Walk(const json& object, const Place& parent, const std::string& pointer, std::vector<std::string> ids,
          std::vector<Walked>& out) {
    if (!object.is_object()) return;
    const Place here = parent.Then(object.value("transform", json()));
    ids.push_back(object.value("id", ""));
    out.push_back({&object, here, pointer, ids});
    // Walked entries point into the document itself, never into copies.
    const auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return;
    for (size_t i = 0; i < children->size(); ++i) Walk((*children)[i], here, pointer + "/children/" + std::to_string(i), ids, out);
}

// References are written as "#id". Anything else, a lone "#" included, gives an empty id, which
// the caller reports as no rocks named.
std::string IdOf(const json& ref) {
    if (!ref.is_string()) return {};
    const std::string s = ref.get<std::string>();
    return s.size() > 1 && s[0] == '#' ? s.substr(1) : std::string();
}

}  // namespace

void BoilerRules::CheckTemplate(const json& root, const std::string& file, stage::ContentReport& report) {
    std::vector<Walked> objects;
    Walk(root, Place{}, "", {}, objects);
    for (const Walked& w : objects) {
        const json& components = w.object->value("components", json::array());
        for (size_t ci = 0; ci < components.size(); ++ci) {
            const json& c = components[ci];
            if (!c.is_object() || c.value("type", "") != "MetalBadge") continue;
            const std::string where = w.pointer + "/components/" + std::to_string(ci);
            Box badge{};
            // Each failed test ends the work on this badge, so one badge yields at most one error.
            if (!ColliderBox(*w.object, w.place, badge)) {
                report.Error(file, where, "the badge has no box collider to be covered");
                continue;
            }
            const std::string rocksId = IdOf(c.value("_rocksParent", json()));
            if (rocksId.empty()) {
                report.Error(file, where + "/_rocksParent", "the badge names no rocks");
                continue;
            }
            int covering = 0;
            bool rocksFound = false;
            for (const Walked& r : objects) {
                // The chain includes the object's own id, so the rocks' parent counts as a rock
                // too if it has a box collider.
                if (std::find(r.ancestors.begin(), r.ancestors.end(), rocksId) == r.ancestors.end()) continue;
                // Set before any collider is tested, to tell a missing parent from one whose rocks
                // all lie elsewhere.
                rocksFound = true;
                Box rock{};
                // A badge placed under the rocks' parent would overlap itself and pass as covered,
                // so it is left out.
                if (r.object != w.object && ColliderBox(*r.object, r.place, rock) && rock.Overlaps(badge)) ++covering;
            }
            if (!rocksFound) {
                report.Error(file, where + "/_rocksParent", "no object #" + rocksId + " in the template");
            } else if (covering == 0) {
                report.Error(file, where, "no rock covers the badge at the start: the minigame would be won at once");
            }
        }
    }
}

void BoilerRules::Check(const std::filesystem::path& assetsFolder, stage::ContentReport& report) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code forms end the scan instead of throwing when a folder cannot be read.
    for (fs::recursive_directory_iterator it(assetsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (!it->is_regular_file(ec) || !path.string().ends_with(".template.json")) continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A plain text search spares parsing the templates that have no badge.
        if (text.str().find("\"MetalBadge\"") == std::string::npos) continue;
        // Files that do not parse are the loader's to report.
        const json root = json::parse(text.str(), nullptr, false);
        // With exceptions turned off, a failed parse gives a discarded value, which is no object
        // and is skipped here.
        if (!root.is_object()) continue;
        CheckTemplate(root, fs::relative(path, assetsFolder, ec).generic_string(), report);
    }
}

}  // namespace hog
