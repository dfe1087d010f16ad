/*
 * Draws one episode's objects from a chapter scene: the placements the player must find, and the
 * ones that merely decorate the room. GenerateCurrentEpisodeWordsSet drives everything. Each
 * attempt reshuffles the placements into regions, collects the unavailable ones, reloads the
 * history of used names, takes the fixed objects (clue, tool, required placements), then draws the
 * rest by difficulty. If the draw runs dry, the stored history is halved and the attempt starts
 * over, up to a limit. An accepted draw saves its history and fills the remaining groups with
 * decoration. The steps share _allRegions, _unavailablePlacements and the history lists, so their
 * order matters.
 */
#include "game/episode/Regions.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/episode/ClueComponent.h"
#include "game/episode/FindableObject.h"
#include "game/episode/ToolProperties.h"
#include "game/flow/EpisodeInfo.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

namespace {

// Tolerates null, so callers can pass the result of Ref::Get() or GetParent() without testing it
// first.
FindableObject* Findable(const stage::Object* o) { return o ? o->GetComponent<FindableObject>() : nullptr; }

std::string WordOf(const stage::Object* o) {
    FindableObject* f = Findable(o);
    return f ? f->GetWord() : std::string();
}

// A placement the player can be asked for: its findable data and its word loaded. One whose word
// failed to load would sit on the panel as an empty slot that nothing fills, and the episode
// could never be won; it is left out of every draw, with a diagnostic.
bool Playable(const stage::Object* o, const char* role) {
    // A null object is refused silently; the diagnostic is written just for an object that exists
    // but lacks data or a word.
    if (!o) return false;
    FindableObject* f = Findable(o);
    if (f && !f->GetWord().empty()) return true;
    stage::Log::Write("REGIONS", std::string(role) + " " + o->GetName() +
                                     (f ? " has no word in the player's language" : " has no findable data") +
                                     "; left out of the draw");
    return false;
}

// An object without findable data counts as level 1, so sorting and need counting work on any
// pointer.
int DifficultyOf(const stage::Object* o) {
    FindableObject* f = Findable(o);
    return f ? f->GetDifficulty() : 1;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool Contains(const std::vector<stage::Ref<stage::Object>>& list, const stage::Object* value) {
    return std::any_of(list.begin(), list.end(), [&](const stage::Ref<stage::Object>& r) { return r.Get() == value; });
}

// The need entry of a difficulty: index 0 holds level 3, index 2 level 1.
int* NeedOf(std::array<int, 3>& need, int difficulty) {
    // Levels outside 1 to 3 give null. DecreaseNeed tests for that, while the draw loops
    // dereference the result directly and so must check that d is at least 1 first.
    if (difficulty < 1 || difficulty > 3) return nullptr;
    return &need[size_t(3 - difficulty)];
}

// The count may drop below zero when fixed objects outnumber the words wanted at their level,
// which is why the draw treats any need <= 0 as met.
void DecreaseNeed(std::array<int, 3>& need, const stage::Object* o) {
    if (int* n = NeedOf(need, DifficultyOf(o))) --*n;
}

// Missing, malformed or non-array text yields an empty history, which just means that nothing is
// blocked.
std::vector<std::string> ReadHistory(const std::string& key) {
    const std::string text = GamePreferences::Store().GetString(key, "");
    std::vector<std::string> out;
    if (text.empty()) return out;
    // The last argument turns exceptions off: bad text gives a discarded value, which fails the
    // is_array test below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) return out;
    for (const auto& entry : json) {
        if (entry.is_string()) out.push_back(entry.get<std::string>());
    }
    return out;
}

// An empty list is stored as "[]", which ReadHistory reads back the same way as a missing key.
void WriteHistory(const std::string& key, const std::vector<std::string>& names) {
    GamePreferences::Store().SetString(key, nlohmann::json(names).dump());
}

}  // namespace

// The region lists and the two sets of histories are not listed here, because each attempt
// rebuilds them from the scene and the preferences.
void Regions::Describe(stage::Schema<Regions>& s) {
    s.Field("clues", &Regions::clues);
    s.Field("tools", &Regions::tools);
    s.Field("allFindableObjects", &Regions::allFindableObjects);
    s.Field("_totalDifficulties", &Regions::_totalDifficulties);
    s.State("NonFindableSetOfPlacements", &Regions::NonFindableSetOfPlacements);
    s.State("NonFindableSetOfWords", &Regions::NonFindableSetOfWords);
    s.State("_unavailablePlacements", &Regions::_unavailablePlacements);
}

// Replaces the earlier clue and tool lists instead of adding to them, so it can be called again
// with a new scene.
void Regions::Configure(stage::Object* findableObjects, std::vector<stage::Object*> clueObjects,
                        std::vector<stage::Object*> toolObjects) {
    allFindableObjects = findableObjects;
    clues.clear();
    for (stage::Object* o : clueObjects) clues.emplace_back(o);
    tools.clear();
    for (stage::Object* o : toolObjects) tools.emplace_back(o);
}

// --- Shuffling

void Regions::ShuffleEpisodeObjects() {
    // FillRegions uses the region number as the index, so it must run before ShuffleList. After
    // that shuffle an index in _allRegions no longer tells which region a list came from.
    _allRegions.assign(totalRegionsCount, {});
    FillRegions();
    for (auto& region : _allRegions) ShuffleArray(region);
    ShuffleList(_allRegions);
}

// Walks exactly two levels, groups and then placements. Without a root the regions stay empty and
// the draw finds nothing.
void Regions::FillRegions() {
    stage::Object* root = allFindableObjects.Get();
    if (!root) return;
    for (size_t g = 0; g < root->GetChildCount(); ++g) {
        stage::Object* group = root->GetChild(g);
        for (size_t p = 0; p < group->GetChildCount(); ++p) {
            stage::Object* placement = group->GetChild(p);
            // Whatever gets past this test has findable data and a word, and the draw loops rely
            // on that when they use Findable(p) without a null check.
            if (!Playable(placement, "placement")) continue;
            FindableObject* f = Findable(placement);
            const int region = int(f->GetRegion());
            // A placement with a region number outside the range is skipped, since it would index
            // past the end of _allRegions.
            if (region < 0 || region >= totalRegionsCount) continue;
            _allRegions[size_t(region)].push_back(placement);
        }
    }
}

// Shuffles, then sorts by ascending difficulty, so walking a list from its back meets the hardest
// placements first, in random order within a level.
void Regions::ShuffleArray(std::vector<stage::Object*>& list) {
    const int count = int(list.size());
    // Position i swaps with a random position from i onwards. The upper bound has to be exclusive,
    // or the index could reach count.
    for (int i = 0; i < count; ++i) std::swap(list[size_t(i)], list[size_t(stage::Random::Range(i, count))]);
    // Unstable on purpose: the order among equal difficulties is whatever the shuffle left.
    std::sort(list.begin(), list.end(),
              [](const stage::Object* a, const stage::Object* b) { return DifficultyOf(a) < DifficultyOf(b); });
}

void Regions::ShuffleList(std::vector<std::vector<stage::Object*>>& lists) {
    const int count = int(lists.size());
    for (int i = 0; i < count; ++i) std::swap(lists[size_t(i)], lists[size_t(stage::Random::Range(i, count))]);
}

// --- History

void Regions::InitPlacementsHistory(int chapterNumber) {
    // Keeps two copies per level: _historiesByDiff stays as it was stored, while
    // _historyPlacementsByDiff grows as the draw takes placements.
    for (int k = 1; k <= totalDifficultiesCount; ++k) {
        _historiesByDiff[size_t(k - 1)] = ReadHistory(PrefKeys::UsedWords(chapterNumber, k));
        _historyPlacementsByDiff[size_t(k - 1)] = _historiesByDiff[size_t(k - 1)];
    }
}

// Frees older names for the next attempt by storing just the newer half of each working list. It
// writes to the preferences alone, so InitPlacementsHistory must run again before the shorter
// lists take effect.
void Regions::ReinitPlacementsHistory(int chapterNumber) {
    for (int k = 1; k <= totalDifficultiesCount; ++k) {
        const auto& working = _historyPlacementsByDiff[size_t(k - 1)];
        // Rounds down: of 5 names the last 2 stay, and a single name is dropped. New names are
        // appended, so the end of the list is the newest part.
        const size_t keep = working.size() / 2;
        const std::vector<std::string> newer(working.end() - std::ptrdiff_t(keep), working.end());
        WriteHistory(PrefKeys::UsedWords(chapterNumber, k), newer);
    }
}

void Regions::StorePlacementsHistory(int chapterNumber) const {
    for (int k = 1; k <= totalDifficultiesCount; ++k) {
        WriteHistory(PrefKeys::UsedWords(chapterNumber, k), _historyPlacementsByDiff[size_t(k - 1)]);
    }
}

// Searches the lists of all levels, so a name stays blocked even if its placement has since been
// given another difficulty. Names taken earlier in the current attempt are found too.
bool Regions::InHistory(const std::string& name) const {
    return std::any_of(_historyPlacementsByDiff.begin(), _historyPlacementsByDiff.end(),
                       [&](const std::vector<std::string>& list) { return Contains(list, name); });
}

// --- Exclusions

bool Regions::IsUnavailable(const stage::Object* placement) const { return Contains(_unavailablePlacements, placement); }

// Compares the English word because the episode data names clues and tools that way, independent
// of the player's language. Returns the first match, or null.
stage::Object* Regions::FindByEnglishWord(const std::vector<stage::Ref<stage::Object>>& list,
                                          const std::string& word) const {
    for (const auto& ref : list) {
        FindableObject* f = Findable(ref.Get());
        if (f && f->GetEnglishWord() == word) return ref.Get();
    }
    return nullptr;
}

// The position is the centre of the rectangle and the borders count as inside. With a centre x of
// 3, a width of 200 and a scale of 0.01, the half width is 1, so x from 2 to 4 is inside.
bool Regions::PointIsInObjectSpace(float px, float py, float positionX, float positionY, float width, float height,
                                   float scale) {
    return std::abs(px - positionX) <= width * scale / 2 && std::abs(py - positionY) <= height * scale / 2;
}

bool Regions::IsObjectIntersectsWithUI(stage::Object& ui, stage::Object& placement) {
    auto* rect = ui.GetComponent<stage::RectTransform>();
    auto* sprite = placement.GetComponent<stage::SpriteRenderer>();
    // Without a rectangle or a sprite there is nothing to compare, and the placement counts as
    // clear of this element.
    if (!rect || !sprite) return false;
    const stage::Vec3 p = placement.GetTransform().GetPosition();
    const stage::Vec3 size = sprite->GetBounds().Size();
    const float w = size.x;
    const float h = size.y;
    const stage::Vec3 u = ui.GetTransform().GetPosition();
    const stage::Vec2 uiSize = rect->GetSizeDelta();
    const stage::Canvas* canvas = rect->GetCanvas();
    // The size delta is in canvas units while the sprite bounds are in world units; the canvas
    // scale converts one to the other. The x scale serves both axes, so the canvas is taken to be
    // scaled uniformly.
    const float scale = canvas ? canvas->GetTransform().GetLossyScale().x : 1.0f;
    // The four corners and the four edge midpoints of the sprite. The midpoints catch an element
    // that covers the middle of an edge but reaches no corner.
    const stage::Vec2 points[8] = {{p.x - w / 2, p.y + h / 2}, {p.x + w / 2, p.y + h / 2}, {p.x - w / 2, p.y - h / 2},
                                   {p.x + w / 2, p.y - h / 2}, {p.x, p.y + h / 2},         {p.x - w / 2, p.y},
                                   {p.x, p.y - h / 2},         {p.x + w / 2, p.y}};
    for (const stage::Vec2& point : points) {
        if (PointIsInObjectSpace(point.x, point.y, u.x, u.y, uiSize.x, uiSize.y, scale)) return true;
    }
    return false;
}

// True when the whole sprite lies inside the part of the view above the words panel and touches no
// blocking element. Without a main camera just the blocking elements are tested.
bool Regions::IsVisibleAndClear(stage::Object& placement) const {
    if (const stage::Camera* camera = stage::Camera::Main()) {
        const float H = 2 * camera->GetOrthographicSize();
        const float W = H * camera->GetAspect();
        const float Y = camera->GetTransform().GetPosition().y;
        const stage::Vec3 S = GetTransform().GetLocalScale();
        // The share of the screen height above the words panel.
        float p = 1;
        if (stage::Object* space = _interface.availableSpace) {
            if (auto* rect = space->GetComponent<stage::RectTransform>()) {
                const float h = rect->GetHeight();
                const float dh = rect->GetSizeDelta().y;
                // With a height of 900 and a size delta of -180, p is 900 / 1080, about 0.83. The
                // test above the division keeps a collapsed rectangle from dividing by zero.
                if (h + std::abs(dh) > 0) p = h / (h + std::abs(dh));
            }
        }
        const float top = Y + H / 2;
        // The usable band hangs from the top edge and is H * p high. With H = 10, Y = 0 and p =
        // 0.83, top is 5 and bottom is about -3.3.
        const float bottom = Y - (H * p - H / 2);
        const stage::Vec3 local = placement.GetTransform().GetLocalPosition();
        const float x = local.x * S.x;
        const float y = local.y * S.y;
        stage::Vec3 size;
        if (auto* sprite = placement.GetComponent<stage::SpriteRenderer>()) size = sprite->GetBounds().Size();
        // The comparisons are strict, so a sprite that just touches an edge is not counted as
        // visible.
        const bool visible = -W / 2 < x - size.x / 2 && x + size.x / 2 < W / 2 && bottom < y - size.y / 2 &&
                             y + size.y / 2 < top;
        if (!visible) return false;
    }
    for (stage::Object* ui : _interface.blocking) {
        if (ui && IsObjectIntersectsWithUI(*ui, placement)) return false;
    }
    return true;
}

// Rebuilds the regions first, because the loops at the end walk them, and leaves the episode's own
// clue and tool active with the others switched off.
void Regions::ExcludeUnavailablePlacements(const EpisodeInfo& info) {
    ShuffleEpisodeObjects();
    _unavailablePlacements.clear();
    // Activating each clue once creates it, so its components are set up before it is used.
    for (const auto& ref : clues) {
        if (stage::Object* o = ref.Get()) {
            o->SetActive(true);
            o->SetActive(false);
        }
    }
    for (const auto& ref : tools) {
        if (stage::Object* o = ref.Get()) o->SetActive(false);
    }
    auto takePositions = [this](stage::Object* o) {
        if (auto* props = o->GetComponent<ToolProperties>()) {
            // Assigns the whole list instead of appending, so this has to happen before the loops
            // below add their entries.
            _unavailablePlacements = props->GetObjectsUnusedPositions();
        }
    };
    if (info.isThereAClue()) {
        if (stage::Object* clue = FindByEnglishWord(clues, info.GetClueName())) {
            clue->SetActive(true);
            if (auto* c = clue->GetComponent<ClueComponent>()) c->InitClueState();
            takePositions(clue);
        }
    }
    if (info.isThereATool()) {
        if (stage::Object* tool = FindByEnglishWord(tools, info.GetToolName())) {
            tool->SetActive(true);
            takePositions(tool);
        }
    }
    const auto& gone = info.GetPlacementsThatNeedToBeGone();
    for (const auto& region : _allRegions) {
        for (auto it = region.rbegin(); it != region.rend(); ++it) {
            if (Contains(gone, (*it)->GetName())) _unavailablePlacements.emplace_back(*it);
        }
    }
    for (const auto& region : _allRegions) {
        for (auto it = region.rbegin(); it != region.rend(); ++it) {
            // Skips placements already listed, which saves the geometry test and a second entry.
            if (IsUnavailable(*it)) continue;
            if (!IsVisibleAndClear(**it)) _unavailablePlacements.emplace_back(*it);
        }
    }
}

// A group is identified by its parent's name, so two parents with the same name count as one
// group.
std::string Regions::GroupOf(const stage::Object* placement) const {
    const stage::Object* group = placement ? placement->GetParent() : nullptr;
    return group ? group->GetName() : std::string();
}

// --- Generation

Regions::GeneratedSet Regions::GenerateCurrentEpisodeWordsSet(const EpisodeInfo& info, int chapterNumber) {
    // Returns raw pointers to scene objects. The findable list starts with the clue, the tool and
    // what it reveals, then the required placements, then the drawn ones from hard to easy.
    GeneratedSet result;
    _attempts = 0;
    while (true) {
        ++_attempts;
        NonFindableSetOfPlacements.clear();
        NonFindableSetOfWords.clear();
        ExcludeUnavailablePlacements(info);
        InitPlacementsHistory(chapterNumber);
        // Taken from the stored copy, not the working one, because it decides later whether
        // halving could still free any names.
        const bool storedHistoryEmpty =
            std::all_of(_historiesByDiff.begin(), _historiesByDiff.end(), [](const auto& l) { return l.empty(); });

        // Ordered from level 3 down to level 1, as NeedOf expects. Fixed objects are subtracted
        // before the draw: with 4 level 2 words wanted and a level 2 tool, 3 are left to draw.
        std::array<int, 3> need = {info.GetWordsCountWithDiff(3), info.GetWordsCountWithDiff(2),
                                   info.GetWordsCountWithDiff(1)};
        std::vector<stage::Object*> chosen;
        std::vector<std::string> chosenWords;
        std::vector<std::string> usedGroups;
        std::vector<std::string> mustShow;

        if (info.isThereAClue()) {
            stage::Object* clue = FindByEnglishWord(clues, info.GetClueName());
            // The key's presence alone marks the clue as found, whatever value it holds.
            const bool recorded =
                GamePreferences::Store().HasKey(PrefKeys::ClueFound(info.GetClueName(), chapterNumber));
            if (clue && !info.IsThereAMinigame() && !recorded && Playable(clue, "clue")) {
                chosen.push_back(clue);
                chosenWords.push_back(info.GetClueName());
                DecreaseNeed(need, clue);
            }
        }
        if (info.isThereATool()) {
            stage::Object* tool = FindByEnglishWord(tools, info.GetToolName());
            // The tool and what it reveals are asked for together, or not at all.
            stage::Object* revealed = tool && Findable(tool) ? Findable(tool)->GetItemAfterTool() : nullptr;
            if (tool && Playable(tool, "tool") && (!revealed || Playable(revealed, "tool's revealed object"))) {
                chosen.push_back(tool);
                chosenWords.push_back(WordOf(tool));
                DecreaseNeed(need, tool);
                if (revealed) {
                    if (auto* c = revealed->GetComponent<ClueComponent>()) c->InitClueState();
                    chosen.push_back(revealed);
                    chosenWords.push_back(WordOf(revealed));
                    DecreaseNeed(need, revealed);
                }
            }
        }
        const auto& show = info.GetPlacementsThatNeedToBeShown();
        for (const auto& region : _allRegions) {
            for (auto it = region.rbegin(); it != region.rend(); ++it) {
                // Required placements are matched by name and taken without consulting the
                // history, the used groups or the unavailable list.
                if (!Contains(show, (*it)->GetName())) continue;
                chosen.push_back(*it);
                chosenWords.push_back(WordOf(*it));
                mustShow.push_back((*it)->GetName());
                DecreaseNeed(need, *it);
            }
        }

        // The main draw: one placement at most per region visit, hardest difficulty first.
        bool exhausted = false;
        // Starts at the hardest level that still needs words; d drops to 0 when the fixed objects
        // already cover everything, and the draw is skipped.
        int d = 3;
        while (d >= 1 && *NeedOf(need, d) <= 0) --d;
        if (d >= 1) {
            int r = 0;
            // The region of the latest take. Coming back to it empty-handed means a full circle
            // found nothing: after a take in region 2 of 5, regions 3, 4, 0, 1 and 2 are tried
            // before giving up.
            int mark = -1;
            while (true) {
                stage::Object* taken = nullptr;
                const auto& region = _allRegions[size_t(r)];
                for (auto it = region.rbegin(); it != region.rend() && !taken; ++it) {
                    stage::Object* p = *it;
                    FindableObject* f = Findable(p);
                    if (f->GetDifficulty() != d) continue;
                    const std::string word = f->GetWord();
                    // A placement is passed over if its word is already asked for or serves as
                    // decoration, its group is used, its name is in the history, or it is
                    // unavailable.
                    if (Contains(chosenWords, word) || Contains(usedGroups, GroupOf(p)) || InHistory(p->GetName()) ||
                        Contains(NonFindableSetOfWords, word) || IsUnavailable(p)) {
                        continue;
                    }
                    // An object and its parent must not both be asked for, so a child is refused
                    // once its parent's word is chosen.
                    if (f->HasParent() && Contains(chosenWords, WordOf(f->GetParent()))) continue;
                    taken = p;
                }
                if (taken) {
                    FindableObject* f = Findable(taken);
                    // The parent has to be in the scene for the child to be found there, so it
                    // joins the decoration, and its word can no longer be drawn.
                    if (stage::Object* parent = f->GetParent()) {
                        NonFindableSetOfPlacements.emplace_back(parent);
                        NonFindableSetOfWords.push_back(WordOf(parent));
                    }
                    // Only the working copy changes here; the preferences are written after the
                    // attempt is accepted or rejected.
                    _historyPlacementsByDiff[size_t(d - 1)].push_back(taken->GetName());
                    chosen.push_back(taken);
                    chosenWords.push_back(f->GetWord());
                    usedGroups.push_back(GroupOf(taken));
                    if (--*NeedOf(need, d) == 0) {
                        --d;
                        while (d >= 1 && *NeedOf(need, d) <= 0) --d;
                        if (d < 1) break;
                    }
                    // Set after a change of level too, so the new level gets a full circle of its
                    // own.
                    mark = r;
                } else {
                    if (r == mark) {
                        exhausted = true;
                        break;
                    }
                    // Reached only if the very first visit, to region 0, takes nothing; region 0
                    // then becomes the point where the circle closes.
                    if (mark < 0) mark = 0;
                }
                // Moves on after a take as well, which spreads the objects over the regions
                // instead of emptying one of them.
                r = (r + 1) % totalRegionsCount;
            }
        }

        if (exhausted) {
            const bool nothingConfigured = info.GetWordsCountWithDiff(3) == 0 && info.GetWordsCountWithDiff(2) == 0 &&
                                           info.GetWordsCountWithDiff(1) == 0;
            if (!nothingConfigured) {
                // The attempt limit is needed because names from the failed attempt enter the
                // halved list: with 2 stored and 2 drawn, half of 4 is 2 again, and the history
                // would never become empty.
                if (storedHistoryEmpty || _attempts >= MAX_DRAW_ATTEMPTS) {
                    // Halving cannot help any more: play the shorter set drawn.
                    stage::Log::Write("REGIONS", "draw exhausted after " + std::to_string(_attempts) +
                                                     " attempts; playing " + std::to_string(chosen.size()) +
                                                     " objects");
                } else {
                    ReinitPlacementsHistory(chapterNumber);
                    continue;
                }
            }
        }

        // Complete.
        StorePlacementsHistory(chapterNumber);
        // The first pass visits every region and later ones skip index 0, so that region supplies
        // at most one pick. The lists were shuffled, so which region this is changes from draw to
        // draw.
        bool firstPass = true;
        while (true) {
            bool tookAny = false;
            for (int region = firstPass ? 0 : 1; region < totalRegionsCount; ++region) {
                const auto& list = _allRegions[size_t(region)];
                for (auto it = list.rbegin(); it != list.rend(); ++it) {
                    stage::Object* p = *it;
                    FindableObject* f = Findable(p);
                    const std::string word = f->GetWord();
                    const std::string group = GroupOf(p);
                    // The history is not consulted, since decoration is not asked for and may
                    // repeat between episodes.
                    if (Contains(chosenWords, word) || Contains(usedGroups, group) ||
                        Contains(NonFindableSetOfWords, word) || IsUnavailable(p)) {
                        continue;
                    }
                    if (stage::Object* parent = f->GetParent()) {
                        const std::string parentWord = WordOf(parent);
                        if (Contains(chosenWords, parentWord) || Contains(usedGroups, parentWord)) continue;
                        NonFindableSetOfPlacements.emplace_back(parent);
                        NonFindableSetOfWords.push_back(parentWord);
                        usedGroups.push_back(group);
                    }
                    NonFindableSetOfPlacements.emplace_back(p);
                    // Recording the word keeps this placement from being taken again, so the
                    // passes end once no candidate is left.
                    NonFindableSetOfWords.push_back(word);
                    usedGroups.push_back(group);
                    tookAny = true;
                    break;
                }
            }
            firstPass = false;
            if (!tookAny) break;
        }
        // The rate is a percentage, rounded down: 7 placements at 30 keep 2. A negative rate keeps
        // none, and one above 100 keeps them all.
        const size_t keep = size_t(std::max(0, int(NonFindableSetOfPlacements.size()) * info.GetFillRate() / 100));
        // Cuts from the end, so the parents of the drawn objects, which were added first, are the
        // last to go.
        if (NonFindableSetOfPlacements.size() > keep) NonFindableSetOfPlacements.resize(keep);

        result.findable = std::move(chosen);
        for (const auto& ref : NonFindableSetOfPlacements) result.decoration.push_back(ref.Get());
        result.mustShow = std::move(mustShow);
        break;
    }
    // The regions hold raw pointers that are needed only during the draw; clearing them leaves
    // none behind if the scene is torn down later.
    _allRegions.clear();
    return result;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Regions, "Regions")
