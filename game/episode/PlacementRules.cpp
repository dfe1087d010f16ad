#include "game/episode/PlacementRules.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentReport.h"

namespace hog {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // centre and size, world units
    float Area() const { return w * h; }
};

float OverlapArea(const Box& a, const Box& b) {
    const float w = std::min(a.x + a.w / 2, b.x + b.w / 2) - std::max(a.x - a.w / 2, b.x - b.w / 2);
    const float h = std::min(a.y + a.h / 2, b.y + b.h / 2) - std::max(a.y - a.h / 2, b.y - b.h / 2);
    return std::max(w, 0.0f) * std::max(h, 0.0f);
}

std::optional<json> ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string LastWord(const std::string& s) {
    const size_t space = s.find_last_of(' ');
    return space == std::string::npos ? s : s.substr(space + 1);
}

// "clock" and "wall clock" clash; "alarm clock" and "wall clock" do not.
bool WordsClash(const std::string& word, const std::string& depicted) {
    const std::string a = Lower(word), b = Lower(depicted);
    return a == b || a == LastWord(b) || LastWord(a) == b;
}

// A member of an object, or null when it is absent or the value is no object.
const json& Get(const json& o, const char* key) {
    static const json none;
    if (!o.is_object()) return none;
    const auto it = o.find(key);
    return it == o.end() ? none : *it;
}

float Number(const json& v, size_t i, float fallback = 0) {
    return v.is_array() && i < v.size() && v[i].is_number() ? v[i].get<float>() : fallback;
}

// A transform's scale: one number for both axes, or [x, y].
void ScaleOf(const json& transform, float& sx, float& sy) {
    const json& scale = Get(transform, "scale");
    if (scale.is_number()) {
        sx = sy = scale.get<float>();
    } else if (scale.is_array()) {
        sx = Number(scale, 0, 1);
        sy = Number(scale, 1, 1);
    }
}

struct Surface {
    std::string name;
    bool line = true;
    bool whole = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // a line keeps its height in y0
};

struct SurfaceMap {
    std::vector<Surface> surfaces;
    std::vector<std::string> depicts;
};

std::optional<SurfaceMap> LoadSurfaceMap(const fs::path& file, stage::ContentReport& report) {
    const auto doc = ReadJson(file);
    if (!doc || !doc->is_object()) return std::nullopt;
    SurfaceMap map;
    const json& surfaces = Get(*doc, "surfaces");
    for (size_t i = 0; surfaces.is_array() && i < surfaces.size(); ++i) {
        const json& s = surfaces[i];
        if (!s.is_object()) continue;
        Surface out;
        out.name = s.value("name", "");
        const json& line = Get(s, "line");
        const json& area = Get(s, "area");
        if (line.is_array()) {
            out.x0 = std::min(Number(line, 0), Number(line, 1));
            out.x1 = std::max(Number(line, 0), Number(line, 1));
            out.y0 = Number(line, 2);
        } else if (area.is_array()) {
            out.line = false;
            out.whole = s.value("hold", "bottom") == "whole";
            out.x0 = std::min(Number(area, 0), Number(area, 2));
            out.x1 = std::max(Number(area, 0), Number(area, 2));
            out.y0 = std::min(Number(area, 1), Number(area, 3));
            out.y1 = std::max(Number(area, 1), Number(area, 3));
        } else {
            report.Error(file.string(), "/surfaces/" + std::to_string(i), "a surface needs a line or an area");
            continue;
        }
        map.surfaces.push_back(out);
    }
    const json& depicts = Get(*doc, "depicts");
    for (size_t i = 0; depicts.is_array() && i < depicts.size(); ++i) {
        if (depicts[i].is_string()) map.depicts.push_back(depicts[i].get<std::string>());
    }
    return map;
}

bool RestsOn(const Box& b, const Surface& s) {
    const float bottom = b.y - b.h / 2;
    if (b.x < s.x0 || b.x > s.x1) return false;
    if (s.line) return std::fabs(bottom - s.y0) <= PlacementRules::REST_TOLERANCE;
    if (s.whole) return s.x0 <= b.x - b.w / 2 && b.x + b.w / 2 <= s.x1 && s.y0 <= bottom && b.y + b.h / 2 <= s.y1;
    return s.y0 - PlacementRules::REST_TOLERANCE <= bottom && bottom <= s.y1 + PlacementRules::REST_TOLERANCE;
}

// Frame name to its picture's world size at scale 1.
std::map<std::string, std::pair<float, float>> FrameSizes(const std::vector<fs::path>& roots) {
    std::map<std::string, std::pair<float, float>> out;
    for (const fs::path& root : roots) {
        std::error_code ec;
        const fs::path folder = root / "atlases" / "full";
        if (!fs::is_directory(folder, ec)) continue;
        std::vector<fs::path> pages;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            if (e.path().extension() == ".json") pages.push_back(e.path());
        }
        std::sort(pages.begin(), pages.end());
        for (const fs::path& page : pages) {
            const auto doc = ReadJson(page);
            const json& frames = doc ? Get(*doc, "frames") : Get(json(), "frames");
            if (!frames.is_object()) continue;
            for (const auto& [name, frame] : frames.items()) {
                const json& ppuValue = Get(frame, "pixelsPerUnit");
                const float ppu = ppuValue.is_number() ? ppuValue.get<float>() : 100.0f;
                if (!(ppu > 0) || out.count(name)) continue;
                out[name] = {Number(Get(frame, "rect"), 2) / ppu, Number(Get(frame, "rect"), 3) / ppu};
            }
        }
    }
    return out;
}

const json* ComponentOf(const json& object, const std::string& type) {
    const json& components = Get(object, "components");
    if (!components.is_array()) return nullptr;
    for (const json& c : components) {
        if (c.is_object() && c.value("type", "") == type) return &c;
    }
    return nullptr;
}

struct Placed {
    std::string name;
    std::string pointer;
    std::string group;  // empty outside the placement groups (a clue or a tool)
    std::string wordAsset;
    Box box;
    float tapWidth = 0, tapHeight = 0;
    int order = 0;
};

struct Piece {
    Box box;
    int order = 0;
};

// The size in pixels of a PNG file, from its header; none when it is no PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature, signature + 8, header) || std::string(reinterpret_cast<char*>(header + 12), 4) != "IHDR") {
        return std::nullopt;
    }
    auto word = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 | header[at + 3];
    };
    return std::make_pair(word(16), word(20));
}

class ChapterCheck {
public:
    ChapterCheck(const fs::path& file, const json& doc, std::map<std::string, std::pair<float, float>>& frames,
                 const std::vector<fs::path>& roots)
        : _file(file.string()), _frames(frames), _roots(roots) {
        Walk(doc, "", 0, 0, "", false, false);
    }

    std::string Drawing() const { return _drawing; }
    bool HasPlacements() const { return !_placed.empty(); }

    void Run(const SurfaceMap& map, const std::vector<fs::path>& roots, stage::ContentReport& report) const {
        const float pixels = ScreenPixelsPerUnit();
        for (const Placed& p : _placed) {
            const bool rests = std::any_of(map.surfaces.begin(), map.surfaces.end(),
                                           [&](const Surface& s) { return RestsOn(p.box, s); });
            if (!rests) report.Error(_file, p.pointer, p.name + " rests on no surface of " + _drawing);
            if (pixels > 0 && std::min(p.tapWidth, p.tapHeight) * pixels < PlacementRules::MIN_PIXELS - 0.01f) {
                report.Error(_file, p.pointer,
                             p.name + " is " + std::to_string(int(std::min(p.tapWidth, p.tapHeight) * pixels)) +
                                 " px on its shorter side at full zoom-out; pad its collider to 44");
            }
            const std::string word = EnglishWord(p.wordAsset, roots);
            for (const std::string& d : map.depicts) {
                if (!word.empty() && WordsClash(word, d)) {
                    report.Error(_file, p.pointer, "the drawing already shows '" + d + "', so '" + word + "' is a miss there");
                }
            }
            float cover = 0;
            for (const Piece& piece : _pieces) {
                if (piece.order > p.order) cover += OverlapArea(p.box, piece.box);
            }
            if (p.box.Area() > 0 && cover / p.box.Area() > PlacementRules::MAX_COVER) {
                report.Error(_file, p.pointer, p.name + " is mostly hidden by foreground pieces");
            }
        }
        int covered = 0, overlaps = 0;
        for (size_t i = 0; i < _placed.size(); ++i) {
            const Placed& a = _placed[i];
            for (const Piece& piece : _pieces) {
                if (piece.order > a.order && OverlapArea(a.box, piece.box) > 0) {
                    ++covered;
                    break;
                }
            }
            for (size_t j = i + 1; j < _placed.size(); ++j) {
                const Placed& b = _placed[j];
                if (!a.group.empty() && !b.group.empty() && a.group != b.group && OverlapArea(a.box, b.box) > 0) ++overlaps;
            }
        }
        if (covered < PlacementRules::MIN_COVERED) {
            report.Error(_file, "", std::to_string(covered) + " placements are partly hidden by a foreground piece; at least " +
                                        std::to_string(PlacementRules::MIN_COVERED) + " should be");
        }
        if (overlaps < PlacementRules::MIN_OVERLAPS) {
            report.Error(_file, "", std::to_string(overlaps) + " pairs of placements of different groups overlap; at least " +
                                        std::to_string(PlacementRules::MIN_OVERLAPS) + " should");
        }
    }

private:
    std::optional<std::pair<float, float>> FrameOf(const json& object) const {
        const json* sprite = ComponentOf(object, "SpriteRenderer");
        if (!sprite || !Get(*sprite, "sprite").is_string()) return std::nullopt;
        const std::string name = Get(*sprite, "sprite").get<std::string>();
        if (const auto it = _frames.find(name); it != _frames.end()) return it->second;
        // A whole picture by resource path (a downloadable chapter's own art), 100 pixels a unit.
        for (const fs::path& root : _roots) {
            if (const auto size = PngSize(root / (name + ".png"))) {
                return _frames[name] = {float(size->first) / 100, float(size->second) / 100};
            }
        }
        return std::nullopt;
    }

    void Walk(const json& o, const std::string& pointer, float px, float py, const std::string& group, bool inFindables,
              bool inForeground) {
        if (!o.is_object()) return;
        const std::string name = Get(o, "name").is_string() ? Get(o, "name").get<std::string>() : "";
        const json& t = Get(o, "transform");
        const float x = px + Number(Get(t, "position"), 0);
        const float y = py + Number(Get(t, "position"), 1);
        float sx = 1, sy = 1;
        ScaleOf(t, sx, sy);
        const float rotation = (Get(t, "rotation").is_number() ? Get(t, "rotation").get<float>() : 0.0f) * 3.14159265f / 180;
        if (pointer.empty()) {
            _root = o;
        } else if (name.rfind("Background_", 0) == 0 && _drawing.empty()) {
            const json* sprite = ComponentOf(o, "SpriteRenderer");
            if (sprite && Get(*sprite, "sprite").is_string()) {
                const std::string s = Get(*sprite, "sprite").get<std::string>();
                _drawing = s.substr(0, s.find_last_of('_'));
            }
        } else if (name == "FindableObjectsArea") {
            _area = o;
        }
        const auto frame = FrameOf(o);
        const json* sprite = ComponentOf(o, "SpriteRenderer");
        const int order = sprite && Get(*sprite, "sortingOrder").is_number() ? Get(*sprite, "sortingOrder").get<int>() : 0;
        auto drawnBox = [&](float w, float h) {
            const float c = std::fabs(std::cos(rotation)), s = std::fabs(std::sin(rotation));
            return Box{x, y, w * c + h * s, w * s + h * c};
        };
        if (frame && inForeground) {
            _pieces.push_back({drawnBox(frame->first * std::fabs(sx), frame->second * std::fabs(sy)), order});
        }
        if (const json* findable = ComponentOf(o, "FindableObject"); findable && frame) {
            Placed p;
            p.name = name;
            p.pointer = pointer;
            p.group = inFindables ? group : "";
            p.wordAsset = Get(*findable, "_wordInfo").is_string() ? Get(*findable, "_wordInfo").get<std::string>() : "";
            p.box = drawnBox(frame->first * std::fabs(sx), frame->second * std::fabs(sy));
            p.tapWidth = p.box.w;
            p.tapHeight = p.box.h;
            if (const json* box = ComponentOf(o, "BoxCollider2D"); box && Get(*box, "size").is_array()) {
                p.tapWidth = std::max(p.tapWidth, Number(Get(*box, "size"), 0) * std::fabs(sx));
                p.tapHeight = std::max(p.tapHeight, Number(Get(*box, "size"), 1) * std::fabs(sy));
            }
            p.order = order;
            _placed.push_back(p);
        }
        const json& children = Get(o, "children");
        for (size_t i = 0; children.is_array() && i < children.size(); ++i) {
            const bool findables = inFindables || name == "FindableObjects";
            // A placement group is a direct child of the findable objects' parent.
            const json& childName = Get(children[i], "name");
            const std::string childGroup =
                name == "FindableObjects" ? (childName.is_string() ? childName.get<std::string>() : "") : group;
            Walk(children[i], pointer + "/children/" + std::to_string(i), x, y, childGroup, findables,
                 inForeground || name == "Foreground");
        }
    }

    // Screen pixels per world unit at 1280x720 at full zoom-out, as the background fitting
    // scales the drawing (0 when the chapter has no background or area to fit).
    float ScreenPixelsPerUnit() const {
        const auto background = FrameOf(_root);
        const auto area = FrameOf(_area);
        if (!background || !area) return 0;
        float ax = 1, ay = 1;
        ScaleOf(Get(_area, "transform"), ax, ay);
        const float bw = background->first, bh = background->second;
        const float aw = area->first * ax, ah = area->second * ay;
        const float FH = 10, FW = FH * 1280 / 720;
        if (bw <= 0 || bh <= 0 || aw <= 0 || ah <= 0) return 0;
        const float widthFit = FW / bw;
        float scale = widthFit;
        if (!(bh * widthFit >= FH && ah * widthFit <= FH && aw * widthFit <= FW)) {
            const float heightFit = FH / bh;
            if (ah * heightFit <= FH && aw * heightFit <= FW && bh * widthFit >= FW) {
                scale = heightFit;
            } else {
                scale = FH / ah;
                if (aw * scale > FW) scale = FW / aw;
            }
        }
        return 720 / FH * scale;
    }

    std::string EnglishWord(const std::string& asset, const std::vector<fs::path>& roots) const {
        if (asset.empty()) return "";
        for (const fs::path& root : roots) {
            if (const auto doc = ReadJson(root / (asset + ".asset.json")); doc && Get(*doc, "word_en").is_string()) {
                return Get(*doc, "word_en").get<std::string>();
            }
        }
        return "";
    }

    std::string _file;
    std::map<std::string, std::pair<float, float>>& _frames;
    const std::vector<fs::path>& _roots;
    json _root = json::object();
    json _area = json::object();
    std::string _drawing;
    std::vector<Placed> _placed;
    std::vector<Piece> _pieces;
};

fs::path FindSurfaceMap(const fs::path& art, const std::string& fileName) {
    std::error_code ec;
    std::vector<fs::path> found;
    if (!fs::is_directory(art, ec)) return {};
    for (const auto& e : fs::recursive_directory_iterator(art, ec)) {
        if (e.is_regular_file() && e.path().filename() == fileName) found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? fs::path() : found.front();
}

std::vector<fs::path> ChapterTemplates(const fs::path& assets) {
    std::vector<fs::path> out;
    std::error_code ec;
    const fs::path resources = assets / "resources";
    if (fs::is_directory(resources, ec)) {
        for (const auto& e : fs::recursive_directory_iterator(resources, ec)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && e.path().parent_path().filename() == "ChapterTemplates" &&
                name.size() > 14 && name.ends_with(".template.json")) {
                out.push_back(e.path());
            }
        }
    }
    const fs::path downloadable = assets / "downloadable";
    if (fs::is_directory(downloadable, ec)) {
        for (const auto& folder : fs::directory_iterator(downloadable, ec)) {
            if (!folder.is_directory()) continue;
            for (const auto& e : fs::directory_iterator(folder.path(), ec)) {
                const std::string name = e.path().filename().string();
                if (name.rfind("Chapter_", 0) == 0 && name.ends_with(".template.json")) out.push_back(e.path());
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int PlacementRules::Check(const fs::path& assetsFolder, const std::vector<fs::path>& resourceRoots,
                          stage::ContentReport& report) {
    std::vector<fs::path> roots{assetsFolder / "resources"};
    roots.insert(roots.end(), resourceRoots.begin(), resourceRoots.end());
    auto frames = FrameSizes(roots);
    int checked = 0;
    for (const fs::path& file : ChapterTemplates(assetsFolder)) {
        const auto doc = ReadJson(file);
        if (!doc) continue;  // the loader has already said so
        std::vector<fs::path> pictureRoots{file.parent_path()};
        pictureRoots.insert(pictureRoots.end(), roots.begin(), roots.end());
        ChapterCheck chapter(file, *doc, frames, pictureRoots);
        if (!chapter.HasPlacements()) continue;
        ++checked;
        // The map lies beside its drawing's SVG somewhere under art/ ("backgrounds/",
        // "downloadable/"), named after the drawing whatever resource path its tiles have.
        const std::string drawing = fs::path(chapter.Drawing()).filename().string();
        const fs::path mapFile = FindSurfaceMap(assetsFolder / "art", drawing + ".surfaces.json");
        const auto map = mapFile.empty() ? std::nullopt : LoadSurfaceMap(mapFile, report);
        if (!map) {
            report.Error(file.string(), "", "no surface map for the drawing '" + drawing + "' (art/**/" + drawing +
                                                ".surfaces.json)");
            continue;
        }
        std::vector<fs::path> wordRoots{file.parent_path()};
        wordRoots.insert(wordRoots.end(), roots.begin(), roots.end());
        chapter.Run(*map, wordRoots, report);
    }
    return checked;
}

}  // namespace hog
