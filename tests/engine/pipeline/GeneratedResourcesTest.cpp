// Checks what the content pipeline wrote under generated/resources/ the way the game will
// read it: fonts through SDL_ttf, atlas pages through SDL_image and their frame tables,
// sounds as OGG Vorbis streams.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/SourceDir.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// tools/CMakeLists.txt writes here and makes this test program wait for it.
const fs::path sResources = fs::path(HOG_BINARY_DIR) / "generated" / "resources";
// The recipes come from the source assets, so the sound test compares what was asked for with what
// was generated.
const fs::path sAssets = fs::path(stage::testing::SourceDir()) / "assets";

// Parsing runs with exceptions off, so bad JSON gives a discarded value instead of a throw.
// `is_object()` and `contains()` are false for such a value, which is how the tests below notice
// it at the top-level files. A file that cannot be opened also records a failure with its path,
// and the test goes on.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return nlohmann::json::parse(in, nullptr, false);
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, which
// the caller's size check then catches.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Opens SDL_ttf for one test and closes it again.
class TtfSession {
public:
    // `TTF_Init` returns 0 on success. The result is kept so that the destructor calls `TTF_Quit`
    // only for an initialisation that worked, also when an `ASSERT` leaves the test early.
    TtfSession() { _ok = TTF_Init() == 0; }
    ~TtfSession() {
        if (_ok) TTF_Quit();
    }
    bool Ok() const { return _ok; }

private:
    bool _ok = false;
};

// Code points that a face must hold, and code points that it must not hold. An empty `absent` list
// means that nothing is claimed about what was left out.
struct FontCase {
    const char* file;
    std::vector<Uint32> provided;
    std::vector<Uint32> absent;
};

}  // namespace

TEST(GeneratedFonts, SdlTtfOpensEveryFaceAndTheCjkSubsetKeepsOnlyUsedCharacters) {
    TtfSession ttf;
    ASSERT_TRUE(ttf.Ok()) << TTF_GetError();
    // 0x9F98 is a rare ideograph no text uses: its absence shows the face really was cut down.
    const FontCase cases[] = {
        {"NotoSans-Regular.ttf", {'A', 0xE9, 0x416, 0x20AC}, {}},
        {"NotoSans-Bold.ttf", {'A', 0x439}, {}},
        {"NotoSans-Italic.ttf", {'a'}, {}},
        {"NotoSans-BoldItalic.ttf", {'a'}, {}},
        {"NotoSansCJK-Regular.otf", {'A', 0x3042, 0x30AD, 0x65E5, 0x8A9E, 0xD55C, 0x3002}, {0x9F98}},
        {"NotoSansCJK-Bold.otf", {0x3042, 0x4E2D}, {0x9F98}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = sResources / "fonts" / c.file;
        TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        for (Uint32 ch : c.provided) EXPECT_TRUE(TTF_GlyphIsProvided32(font, ch)) << "U+" << std::hex << ch;
        for (Uint32 ch : c.absent) EXPECT_FALSE(TTF_GlyphIsProvided32(font, ch)) << "U+" << std::hex << ch;
        // The string mixes Latin letters with U+65E5 and U+672C and is rendered with all the
        // faces, including those whose row lists no CJK characters. It shows that a face can
        // produce a surface with some width; which characters it really holds is settled by the
        // two loops above.
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Ab \xE6\x97\xA5\xE6\x9C\xAC", SDL_Color{255, 255, 255, 255});
        ASSERT_NE(text, nullptr) << TTF_GetError();
        EXPECT_GT(text->w, 0);
        SDL_FreeSurface(text);
        TTF_CloseFont(font);
    }
    const auto manifest = ReadJson(sResources / "fonts" / "fonts.json");
    ASSERT_TRUE(manifest.is_object());
    // Each style maps to a list of file names relative to the fonts folder. A style whose key is
    // absent stops the test before it is indexed.
    for (const char* style : {"regular", "bold", "italic", "boldItalic"}) {
        ASSERT_TRUE(manifest.contains(style)) << style;
        for (const auto& file : manifest[style]) EXPECT_TRUE(fs::is_regular_file(sResources / "fonts" / file.get<std::string>()));
    }
}

TEST(GeneratedAtlases, PagesLoadAndFramesStayInsideWithoutOverlapAndMatchAcrossSets) {
    // `IMG_Init` returns the set of formats that are ready, which may hold more than was asked
    // for, so the PNG bit is masked out before comparing.
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG) << IMG_GetError();
    // World size (units) of every frame per set, to compare the full and half sets.
    std::map<std::string, std::map<std::string, std::pair<double, double>>> worldSizes;
    for (const char* set : {"full", "half"}) {
        SCOPED_TRACE(set);
        const fs::path dir = sResources / "atlases" / set;
        const auto index = ReadJson(dir / "atlases.json");
        ASSERT_TRUE(index.is_object());
        // This is the set's nominal density and serves below as the upper limit for its frames.
        const double setPixelsPerUnit = index["pixelsPerUnit"].get<double>();
        for (const auto& listingName : index["atlases"]) {
            const auto listing = ReadJson(dir / listingName.get<std::string>());
            ASSERT_FALSE(listing["pages"].empty()) << listingName;
            for (const auto& pageName : listing["pages"]) {
                SCOPED_TRACE(pageName.get<std::string>());
                const auto page = ReadJson(dir / pageName.get<std::string>());
                const int width = page["width"], height = page["height"];
                EXPECT_LE(width, 2048);
                EXPECT_LE(height, 2048);
                SDL_Surface* texture = IMG_Load((dir / page["texture"].get<std::string>()).c_str());
                ASSERT_NE(texture, nullptr) << IMG_GetError();
                // The frame rectangles are checked against the size written in the page's JSON, so
                // that size must first be shown to agree with the real image.
                EXPECT_EQ(texture->w, width);
                EXPECT_EQ(texture->h, height);
                SDL_FreeSurface(texture);
                // The list starts afresh for each page: frames on different pages may share
                // coordinates, and only those on one page can collide.
                std::vector<std::vector<int>> rects;
                for (const auto& [name, frame] : page["frames"].items()) {
                    // The four numbers are x, y, width and height in pixels. The size is asserted
                    // before they are indexed.
                    const auto rect = frame["rect"].get<std::vector<int>>();
                    ASSERT_EQ(rect.size(), 4u) << name;
                    EXPECT_GE(rect[0], 0);
                    EXPECT_GE(rect[1], 0);
                    EXPECT_GT(rect[2], 0);
                    EXPECT_GT(rect[3], 0);
                    EXPECT_LE(rect[0] + rect[2], width) << name;
                    EXPECT_LE(rect[1] + rect[3], height) << name;
                    for (const auto& other : rects) {
                        // Two rectangles overlap only if they do so on both axes. The strict
                        // comparisons let neighbours touch: with x 0 and width 10 beside x 10, the
                        // test 10 < 10 is false. Each frame is compared with the earlier ones on
                        // its page, so a pair is tested once.
                        const bool overlap = rect[0] < other[0] + other[2] && other[0] < rect[0] + rect[2] &&
                                             rect[1] < other[1] + other[3] && other[1] < rect[1] + rect[3];
                        EXPECT_FALSE(overlap) << name;
                    }
                    rects.push_back(rect);
                    const double ppu = frame["pixelsPerUnit"].get<double>();
                    // Blurred copies have fewer pixels per unit; nothing has more than its set.
                    EXPECT_LE(ppu, setPixelsPerUnit) << name;
                    const auto source = frame["sourceSize"].get<std::vector<double>>();
                    // Dividing pixels by density gives a size that does not depend on the set: 200
                    // pixels at 100 per unit and 100 pixels at 50 per unit are both 2 units.
                    // `sourceSize` is used here, not the packed rectangle. Frames are keyed by
                    // name across the whole set, so a repeated name would replace the earlier
                    // entry.
                    worldSizes[set][name] = {source[0] / ppu, source[1] / ppu};
                }
            }
        }
    }
    IMG_Quit();
    // An empty set would make the comparison below pass without testing anything. Equal counts,
    // together with finding each full name in the half set, prove that both sets hold the same
    // names.
    ASSERT_FALSE(worldSizes["full"].empty());
    ASSERT_EQ(worldSizes["full"].size(), worldSizes["half"].size());
    for (const auto& [name, size] : worldSizes["full"]) {
        ASSERT_TRUE(worldSizes["half"].count(name)) << name;
        const auto half = worldSizes["half"][name];
        // The tolerance leaves room for rounding to whole pixels. A width of 101 at 100 per unit
        // is 1.01 units, while 51 at 50 per unit is 1.02, a difference of 0.01.
        EXPECT_NEAR(size.first, half.first, 0.05) << name;
        EXPECT_NEAR(size.second, half.second, 0.05) << name;
    }
    // Inline text sprite 2 is the lock the word panel appends.
    EXPECT_TRUE(worldSizes["full"].count("text_sprites_2"));
}

TEST(GeneratedSounds, EveryRecipeBecameAnOggVorbisFile) {
    const auto recipes = ReadJson(sAssets / "sounds" / "recipes.json");
    ASSERT_TRUE(recipes.contains("sounds"));
    // Only the recipe's name is needed, since it is also the name of the generated file.
    for (const auto& [name, recipe] : recipes["sounds"].items()) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadBytes(sResources / "sounds" / (name + ".ogg"));
        ASSERT_GT(bytes.size(), 100u);
        // An Ogg page starts with these four bytes.
        EXPECT_EQ(bytes.substr(0, 4), "OggS");
        // A Vorbis identification header starts with the byte 1 followed by "vorbis", which tells
        // it from other codecs in an Ogg container. The hex escape ends at the "v", as that is no
        // hex digit. The stream is recognised here, not decoded.
        EXPECT_NE(bytes.find("\x01vorbis"), std::string::npos);
    }
}
