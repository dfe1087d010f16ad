#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Template.h"

namespace stage {

class Object;
class ResourceProvider;

// Resources by path, as the game names them ("Chapters/Chapter 1", "Characters/" + id): data
// assets ("<path>.asset.json"), templates ("<path>.template.json") and the kinds other
// subsystems register (sprites, clips, fonts). Sources are searched in order: the folder roots
// (assets/resources, then the pipeline's generated resources), then mounted providers; the
// exact spelling first, then a spelling that differs only in letter case. A missing asset
// loads as null with a diagnostic; an unsafe path (absolute, "..", backslash, NUL) is refused.
// Loaded assets are cached until ReleaseAll. Main thread only.
class Resources {
public:
    // --- Sources
    // Default: "assets/resources" and "build/generated/resources", relative to the working folder.
    static void SetRoots(std::vector<std::filesystem::path> folders);
    static std::vector<std::filesystem::path> Roots();
    // Adds a source searched after the folders (a packed file); returns an id for Unmount.
    static int Mount(std::shared_ptr<ResourceProvider> provider);
    static void Unmount(int id);

    // --- Loading
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path);
    // With `whyMissing` the caller reports the failure itself and nothing is logged.
    static std::shared_ptr<DataAsset> LoadDataAsset(std::string_view path, std::string* whyMissing = nullptr);
    static std::shared_ptr<Template> LoadTemplate(std::string_view path, std::string* whyMissing = nullptr);

    // Other kinds: the subsystem that owns the type registers how its files are read.
    using KindLoader =
        std::function<std::shared_ptr<void>(const std::vector<uint8_t>& bytes, const std::string& resourcePath)>;
    static void RegisterKind(std::type_index kind, std::string suffix, KindLoader loader);
    // A kind whose resources are not one file each (sprites cut from atlas pages, clips in more
    // than one format): the resolver finds and loads one by path; `exists` answers without
    // loading. Results are cached like other kinds.
    using KindResolver = std::function<std::shared_ptr<void>(const std::string& resourcePath)>;
    using KindExists = std::function<bool(const std::string& resourcePath)>;
    static void RegisterKindResolver(std::type_index kind, KindResolver resolve, KindExists exists);
    static bool HasKind(std::type_index kind);
    static std::shared_ptr<void> LoadKind(std::type_index kind, std::string_view path);
    // Whether a resource of the kind exists, without loading it.
    static bool Exists(std::type_index kind, std::string_view path);

    // The bytes of "<path><suffix>" from the first source that has it.
    struct File {
        std::string path;  // as the source spells it, without the suffix
        std::vector<uint8_t> bytes;
    };
    static std::optional<File> ReadFile(std::string_view path, std::string_view suffix, std::string* whyMissing = nullptr);

    // --- Templates and clones. New roots go into the active scene.
    static Object* Instantiate(std::string_view templatePath, Object* parent = nullptr);
    static Object* Instantiate(const Template& source, Object* parent = nullptr);
    static Object* Instantiate(const Object& original, Object* parent = nullptr);
    // A detached deep copy of a live or prototype tree: configuration fields copied, references
    // into the tree re-targeted to the copy, references outside it kept.
    static std::unique_ptr<Object> Clone(const Object& original);

    // Forgets every cached asset; whatever still holds one keeps it alive.
    static void ReleaseAll();
    // Back to the default roots, no mounts, empty cache (tests).
    static void Reset();

private:
    static void ReportWrongType(std::string_view path, std::type_index wanted);
};

template <class T>
std::shared_ptr<T> Resources::Load(std::string_view path) {
    if constexpr (std::is_same_v<T, Template>) {
        return LoadTemplate(path);
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
        std::shared_ptr<DataAsset> asset = LoadDataAsset(path);
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
        if (asset && !typed) ReportWrongType(path, typeid(T));
        return typed;
    } else {
        return std::static_pointer_cast<T>(LoadKind(typeid(T), path));
    }
}

}  // namespace stage
