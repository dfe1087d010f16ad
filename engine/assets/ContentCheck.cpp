/*
 * Checks an assets folder by loading its scenes, templates and data assets through ContentLoader,
 * then comparing files with each other in ways a single load cannot. Run drives it all: it points
 * the process-wide Resources roots and scenes folder at the content, loads, checks languages,
 * string tables and glyphs, and puts the old settings back at the end. Problems gather in the
 * report of one Result, and a bad file does not stop the files after it. Order matters, since
 * loading and the font lookup depend on the roots in force, and the string table check relies on
 * the language check having run.
 */
#include "engine/assets/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <set>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/StringTable.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

namespace stage {

namespace {

// The size test comes first because the subtraction would wrap around for a text shorter than the
// suffix.
bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A folder that does not exist gives an empty list, so callers can pass optional folders without
// testing for them.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder, std::string_view suffix,
                                              bool recursive) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    auto add = [&](const std::filesystem::directory_entry& e) {
        if (e.is_regular_file() && EndsWith(e.path().filename().string(), suffix)) out.push_back(e.path());
    };
    if (recursive) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) add(e);
    } else {
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) add(e);
    }
    // Directory iteration order is unspecified; sorting keeps the order of loading and of reported
    // errors the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Binary mode hands the parsers the bytes exactly as stored, with no line-end translation. A file
// that cannot be opened reads as an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The path must already end with the suffix, as nothing here tests it. Paths from FilesUnder with
// the same suffix meet this.
std::string WithoutSuffix(const std::string& path, std::string_view suffix) {
    return path.substr(0, path.size() - suffix.size());
}

// Loads the templates and data assets under one resource folder, as the game will.
void LoadResourceFiles(const std::filesystem::path& resources, ContentCheck::Result& result) {
    for (const auto& file : FilesUnder(resources, Template::FILE_SUFFIX, true)) {
        ++result.filesChecked;
        ContentLoader::LoadObjectTree(file.string(), ReadText(file), result.report);
    }
    for (const auto& file : FilesUnder(resources, DataAsset::FILE_SUFFIX, true)) {
        ++result.filesChecked;
        // The path below the resource root, with forward slashes on every platform and no suffix:
        // a file in folder ui named menu plus the suffix becomes "ui/menu".
        const std::string relative =
            WithoutSuffix(std::filesystem::relative(file, resources).generic_string(), DataAsset::FILE_SUFFIX);
        // The last argument is the part after the final slash, "menu" for "ui/menu". Without a
        // slash rfind returns npos, and npos + 1 wraps to 0, so the whole text is the name.
        ContentLoader::LoadDataAsset(file.string(), ReadText(file), result.report, relative,
                                     relative.substr(relative.rfind('/') + 1));
    }
}

// Every localized asset in every language: the union of the paths under the ten language
// folders, each looked for in all ten. A folder for a language the game does not have is an
// error too, since nothing would ever load from it.
void CheckLanguages(const std::filesystem::path& resources, ContentReport& report) {
    const std::filesystem::path languages = resources / "languages";
    std::error_code ec;
    if (!std::filesystem::is_directory(languages, ec)) return;
    const std::set<std::string> known(std::begin(ContentCheck::LANGUAGES), std::end(ContentCheck::LANGUAGES));
    // Looks at plain files as well as folders, so a stray file directly under languages is
    // reported too.
    for (const auto& entry : std::filesystem::directory_iterator(languages, ec)) {
        const std::string code = entry.path().filename().string();
        if (!known.count(code)) report.Error(entry.path().string(), "", "'" + code + "' is not one of the game's languages");
    }
    std::map<std::string, std::set<std::string>> presentIn;  // relative path -> languages
    for (const char* code : ContentCheck::LANGUAGES) {
        const std::filesystem::path folder = languages / code;
        for (const char* suffix : {DataAsset::FILE_SUFFIX, StringTable::FILE_SUFFIX}) {
            for (const auto& file : FilesUnder(folder, suffix, true)) {
                // Paths are taken relative to the language's own folder, so the same asset in two
                // languages lands on one key and its codes collect in one set.
                presentIn[std::filesystem::relative(file, folder).generic_string()].insert(code);
            }
        }
    }
    for (const auto& [relative, codes] : presentIn) {
        for (const char* code : ContentCheck::LANGUAGES) {
            if (codes.count(code)) continue;
            // An entry exists only because a code was inserted, so the set is never empty and
            // begin() is valid. English is named when it has the file, otherwise the first code in
            // sorted order: "de" for {de, fr}.
            const std::string from = codes.count("en") ? std::string("en") : *codes.begin();
            report.Error((languages / code / relative).string(), "",
                         "missing: every localized asset exists in all ten languages (found in '" + from + "')");
        }
    }
}

std::string PointerPart(const std::string& key);

// Every language's string table holds exactly the English table's keys, each with a text.
void CheckStringTables(const std::filesystem::path& resources, ContentReport& report) {
    // Only tables found under English are walked. One that exists solely in another language is
    // caught by CheckLanguages as missing from English.
    const std::filesystem::path english = resources / "languages" / "en";
    for (const auto& masterFile : FilesUnder(english, StringTable::FILE_SUFFIX, true)) {
        const std::filesystem::path relative = std::filesystem::relative(masterFile, english);
        std::string why;
        const auto master = StringTable::Parse(ReadText(masterFile), &why);
        if (!master) {
            report.Error(masterFile.string(), "", why);
            // Without a readable English table there is nothing to compare with, so this table is
            // skipped in the other languages too.
            continue;
        }
        // English is compared with itself as well, which is how an empty English text gets
        // reported.
        for (const char* code : ContentCheck::LANGUAGES) {
            const std::filesystem::path file = resources / "languages" / code / relative;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;  // reported as missing already
            const auto table = StringTable::Parse(ReadText(file), &why);
            if (!table) {
                report.Error(file.string(), "", why);
                continue;
            }
            for (const auto& [key, text] : master->Entries()) {
                const std::string* translated = table->Find(key);
                if (!translated) {
                    report.Error(file.string(), "/" + PointerPart(key), "missing key: every text of the English table exists in every language");
                } else if (translated->empty()) {
                    report.Error(file.string(), "/" + PointerPart(key), "empty text");
                }
            }
            // The loop above finds missing and empty texts; this reverse pass finds keys that only
            // the translation has.
            for (const auto& [key, text] : table->Entries()) {
                if (!master->Find(key)) report.Error(file.string(), "/" + PointerPart(key), "key not in the English table");
            }
        }
    }
}

// Escapes a key as one JSON pointer token. Working character by character means a "~" written for
// a slash is not escaped again: "a/b~c" becomes "a~1b~0c".
std::string PointerPart(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Which characters the game's fonts draw, asked once per character.
class GlyphCoverage {
public:
    explicit GlyphCoverage(std::shared_ptr<Font> font) : _font(std::move(font)) {}

    // True when each style the font has can draw the character, from its own face or from a
    // fallback. If regular has it but bold and the fallbacks do not, the answer is false.
    bool Covers(char32_t c) {
        auto it = _known.find(c);
        if (it != _known.end()) return it->second;
        bool covered = true;
        for (const auto& face : {_font->regular, _font->bold, _font->italic, _font->boldItalic}) {
            // A style the font lacks is skipped and does not count against the character.
            if (!face) continue;
            bool styleCovers = face->HasGlyph(c);
            for (const auto& fallback : _font->fallbacks) styleCovers = styleCovers || (fallback && fallback->HasGlyph(c));
            covered = covered && styleCovers;
        }
        return _known[c] = covered;
    }

private:
    std::shared_ptr<Font> _font;
    std::map<char32_t, bool> _known;
};

// Four digits is a minimum width, so 0xE9 prints as U+00E9 and 0x1F600 as U+1F600. Even eight hex
// digits fit the buffer.
std::string CodePointName(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
    return std::string(hex) + " '" + Utf8::Encode(c) + "'";
}

// Walks every string of a JSON document; each character that is drawn (rich-text tags and
// control characters are not) must be in the fonts. Reported once per character and file.
void CheckStrings(const std::string& file, const nlohmann::json& value, const std::string& pointer,
                  GlyphCoverage& coverage, std::set<char32_t>& reported, ContentReport& report) {
    if (value.is_object()) {
        // Only values are checked for glyphs; keys just extend the pointer used in messages.
        for (const auto& [key, item] : value.items()) CheckStrings(file, item, pointer + "/" + PointerPart(key), coverage, reported, report);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) CheckStrings(file, value[i], pointer + "/" + std::to_string(i), coverage, reported, report);
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Must come before the decoding below; a malformed string gets this one error and its
        // characters are not examined.
        if (!Utf8::IsValid(text)) {
            report.Error(file, pointer, "not valid UTF-8");
            return;
        }
        for (char32_t c : Utf8::ToCodePoints(RichText::StripTags(text))) {
            // Skips 0x00 to 0x1F and 0x7F to 0x9F, so a newline passes while 0xA0 is still looked
            // up.
            if (c < 0x20 || (c >= 0x7F && c < 0xA0) || reported.count(c) || coverage.Covers(c)) continue;
            reported.insert(c);
            report.Error(file, pointer, CodePointName(c) + " is in none of the game's fonts");
        }
    }
}

void CheckGlyphs(const std::vector<std::filesystem::path>& folders, ContentCheck::Result& result) {
    // Content without the default font is not an error: the glyph check is skipped and
    // glyphsChecked is not set.
    if (!Resources::Exists(typeid(Font), FontLibrary::DEFAULT_FONT)) return;
    FontLibrary::Reset();
    std::shared_ptr<Font> font = FontLibrary::Find(FontLibrary::DEFAULT_FONT);
    if (!font || !font->regular) {
        result.report.Error(FontLibrary::DEFAULT_FONT, "", "the game's fonts cannot be opened");
        return;
    }
    result.glyphsChecked = true;
    // One cache serves all files, since coverage depends only on the font, while the reported set
    // below starts empty for each file.
    GlyphCoverage coverage(font);
    for (const auto& folder : folders) {
        for (const auto& file : FilesUnder(folder, ".json", true)) {
            // The false turns off exceptions, so malformed text comes back as a discarded value.
            const nlohmann::json doc = nlohmann::json::parse(ReadText(file), nullptr, false);
            if (doc.is_discarded()) continue;  // the loader has already said so
            std::set<char32_t> reported;
            CheckStrings(file.string(), doc, "", coverage, reported, result.report);
        }
    }
    FontLibrary::Reset();
}

}  // namespace

ContentCheck::Result ContentCheck::Run(const std::filesystem::path& assetsFolder,
                                       const std::vector<std::filesystem::path>& extraResourceRoots) {
    Result result;
    std::error_code ec;
    // Tested before any global setting changes, so this early return has nothing to restore.
    if (!std::filesystem::is_directory(assetsFolder, ec)) {
        result.report.Error(assetsFolder.string(), "", "no such assets folder");
        return result;
    }
    const std::filesystem::path resources = assetsFolder / "resources";
    const std::filesystem::path scenes = assetsFolder / "scenes";
    // Held as copies, so the SetRoots calls below cannot alter what is restored at the end.
    const auto oldRoots = Resources::Roots();
    const auto oldScenes = SceneManager::ScenesFolder();
    std::vector<std::filesystem::path> roots{resources};
    roots.insert(roots.end(), extraResourceRoots.begin(), extraResourceRoots.end());
    Resources::SetRoots(roots);
    Resources::ReleaseAll();
    SceneManager::SetScenesFolder(scenes);

    // Not recursive: only scene files directly in the scenes folder are loaded.
    for (const auto& file : FilesUnder(scenes, SceneManager::FILE_SUFFIX, false)) {
        ++result.filesChecked;
        ContentLoader::LoadSceneRoots(file.string(), ReadText(file), result.report);
    }
    LoadResourceFiles(resources, result);

    // A downloadable folder sees its own files first, then everything installed.
    const std::filesystem::path downloadable = assetsFolder / "downloadable";
    std::vector<std::filesystem::path> downloadables;
    if (std::filesystem::is_directory(downloadable, ec)) {
        for (const auto& e : std::filesystem::directory_iterator(downloadable, ec)) {
            if (e.is_directory() && !e.path().filename().string().starts_with(".")) downloadables.push_back(e.path());
        }
        std::sort(downloadables.begin(), downloadables.end());
    }
    for (const auto& folder : downloadables) {
        std::vector<std::filesystem::path> withFolder{folder};
        // Rebuilt from the base roots each time, so one downloadable folder never sees another's
        // files: folder a with roots {resources, extra} gives {a, resources, extra}.
        withFolder.insert(withFolder.end(), roots.begin(), roots.end());
        Resources::SetRoots(withFolder);
        Resources::ReleaseAll();
        LoadResourceFiles(folder, result);
    }
    // Back to the base roots, so the font lookup in CheckGlyphs does not search the last
    // downloadable folder.
    Resources::SetRoots(roots);
    Resources::ReleaseAll();

    // Runs before CheckStringTables, which passes silently over tables already reported here as
    // missing.
    CheckLanguages(resources, result.report);
    CheckStringTables(resources, result.report);
    // Downloadable folders join the glyph check, but the extra resource roots do not; those serve
    // only for lookups.
    std::vector<std::filesystem::path> textFolders{scenes, resources};
    textFolders.insert(textFolders.end(), downloadables.begin(), downloadables.end());
    CheckGlyphs(textFolders, result);

    Resources::ReleaseAll();
    Resources::SetRoots(oldRoots);
    SceneManager::SetScenesFolder(oldScenes);
    return result;
}

}  // namespace stage
