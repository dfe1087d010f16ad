/*
 * Turns a source folder into one zip archive with a manifest of sizes and hashes, and proves that
 * it can be read back. Pack drives the steps: the folder name gives the names, the collectors fill
 * one map from resource path to bytes, the content check loads the templates and data assets from
 * that map, and the writer stores it. The collectors and the check add to a shared error list, and
 * Pack stops at set points when the list is not empty. Because the map is sorted, the manifest,
 * the archive and the read-back comparison all use the same order.
 */
#include "tools/pack/ChapterPacker.h"

#include <minizip/zip.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/pack/PackedFile.h"
#include "engine/assets/pack/PackedManifest.h"
#include "engine/assets/pack/Sha256.h"

namespace hog::tools {

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// The package types as the server spells them.
constexpr const char* PACKAGES[] = {"part_1", "part_2", "cases", "christmas"};
// Chapters of the first package below this number ship with the game; so does location 1.
constexpr int INSTALLED_PART_1_CHAPTERS = 4;
constexpr int INSTALLED_META_LOCATION = 1;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The length test has to come first: with a suffix longer than the text the unsigned subtraction
// would wrap round.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A decimal number as the game writes it: digits, no sign, no leading zero.
std::optional<int> Decimal(std::string_view text) {
    // At most six characters keeps the value far inside int. "12" gives 12 and "0" gives 0, while
    // "012" and "1234567" give nothing; one spelling per number means one folder name per chapter.
    if (text.empty() || text.size() > 6 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text, so "5a" does not pass as 5.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An empty file is a valid result with no bytes: copying nothing sets the fail bit on the string
// stream, not on the file stream tested here. Nothing is returned only when the file cannot be
// opened or the read breaks.
std::optional<Bytes> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    const std::string s = text.str();
    return Bytes(s.begin(), s.end());
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The first root holding the resource file.
std::optional<fs::path> FindInRoots(const std::vector<fs::path>& roots, const std::string& relative) {
    std::error_code ec;
    // The order of the roots is their priority; a file in an earlier root hides one of the same
    // path in a later root.
    for (const fs::path& root : roots) {
        const fs::path candidate = root / relative;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// Every file of the source folder by its resource path. Hidden files (".gitkeep") are not
// content; links and other special files are refused so the archive holds only what is there.
void CollectSource(const fs::path& source, std::map<std::string, Bytes>& entries, std::vector<std::string>& errors) {
    std::error_code ec;
    // An error while walking ends the loop and is reported after it, so a half-read folder does
    // not pass for a complete one.
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relativePath = fs::relative(it->path(), source, ec);
        const std::string relative = relativePath.generic_string();
        if (it->path().filename().string().starts_with(".")) {
            // Without this the walk would still go down into a hidden folder and pack the files
            // inside whose own names have no leading dot.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // This must come before the directory and regular-file tests, since those look through a
        // link at its target.
        if (it->is_symlink()) {
            errors.push_back(relative + ": links are not packed; copy the file in");
            continue;
        }
        if (it->is_directory()) continue;
        if (!it->is_regular_file()) {
            errors.push_back(relative + ": not a regular file");
            continue;
        }
        // The settings only steer the packing, and the manifest is generated anew and written as
        // its own entry. The whole relative path is compared, so a file of the same name in a
        // subfolder is packed like any other.
        if (relative == ChapterPacker::SETTINGS_FILE || relative == stage::PackedManifest::FILE_NAME) continue;
        if (!stage::IsSafeResourcePath(relative)) {
            errors.push_back(relative + ": not a usable resource path (spaces are fine; no backslash or control characters)");
            continue;
        }
        std::optional<Bytes> bytes = ReadBytes(it->path());
        if (!bytes) {
            errors.push_back(relative + ": cannot be read");
            continue;
        }
        entries.emplace(relative, std::move(*bytes));
    }
    if (ec) errors.push_back(source.string() + ": " + ec.message());
}

// The voice sets of the conversations under the folders pack.json names, from the index the
// voice step writes: one "<set>.asset.json" per conversation at the top of the file, listing
// its clips, and the clips themselves at their resource paths.
void CollectVoices(const fs::path& source, const std::vector<fs::path>& roots, std::map<std::string, Bytes>& entries,
                   std::vector<std::string>& errors) {
    const fs::path settingsFile = source / ChapterPacker::SETTINGS_FILE;
    std::error_code ec;
    // The settings file is optional; a folder without one simply asks for no voices.
    if (!fs::exists(settingsFile, ec)) return;
    const std::string where = std::string(ChapterPacker::SETTINGS_FILE);
    const std::optional<Bytes> settingsBytes = ReadBytes(settingsFile);
    const nlohmann::json settings = nlohmann::json::parse(settingsBytes ? Text(*settingsBytes) : "", nullptr, false);
    if (!settings.is_object()) {
        errors.push_back(where + ": not a JSON object");
        return;
    }
    // Unknown fields are reported here for both collectors, so a misspelled key cannot silently
    // drop its voices or pictures.
    for (const auto& [key, value] : settings.items()) {
        if (key != "voices" && key != "pictures") errors.push_back(where + ": unknown field \"" + key + "\"");
    }
    if (!settings.contains("voices")) return;
    const nlohmann::json& voices = settings["voices"];
    if (!voices.is_array()) {
        errors.push_back(where + ": \"voices\" must be an array of conversation folders");
        return;
    }
    std::vector<std::string> folders;
    for (const auto& v : voices) {
        if (!v.is_string() || !stage::IsSafeResourcePath(v.get<std::string>())) {
            errors.push_back(where + ": \"voices\" holds " + v.dump() + ", not a resource folder");
            return;
        }
        folders.push_back(v.get<std::string>());
    }
    // An empty list asks for nothing, so no voice index is needed either.
    if (folders.empty()) return;

    const std::optional<fs::path> indexFile = FindInRoots(roots, ChapterPacker::VOICE_INDEX);
    if (!indexFile) {
        errors.push_back(where + ": voices asked for, but no " + std::string(ChapterPacker::VOICE_INDEX) +
                         " in the resource roots (build the voices first)");
        return;
    }
    const std::optional<Bytes> indexBytes = ReadBytes(*indexFile);
    const nlohmann::json index = nlohmann::json::parse(indexBytes ? Text(*indexBytes) : "", nullptr, false);
    if (!index.is_object() || !index.contains("conversations") || !index["conversations"].is_array()) {
        errors.push_back(indexFile->string() + ": not a voice index");
        return;
    }
    std::set<std::string> usedFolders;
    for (const auto& c : index["conversations"]) {
        // A missing key yields a null default, which fails the type test just as a value of the
        // wrong type does. After this test the fields can be read without further checks.
        if (!c.is_object() || !c.value("conversation", nlohmann::json()).is_string() ||
            !c.value("set", nlohmann::json()).is_string() || !c.value("clips", nlohmann::json()).is_array()) {
            errors.push_back(indexFile->string() + ": a conversation entry lacks conversation, set or clips");
            return;
        }
        const std::string conversation = c["conversation"];
        // The added slash makes the match stop at a folder boundary: "talks/one" takes
        // "talks/one/a" but not "talks/one_more/a".
        const auto folder = std::find_if(folders.begin(), folders.end(), [&](const std::string& f) {
            return StartsWith(conversation, f + "/");
        });
        if (folder == folders.end()) continue;
        usedFolders.insert(*folder);
        const std::string set = c["set"];
        const std::string setEntry = set + stage::DataAsset::FILE_SUFFIX;
        // The set's asset goes to the top of the archive, so its name may not contain a slash.
        if (!stage::IsSafeResourcePath(setEntry) || set.find('/') != std::string::npos) {
            errors.push_back(indexFile->string() + ": voice set name '" + set + "' is not a file name");
            continue;
        }
        nlohmann::json audios = nlohmann::json::array();
        for (const auto& clip : c["clips"]) {
            const std::string clipPath = clip.is_string() ? clip.get<std::string>() : std::string();
            const std::string clipEntry = clipPath + ".ogg";
            // The path is checked before it is joined to a root, so an unusable one is not looked
            // up at all.
            const std::optional<fs::path> clipFile =
                stage::IsSafeResourcePath(clipPath) ? FindInRoots(roots, clipEntry) : std::nullopt;
            std::optional<Bytes> clipBytes = clipFile ? ReadBytes(*clipFile) : std::nullopt;
            if (!clipBytes) {
                errors.push_back(conversation + ": voice clip '" + clipPath + "' is not in the resource roots");
                continue;
            }
            // Assignment, not emplace: a clip may be shared by several conversations, and taking
            // it again is no error. It also means that the copy from the roots replaces one of the
            // same path from the source folder.
            entries[clipEntry] = std::move(*clipBytes);
            audios.push_back(clipPath);
        }
        const nlohmann::json asset = {{"type", "ConversationAudio"}, {"audios", audios}};
        // Here a clash is an error, because a second set of the same name would hold other clips.
        // The first entry stays in the map, but the reported error keeps the archive from being
        // written.
        if (!entries.emplace(setEntry, ToBytes(asset.dump(1) + "\n")).second) {
            errors.push_back(setEntry + ": voice set name used twice (or by a file of the folder)");
        }
    }
    for (const std::string& f : folders) {
        // A listed folder that matched nothing is most likely misspelled or not voiced yet, so it
        // fails the build instead of giving a silent chapter.
        if (!usedFolders.count(f)) errors.push_back(where + ": no voiced conversation under '" + f + "'");
    }
}

// The generated pictures pack.json names ("pictures": resource paths of PNG files without the
// suffix), taken from the resource roots: backgrounds rasterized for this file alone.
void CollectPictures(const fs::path& source, const std::vector<fs::path>& roots, std::map<std::string, Bytes>& entries,
                     std::vector<std::string>& errors) {
    const fs::path settingsFile = source / ChapterPacker::SETTINGS_FILE;
    std::error_code ec;
    if (!fs::exists(settingsFile, ec)) return;
    const std::string where = std::string(ChapterPacker::SETTINGS_FILE);
    const std::optional<Bytes> settingsBytes = ReadBytes(settingsFile);
    const nlohmann::json settings = nlohmann::json::parse(settingsBytes ? Text(*settingsBytes) : "", nullptr, false);
    // Returns without an error because CollectVoices, which Pack calls first, has already reported
    // settings that are not an object.
    if (!settings.is_object() || !settings.contains("pictures")) return;
    const nlohmann::json& pictures = settings["pictures"];
    if (!pictures.is_array()) {
        errors.push_back(where + ": \"pictures\" must be an array of resource paths");
        return;
    }
    for (const auto& p : pictures) {
        const std::string path = p.is_string() ? p.get<std::string>() : std::string();
        if (path.empty() || !stage::IsSafeResourcePath(path)) {
            errors.push_back(where + ": \"pictures\" holds " + p.dump() + ", not a resource path");
            // Goes on to the next picture so that one run reports all the bad ones.
            continue;
        }
        const std::string entry = path + ".png";
        const std::optional<fs::path> file = FindInRoots(roots, entry);
        std::optional<Bytes> bytes = file ? ReadBytes(*file) : std::nullopt;
        if (!bytes) {
            errors.push_back(where + ": picture '" + path + "' is not in the resource roots (build the art first)");
            continue;
        }
        // Emplace also refuses a picture that the source folder already holds at the same path,
        // not only one listed twice.
        if (!entries.emplace(entry, std::move(*bytes)).second) errors.push_back(entry + ": named twice");
    }
}

// Loads every template and data asset of the file through the type registry, as the game will:
// unknown types and fields, wrong values and references to absent assets are all errors here.
void CheckContent(const fs::path& source, const std::vector<fs::path>& roots,
                  const std::map<std::string, Bytes>& entries, std::vector<std::string>& errors) {
    // The resource roots are global state, so they are saved here and put back below. A return
    // added in between would leave later loads searching this chapter's folder.
    const auto oldRoots = stage::Resources::Roots();
    // The source folder goes first, so a reference finds the chapter's own file before one of the
    // same path in the other roots.
    std::vector<fs::path> searched{source};
    searched.insert(searched.end(), roots.begin(), roots.end());
    stage::Resources::SetRoots(searched);
    // Drops what was loaded under the old roots, which could otherwise satisfy a reference that
    // the new roots cannot. The second release does the same for the chapter's assets before the
    // old roots return.
    stage::Resources::ReleaseAll();
    stage::ContentReport report;
    for (const auto& [path, bytes] : entries) {
        // The text comes from the map and not from disk, because the generated voice sets exist
        // only there.
        const std::string text = Text(bytes);
        if (EndsWith(path, stage::Template::FILE_SUFFIX)) {
            const std::string resourcePath = path.substr(0, path.size() - std::string_view(stage::Template::FILE_SUFFIX).size());
            stage::Template::FromText(path, text, report, resourcePath);
        } else if (EndsWith(path, stage::DataAsset::FILE_SUFFIX)) {
            const std::string resourcePath =
                path.substr(0, path.size() - std::string_view(stage::DataAsset::FILE_SUFFIX).size());
            // The last argument is the name after the final slash: "a/b" gives "b". With no slash,
            // rfind returns npos, and adding 1 wraps to 0, so the whole path is the name.
            stage::ContentLoader::LoadDataAsset(path, text, report, resourcePath,
                                                resourcePath.substr(resourcePath.rfind('/') + 1));
        }
    }
    stage::Resources::ReleaseAll();
    stage::Resources::SetRoots(oldRoots);
    for (const auto& e : report.Errors()) errors.push_back(e.ToString());
    // Warnings are added to the errors, so either kind stops the packing.
    for (const auto& e : report.Warnings()) errors.push_back(e.ToString());
}

// Size and hash are those of the unpacked bytes, whatever compression the archive uses. Nothing
// that varies between runs, such as a time, goes in, so equal entries give equal text.
std::string ManifestText(const std::string& name, const std::map<std::string, Bytes>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [path, bytes] : entries) {
        list.push_back({{"path", path},
                        {"size", bytes.size()},
                        {"sha256", stage::Sha256::ToHex(stage::Sha256::Of(bytes))}});
    }
    const nlohmann::json manifest = {{"format", stage::PackedManifest::FORMAT}, {"name", name}, {"entries", list}};
    return manifest.dump(1) + "\n";
}

// The archive: the manifest first, then the entries in path order, all dated 1980-01-01 so
// two builds of the same folder give the same bytes.
bool WriteArchive(const fs::path& file, const std::string& manifest, const std::map<std::string, Bytes>& entries,
                  std::string& error) {
    zipFile zip = zipOpen64(file.string().c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        error = "cannot create " + file.string();
        return false;
    }
    auto add = [&](const std::string& path, const void* data, size_t size) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 1980;
        // Months count from 0 here, so this is January.
        info.tmz_date.tm_mon = 0;
        info.tmz_date.tm_mday = 1;
        // Zero tells minizip to take the date from the fields above.
        info.dosDate = 0;
        // Clips are compressed already; deflating them again only costs the player time.
        const bool stored = EndsWith(path, ".ogg") || EndsWith(path, ".png");
        // Method 0 stores the bytes as they are; everything else is deflated at the highest level,
        // 9. The final 0 leaves zip64 off for the entry, so its size has to stay below 4 GB.
        if (zipOpenNewFileInZip64(zip, path.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                                  stored ? 0 : 9, 0) != ZIP_OK) {
            return false;
        }
        // An empty entry skips the write, as there is nothing to hand over and its data pointer
        // may be null.
        const bool written = size == 0 || zipWriteInFileInZip(zip, data, unsigned(size)) == ZIP_OK;
        // The close stands first in the condition so that it runs even after a failed write.
        return zipCloseFileInZip(zip) == ZIP_OK && written;
    };
    bool ok = add(stage::PackedManifest::FILE_NAME, manifest.data(), manifest.size());
    for (auto it = entries.begin(); ok && it != entries.end(); ++it) {
        ok = add(it->first, it->second.data(), it->second.size());
        if (!ok) error = "cannot write entry " + it->first;
    }
    // The archive is closed on every path past the opening, which releases the handle. A failure
    // here is reported only if nothing failed earlier, so the first cause is kept.
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        ok = false;
        error = "cannot finish " + file.string();
    }
    // Only a failed manifest gets here without a message, which relies on the caller passing in an
    // empty error string.
    if (!ok && error.empty()) error = "cannot write the manifest";
    return ok;
}

}  // namespace

// Derives the object name from the folder name and refuses content that ships with the game.
// "part_2_chapter_12" gives "Chapter_12" and "meta_game_3" gives "3", while "part_1_chapter_3" is
// refused because 3 is below 4. The error text is written only when the caller passes a string for
// it.
std::optional<ChapterPacker::Names> ChapterPacker::NamesOf(const std::string& folderName, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Names> {
        if (error) *error = "'" + folderName + "' " + why;
        return std::nullopt;
    };
    constexpr std::string_view META = "meta_game_";
    if (StartsWith(folderName, META)) {
        const std::optional<int> index = Decimal(std::string_view(folderName).substr(META.size()));
        if (!index) return fail("needs a decimal location index after \"meta_game_\"");
        if (*index == INSTALLED_META_LOCATION) return fail("is a location installed with the game");
        return Names{folderName, std::to_string(*index)};
    }
    constexpr std::string_view CHAPTER = "_chapter_";
    for (const char* package : PACKAGES) {
        const std::string prefix = std::string(package) + std::string(CHAPTER);
        if (!StartsWith(folderName, prefix)) continue;
        const std::optional<int> chapter = Decimal(std::string_view(folderName).substr(prefix.size()));
        if (!chapter) return fail("needs a decimal chapter number after \"" + prefix + "\"");
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        if (std::string_view(package) == "part_1" && *chapter < INSTALLED_PART_1_CHAPTERS) {
            return fail("is a chapter installed with the game");
        }
        return Names{folderName, "Chapter_" + std::to_string(*chapter)};
    }
    return fail("is no server file name (<package>_chapter_<N> with package part_1, part_2, cases or christmas, "
                "or meta_game_<N>)");
}

ChapterPacker::Result ChapterPacker::Pack(const Request& request) {
    Result result;
    std::error_code ec;
    // A path ending in a slash has an empty file name; its parent path is the same folder without
    // the slash, so the name can be read from it below.
    const fs::path source = request.source.has_filename() ? request.source : request.source.parent_path();
    if (!fs::is_directory(source, ec)) {
        result.errors.push_back(source.string() + ": no such folder");
        return result;
    }
    std::string nameError;
    const std::optional<Names> names = NamesOf(source.filename().string(), &nameError);
    if (!names) {
        result.errors.push_back(nameError);
        return result;
    }
    result.names = *names;
    result.output = request.outFolder / names->serverName;

    std::map<std::string, Bytes> entries;
    CollectSource(source, entries, result.errors);
    const std::string top = names->objectName + stage::Template::FILE_SUFFIX;
    // Checked before voices and pictures are added, so the top object has to come from the source
    // folder itself.
    if (!entries.count(top)) {
        result.errors.push_back(source.string() + ": the file must hold its object as " + top + " at the top");
    }
    CollectVoices(source, request.resourceRoots, entries, result.errors);
    CollectPictures(source, request.resourceRoots, entries, result.errors);
    // The content check waits for a complete set of entries, since a file that failed to collect
    // would only cause further errors about missing references.
    if (!result.errors.empty()) return result;
    CheckContent(source, request.resourceRoots, entries, result.errors);
    if (!result.errors.empty()) return result;

    // A failure is not tested here; it shows when the archive cannot be created inside the folder.
    fs::create_directories(request.outFolder, ec);
    // The archive is built under a temporary name in the same folder, so the final name appears
    // only after the checks below and the rename stays within one file system.
    const fs::path partial = result.output.string() + ".partial";
    std::string writeError;
    if (!WriteArchive(partial, ManifestText(names->objectName, entries), entries, writeError)) {
        fs::remove(partial, ec);
        result.errors.push_back(writeError);
        return result;
    }

    // Read it back as the game will and make sure every byte arrives as packed.
    std::string openError;
    const std::shared_ptr<stage::PackedFile> reopened = stage::PackedFile::Open(partial.string(), &openError);
    if (!reopened) {
        result.errors.push_back("the packed-file reader refuses the result: " + openError);
    } else {
        std::vector<std::string> expected;
        for (const auto& [path, bytes] : entries) expected.push_back(path);
        // Both lists are compared in order, so the reader must give the paths sorted as in the
        // map, and without the manifest, which is not in the map.
        if (reopened->Name() != names->objectName || reopened->EntryPaths() != expected) {
            result.errors.push_back("the packed-file reader sees other names or entries than were packed");
        }
        for (const auto& [path, bytes] : entries) {
            if (reopened->ReadEntry(path) != bytes) result.errors.push_back(path + ": reads back different bytes");
        }
    }
    // A file that failed the read-back is removed, and an earlier output under the final name
    // stays untouched.
    if (!result.errors.empty()) {
        fs::remove(partial, ec);
        return result;
    }
    fs::rename(partial, result.output, ec);
    if (ec) {
        fs::remove(partial, ec);
        result.errors.push_back("cannot move the file into place at " + result.output.string());
        return result;
    }
    // The entry list is filled only on success, whereas names and output are set early; callers
    // should go by ok and not by a filled output path.
    for (const auto& [path, bytes] : entries) result.entries.push_back(path);
    result.ok = true;
    return result;
}

}  // namespace hog::tools
