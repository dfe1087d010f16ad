/*
 * Finds resource files in the root folders and mounted providers, loads them and keeps the shared
 * results in caches. Data assets and templates go through LoadCached, which also detects files
 * that load each other in a circle; registered kinds go through LoadKind, which uses either a file
 * loader or a resolver. Both work on the state behind S(). Changing roots or mounts leaves the
 * caches alone, so results already loaded stay until ReleaseAll. On failure the caller gets null,
 * and the reason is logged or handed back.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <map>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/FolderProvider.h"
#include "engine/assets/ObjectCloner.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace stage {

namespace {

struct Kind {
    std::string suffix;
    Resources::KindLoader loader;
    Resources::KindResolver resolve;  // set for kinds that are not one file each
    Resources::KindExists exists;
};

struct State {
    std::vector<std::filesystem::path> roots;
    std::vector<std::shared_ptr<FolderProvider>> folders;
    std::vector<std::pair<int, std::shared_ptr<ResourceProvider>>> mounts;
    int nextMountId = 1;
    std::map<std::type_index, Kind> kinds;
    // std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> dataAssets;
    std::map<std::string, std::shared_ptr<Template>, std::less<>> templates;
    // Keyed by type as well as path, so one path can be cached once per kind.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> others;
    // Files being loaded right now, innermost last: a file that asks for one of these forms a cycle.
    std::vector<std::string> loading;
};

std::vector<std::filesystem::path> DefaultRoots() { return {"assets/resources", "build/generated/resources"}; }

State& S() {
    // Never deleted, so it can still be reached while other statics are destroyed. The folders are
    // filled in here by hand because SetRoots calls S(), which must not be re-entered during its
    // own initialization.
    static State* state = [] {
        auto* s = new State;
        s->roots = DefaultRoots();
        for (const auto& r : s->roots) s->folders.push_back(std::make_shared<FolderProvider>(r));
        return s;
    }();
    return *state;
}

// Search order: folders in root order, then mounts in the order they were added, so a folder's
// file hides a mounted one at the same path. The pointers are borrowed and hold only until roots
// or mounts change.
std::vector<const ResourceProvider*> Sources() {
    State& s = S();
    std::vector<const ResourceProvider*> out;
    for (const auto& f : s.folders) out.push_back(f.get());
    for (const auto& [id, p] : s.mounts) out.push_back(p.get());
    return out;
}

// Without a '/' rfind gives npos, and npos + 1 is 0, so the whole path is the name.
std::string NameOfPath(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Marks a file as being loaded for as long as it lives.
class LoadingMark {
public:
    // Marks must nest: the destructor pops the last entry, whichever it is.
    explicit LoadingMark(std::string key) { S().loading.push_back(std::move(key)); }
    ~LoadingMark() { S().loading.pop_back(); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
};

// "forms a cycle: A → B → A" when the key is already being loaded.
std::optional<std::string> CycleThrough(const std::string& key) {
    // The chain starts at the first use of the key: with X, A, B loading and A asked for, it reads
    // "A -> B -> A".
    const auto& loading = S().loading;
    auto it = std::find(loading.begin(), loading.end(), key);
    if (it == loading.end()) return std::nullopt;
    std::string chain;
    for (; it != loading.end(); ++it) chain += *it + " -> ";
    return "forms a cycle: " + chain + key;
}

void Missing(std::string* whyMissing, const std::string& why, const std::string& what) {
    // Either the caller gets the reason or it is logged, not both, so an outer call can add its
    // own label without a double entry.
    if (whyMissing) {
        *whyMissing = why;
    } else {
        Log::Write("RESOURCES", what + " " + why + "; it loads as nothing");
    }
}

// "has content errors (file: /pointer: reason)", naming the first so that a nested failure
// (a cycle further down) is understandable from the outer file.
std::string FirstError(const ContentReport& report) {
    if (report.Errors().empty()) return "has content errors";
    return "has content errors (" + report.Errors()[0].ToString() + ")";
}

}  // namespace

// ---------------------------------------------------------------- sources

void Resources::SetRoots(std::vector<std::filesystem::path> folders) {
    State& s = S();
    s.roots = std::move(folders);
    s.folders.clear();
    for (const auto& r : s.roots) s.folders.push_back(std::make_shared<FolderProvider>(r));
}

std::vector<std::filesystem::path> Resources::Roots() { return S().roots; }

int Resources::Mount(std::shared_ptr<ResourceProvider> provider) {
    State& s = S();
    if (!provider) return 0;
    // Ids start at 1, so the 0 returned for a null provider matches no mount.
    const int id = s.nextMountId++;
    s.mounts.emplace_back(id, std::move(provider));
    return id;
}

void Resources::Unmount(int id) {
    std::erase_if(S().mounts, [id](const auto& m) { return m.first == id; });
}

std::optional<Resources::File> Resources::ReadFile(std::string_view path, std::string_view suffix,
                                                   std::string* whyMissing) {
    if (!IsSafeResourcePath(path)) {
        Missing(whyMissing, "has an unsafe path (refused)", "'" + std::string(path) + "'");
        return std::nullopt;
    }
    const std::string wanted = std::string(path) + std::string(suffix);
    const auto sources = Sources();
    // An exact match in any source beats a case-insensitive one in an earlier source, hence two
    // full passes.
    for (const ResourceProvider* source : sources) {
        if (auto bytes = source->ReadBytes(wanted)) return File{std::string(path), std::move(*bytes)};
    }
    for (const ResourceProvider* source : sources) {
        std::optional<std::string> found = source->FindIgnoringCase(wanted);
        if (!found || found->size() < suffix.size()) continue;
        if (auto bytes = source->ReadBytes(*found)) {
            // Hands back the spelling found: "Clues/Old Key.asset.json" has 24 characters, minus
            // 11 for the suffix leaves "Clues/Old Key".
            return File{found->substr(0, found->size() - suffix.size()), std::move(*bytes)};
        }
    }
    Missing(whyMissing, "does not exist", "'" + wanted + "'");
    return std::nullopt;
}

// ---------------------------------------------------------------- data assets and templates

namespace {

// The shared path of data assets and templates: the cache under the asked and the found
// spelling, cycle detection while the file's own references load, and the report logged.
template <class T, class Build>
std::shared_ptr<T> LoadCached(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache, std::string_view path,
                              const char* suffix, const char* what, std::string* whyMissing, const Build& build) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string label = std::string(what) + " '" + std::string(path) + "'";
    std::string why;
    // Passing &why keeps ReadFile from logging, so the message can carry the label.
    std::optional<Resources::File> file = Resources::ReadFile(path, suffix, &why);
    if (!file) {
        Missing(whyMissing, why, label);
        return nullptr;
    }
    // The file may be cached under its found spelling; the alias added here lets the next call
    // with this spelling stop at the first lookup.
    if (auto it = cache.find(file->path); it != cache.end()) {
        cache.emplace(std::string(path), it->second);
        return it->second;
    }
    const std::string key = file->path + suffix;
    // Checked on the found spelling, suffix included, so a different letter case does not hide a
    // cycle, and a template and a data asset at one path stay apart.
    if (auto cycle = CycleThrough(key)) {
        Missing(whyMissing, *cycle, label);
        return nullptr;
    }
    ContentReport report;
    std::shared_ptr<T> loaded;
    {
        // In its own scope, so the mark covers just the build, during which nested loads may come
        // back into this function.
        LoadingMark mark(key);
        const std::string_view text(reinterpret_cast<const char*>(file->bytes.data()), file->bytes.size());
        loaded = build(key, text, report, file->path);
    }
    // Also runs on success, since warnings do not stop a load.
    report.Log();
    // Failures are not cached, so the next request reads the file again.
    if (!loaded) {
        Missing(whyMissing, FirstError(report), label);
        return nullptr;
    }
    cache.emplace(file->path, loaded);
    if (file->path != path) cache.emplace(std::string(path), loaded);
    return loaded;
}

}  // namespace

std::shared_ptr<DataAsset> Resources::LoadDataAsset(std::string_view path, std::string* whyMissing) {
    return LoadCached(S().dataAssets, path, DataAsset::FILE_SUFFIX, "data asset", whyMissing,
                      [](const std::string& file, std::string_view text, ContentReport& report,
                         const std::string& resourcePath) {
                          return ContentLoader::LoadDataAsset(file, text, report, resourcePath,
                                                              NameOfPath(resourcePath));
                      });
}

std::shared_ptr<Template> Resources::LoadTemplate(std::string_view path, std::string* whyMissing) {
    return LoadCached(S().templates, path, Template::FILE_SUFFIX, "template", whyMissing,
                      [](const std::string& file, std::string_view text, ContentReport& report,
                         const std::string& resourcePath) {
                          return Template::FromText(file, text, report, resourcePath);
                      });
}

void Resources::ReportWrongType(std::string_view path, std::type_index wanted) {
    Log::Write("RESOURCES", "data asset '" + std::string(path) + "' is not a " + TypeRegistry::NameOf(wanted) +
                                "; it loads as nothing");
}

// ---------------------------------------------------------------- other kinds

void Resources::RegisterKind(std::type_index kind, std::string suffix, KindLoader loader) {
    S().kinds[kind] = Kind{std::move(suffix), std::move(loader), nullptr, nullptr};
}

void Resources::RegisterKindResolver(std::type_index kind, KindResolver resolve, KindExists exists) {
    // No suffix and no loader: a set resolver makes LoadKind skip the file branch.
    S().kinds[kind] = Kind{{}, nullptr, std::move(resolve), std::move(exists)};
}

bool Resources::HasKind(std::type_index kind) { return S().kinds.count(kind) > 0; }

std::shared_ptr<void> Resources::LoadKind(std::type_index kind, std::string_view path) {
    State& s = S();
    auto k = s.kinds.find(kind);
    if (k == s.kinds.end()) {
        Log::Write("RESOURCES", "no loader for " + TypeRegistry::NameOf(kind) + " ('" + std::string(path) + "')");
        return nullptr;
    }
    const auto cacheKey = std::make_pair(kind, std::string(path));
    if (auto it = s.others.find(cacheKey); it != s.others.end()) return it->second;
    if (k->second.resolve) {
        // ReadFile checks the path for the file branch; a resolver bypasses it, so the check is
        // made here.
        if (!IsSafeResourcePath(path)) {
            Log::Write("RESOURCES", "refused the unsafe path '" + std::string(path) + "'");
            return nullptr;
        }
        std::shared_ptr<void> resolved = k->second.resolve(std::string(path));
        if (!resolved) {
            Log::Write("RESOURCES", TypeRegistry::NameOf(kind) + " '" + std::string(path) + "' does not exist; it loads as nothing");
            return nullptr;
        }
        s.others.emplace(cacheKey, resolved);
        return resolved;
    }
    // Called without whyMissing, so ReadFile logs the reason itself.
    std::optional<File> file = ReadFile(path, k->second.suffix);
    if (!file) return nullptr;
    std::shared_ptr<void> loaded = k->second.loader(file->bytes, file->path);
    if (!loaded) {
        Log::Write("RESOURCES", "'" + file->path + k->second.suffix + "' could not be read; it loads as nothing");
        return nullptr;
    }
    // Stored under the asked spelling only, while the loader got the found one.
    s.others.emplace(cacheKey, loaded);
    return loaded;
}

bool Resources::Exists(std::type_index kind, std::string_view path) {
    // For files this looks at the sources alone, not at caches or contents, so a file that exists
    // may still fail to load.
    std::string suffix;
    if (kind == std::type_index(typeid(Template))) {
        suffix = Template::FILE_SUFFIX;
    } else if (auto k = S().kinds.find(kind); k != S().kinds.end()) {
        if (k->second.exists) return IsSafeResourcePath(path) && k->second.exists(std::string(path));
        suffix = k->second.suffix;
    } else {
        // A type that is neither Template nor registered is taken for a data asset type.
        suffix = DataAsset::FILE_SUFFIX;
    }
    if (!IsSafeResourcePath(path)) return false;
    const std::string wanted = std::string(path) + suffix;
    const auto sources = Sources();
    for (const ResourceProvider* source : sources) {
        if (source->Contains(wanted)) return true;
    }
    for (const ResourceProvider* source : sources) {
        if (source->FindIgnoringCase(wanted)) return true;
    }
    return false;
}

// ---------------------------------------------------------------- templates and clones

Object* Resources::Instantiate(std::string_view templatePath, Object* parent) {
    std::shared_ptr<Template> source = LoadTemplate(templatePath);
    return source ? Instantiate(*source, parent) : nullptr;
}

Object* Resources::Instantiate(const Template& source, Object* parent) { return World::Adopt(source.Build(), parent); }

Object* Resources::Instantiate(const Object& original, Object* parent) {
    return World::Adopt(ObjectCloner::Clone(original), parent);
}

std::unique_ptr<Object> Resources::Clone(const Object& original) { return ObjectCloner::Clone(original); }

void Resources::ReleaseAll() {
    State& s = S();
    // Drops the caches' shares only: objects still held elsewhere live on, and a later load makes
    // a new one beside them.
    s.dataAssets.clear();
    s.templates.clear();
    s.others.clear();
}

void Resources::Reset() {
    // Registered kinds and the mount id counter survive, so an id from before does not match a
    // later mount.
    ReleaseAll();
    State& s = S();
    s.mounts.clear();
    SetRoots(DefaultRoots());
}

}  // namespace stage
