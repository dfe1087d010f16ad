/*
 * Resolves a sprite path to an atlas frame or, failing that, to a whole PNG. The first lookup
 * builds an index from frame name to page table by walking the set's index, its atlases and their
 * pages; a page's picture is loaded when one of its frames is first asked for. Index and pages
 * belong to the current set, so switching sets drops both. A static initialiser registers the
 * library with the resource layer, which then calls Find and Exists for sprites.
 */
#include "engine/render/SpriteLibrary.h"

#include <nlohmann/json.hpp>

#include <map>
#include <typeindex>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace stage {

namespace {

// The index and the pages are valid for the current set only; UseSet clears them before changing
// it.
struct LibraryState {
    SpriteLibrary::Set set = SpriteLibrary::Set::FULL;
    bool indexed = false;
    std::map<std::string, std::string> framePage;  // frame name -> page table path (no suffix)
    // A null entry marks a page that failed to load.
    std::map<std::string, std::shared_ptr<SpriteAtlas>> pages;
};

// Not deleted at exit, so lookups made during static destruction still find it.
LibraryState& L() {
    static LibraryState* state = new LibraryState;
    return *state;
}

std::string FolderOf(SpriteLibrary::Set set) { return set == SpriteLibrary::Set::FULL ? "atlases/full/" : "atlases/half/"; }

std::string SetFolder() { return FolderOf(L().set); }

// Reads a resource quietly: a missing one is the caller's to report.
std::optional<Resources::File> ReadQuietly(const std::string& path, const char* suffix) {
    std::string why;
    return Resources::ReadFile(path, suffix, &why);
}

// A missing file gives nothing and stays silent, while a file that is there but is not a JSON
// object is logged.
std::optional<nlohmann::json> ReadJson(const std::string& path) {
    auto file = ReadQuietly(path, ".json");
    if (!file) return std::nullopt;
    auto json = nlohmann::json::parse(file->bytes.begin(), file->bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Write("SPRITES", "'" + path + ".json' is not a readable table");
        return std::nullopt;
    }
    return json;
}

// Tables may list names with or without the suffix, while ReadJson adds it itself: page0.json and
// page0 both give page0. A bare .json is left as it is, since nothing would remain.
std::string WithoutJson(const std::string& name) {
    return name.size() > 5 && name.ends_with(".json") ? name.substr(0, name.size() - 5) : name;
}

void BuildIndex() {
    LibraryState& l = L();
    if (l.indexed) return;
    // Set before any reading, so a missing or broken index is not read again on each lookup. Reset
    // is what allows another try.
    l.indexed = true;
    const std::string folder = SetFolder();
    auto set = ReadJson(folder + "atlases");
    if (!set) return;  // no pipeline output: only plain PNG sprites resolve
    const auto atlases = set->find("atlases");
    if (atlases == set->end() || !atlases->is_array()) return;
    for (const auto& atlasName : *atlases) {
        // A bad entry at any level is skipped, and the remaining atlases and pages are still
        // indexed.
        if (!atlasName.is_string()) continue;
        auto atlas = ReadJson(folder + WithoutJson(atlasName.get<std::string>()));
        if (!atlas) continue;
        const auto pages = atlas->find("pages");
        if (pages == atlas->end() || !pages->is_array()) continue;
        for (const auto& pageName : *pages) {
            if (!pageName.is_string()) continue;
            const std::string pagePath = folder + WithoutJson(pageName.get<std::string>());
            auto page = ReadJson(pagePath);
            if (!page) continue;
            const auto frames = page->find("frames");
            if (frames == page->end() || !frames->is_object()) continue;
            // emplace keeps the first entry, so when two pages hold the same frame name, the page
            // listed earlier wins.
            for (const auto& [frame, value] : frames->items()) l.framePage.emplace(frame, pagePath);
        }
    }
}

// Returns the atlas for a page, loading it on the first request. The result can be null, and
// callers must check it.
std::shared_ptr<SpriteAtlas> Page(const std::string& pagePath) {
    LibraryState& l = L();
    if (auto it = l.pages.find(pagePath); it != l.pages.end()) return it->second;
    std::shared_ptr<SpriteAtlas> atlas;
    auto table = ReadQuietly(pagePath, ".json");
    if (table) {
        // Kept as text because SpriteAtlas::Parse reads the whole table again once the picture is
        // ready.
        const std::string text(table->bytes.begin(), table->bytes.end());
        const auto json = nlohmann::json::parse(text, nullptr, false);
        // A table of the wrong shape reads as naming no picture rather than throwing.
        auto field = [&](const char* key) { return json.is_object() ? json.find(key) : json.end(); };
        const auto textureField = field("texture");
        const std::string textureName =
            textureField != json.end() && textureField->is_string() ? textureField->get<std::string>() : std::string();
        // Keeps the trailing slash: atlases/full/page0 gives atlases/full/. Without a slash, npos
        // + 1 wraps to 0 and the folder is empty.
        const std::string folder = pagePath.substr(0, pagePath.rfind('/') + 1);
        // The suffix is cut because ReadQuietly adds it again; the resulting path also serves as
        // the texture's name.
        const std::string texturePath =
            folder + (textureName.ends_with(".png") ? textureName.substr(0, textureName.size() - 4) : textureName);
        std::string error;
        // Opaque pages are decoded straight into the screen's format.
        const auto opaqueField = field("opaque");
        const bool opaque = opaqueField != json.end() && opaqueField->is_boolean() && opaqueField->get<bool>();
        // The fast copy of the page when the table names one beside it; the PNG otherwise.
        std::shared_ptr<Texture> texture;
        const auto pixelsField = field("pixels");
        if (pixelsField != json.end() && pixelsField->is_string()) {
            const std::string pixels = pixelsField->get<std::string>();
            // The fast copy must be a plain file name beside the table. Any other name is passed
            // over without a message, and the PNG is used.
            if (pixels.ends_with(".zpx") && pixels.find('/') == std::string::npos && pixels.find('\\') == std::string::npos) {
                auto fast = ReadQuietly(folder + pixels.substr(0, pixels.size() - 4), ".zpx");
                if (fast) texture = Texture::FromFastPage(fast->bytes, texturePath, opaque, &error);
                if (!texture) {
                    Log::Write("SPRITES", "atlas page '" + pagePath + "': fast copy " + pixels + " unusable (" +
                                              (fast ? error : std::string("missing")) + "), reading the PNG");
                }
            }
        }
        // The PNG is read only when the fast copy gave no texture and the table names a picture.
        auto png = texture || textureName.empty() ? std::nullopt : ReadQuietly(texturePath, ".png");
        if (png) texture = Texture::FromPng(png->bytes, texturePath, opaque, &error);
        // Frees the compressed bytes before the frames are built; the texture has its own pixels
        // by now.
        png.reset();
        if (texture) {
            atlas = SpriteAtlas::Parse(text, std::move(texture), pagePath);
        } else {
            Log::Write("SPRITES", "atlas page '" + pagePath + "' has no readable picture " + error);
        }
    }
    l.pages[pagePath] = atlas;  // a broken page is remembered, not retried every frame
    return atlas;
}

// Makes a sprite of a standalone PNG with a centred pivot and the default pixels per unit. The
// result is not kept here, so each call decodes the file again and makes a separate texture.
std::shared_ptr<Sprite> WholePicture(const std::string& path) {
    auto png = ReadQuietly(path, ".png");
    if (!png) return nullptr;
    Image image;
    std::string error;
    if (!Image::DecodePng(png->bytes, image, &error)) {
        Log::Write("SPRITES", "'" + path + ".png' is not a readable picture: " + error);
        return nullptr;
    }
    auto texture = Texture::FromImage(image, path);
    return texture ? Sprite::FromTexture(texture) : nullptr;
}

// Content names sprites by path; the resource layer asks this library for them.
const bool sRegistered = [] {
    // An undecodable PNG gives null instead of an empty image.
    Resources::RegisterKind(typeid(Image), ".png", [](const std::vector<uint8_t>& bytes, const std::string&) {
        auto image = std::make_shared<Image>();
        return Image::DecodePng(bytes, *image) ? std::static_pointer_cast<void>(image) : nullptr;
    });
    // Sprites have no single file suffix, so the kind is answered by these two functions. The
    // casts to void erase the type but keep the shared ownership.
    Resources::RegisterKindResolver(
        typeid(Sprite), [](const std::string& path) { return std::static_pointer_cast<void>(SpriteLibrary::Find(path)); },
        [](const std::string& path) { return SpriteLibrary::Exists(path); });
    return true;
}();

}  // namespace

void SpriteLibrary::UseSet(Set set) {
    if (set == L().set) return;
    // Reset comes first because the stored page paths contain the old set's folder. Sprites
    // already handed out keep their textures and still show the old set.
    Reset();
    L().set = set;
}

SpriteLibrary::Set SpriteLibrary::CurrentSet() { return L().set; }

int SpriteLibrary::LinesOf(Set set) { return set == Set::FULL ? 1080 : 540; }

SpriteLibrary::Set SpriteLibrary::SetForScreen(int screenHeight) {
    // Smallest first; a set without its index was not installed on this device.
    for (const Set set : {Set::HALF, Set::FULL}) {
        // With both sets installed, 540 lines gives HALF and 720 gives FULL. A screen of 1440 fits
        // neither and falls through to FULL, as does a device with no index.
        if (screenHeight <= LinesOf(set) && ReadQuietly(FolderOf(set) + "atlases", ".json")) return set;
    }
    return Set::FULL;
}

std::shared_ptr<Sprite> SpriteLibrary::Find(const std::string& path) {
    (void)sRegistered;
    BuildIndex();
    LibraryState& l = L();
    if (auto it = l.framePage.find(path); it != l.framePage.end()) {
        auto atlas = Page(it->second);
        // The page may have failed to load or skipped this frame as invalid; a PNG at the same
        // path is then tried.
        if (auto sprite = atlas ? atlas->Find(path) : nullptr) return sprite;
    }
    return WholePicture(path);
}

// Answers from the index without loading the page, so true does not promise that Find can make the
// sprite. The fallback asks for the Image kind, since asking for Sprite would lead back into this
// function.
bool SpriteLibrary::Exists(const std::string& path) {
    BuildIndex();
    return L().framePage.count(path) > 0 || Resources::Exists(typeid(Image), path);
}

std::vector<std::string> SpriteLibrary::FrameNames() {
    BuildIndex();
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted and without repeats.
    for (const auto& [name, page] : L().framePage) names.push_back(name);
    return names;
}

// Keeps the chosen set. The index is rebuilt by the next lookup, and sprites still in use keep
// their textures alive.
void SpriteLibrary::Reset() {
    LibraryState& l = L();
    l.indexed = false;
    l.framePage.clear();
    l.pages.clear();
}

}  // namespace stage
