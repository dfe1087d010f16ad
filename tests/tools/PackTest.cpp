/*
 * Packs chapter source folders and checks the result by opening it with the engine's own
 * PackedFile reader. The tests work in a temporary folder: sources are the fixture itself or a
 * copy of it, and packed files land under Out(). From there they compare entry lists and bytes,
 * look for the expected reason among the errors of a broken source, and follow voice clips from a
 * generated index into the pack. The last test runs the built program through the shell and reads
 * its exit code.
 */
#include "tools/pack/ChapterPacker.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/pack/PackedFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;
using hog::tools::ChapterPacker;

namespace {

// The voice set type as the game declares it, so packed sets go through the loader here too.
class TestConversationAudio : public stage::DataAsset {
public:
    static void Describe(stage::Schema<TestConversationAudio>& s) { s.Field("audios", &TestConversationAudio::audios); }
    std::vector<stage::AssetRef<stage::AudioClip>> audios;
};

}  // namespace

// The registered name differs from the C++ class name, and the macro stands at global scope,
// between the two unnamed namespaces.
STAGE_REGISTER_TYPE(TestConversationAudio, "ConversationAudio")

namespace {

// Tests that change a source work on a copy, so this folder stays the reference that packed bytes
// are compared with.
const fs::path FIXTURE = fs::path(HOG_SOURCE_DIR) / "tests/data/tools/pack/part_1_chapter_4";

// Binary mode keeps the bytes as they are on disk, which the byte for byte comparisons rely on.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Missing parent folders are made first, and an existing file is replaced. The stream is a
// temporary, so the file is closed by the end of the statement and can be read straight away.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class PackTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps resource state from passing between these tests and others in
    // the same process.
    void SetUp() override { stage::Resources::Reset(); }
    void TearDown() override { stage::Resources::Reset(); }

    // A copy of the fixture under another server name, to break in one way per case.
    fs::path CopyFixture(const std::string& name) {
        // The last part of the path matters, because the packer derives both the server name and
        // the object name from the folder's name. The copy must not exist yet: fs::copy is given
        // no overwrite option and would throw on the first file already there.
        const fs::path copy = fs::path(_temp.Path()) / "sources" / name;
        fs::create_directories(copy.parent_path());
        fs::copy(FIXTURE, copy, fs::copy_options::recursive);
        return copy;
    }

    // The roots are the folders where the voice index and clips are looked up; tests without
    // voices leave them empty.
    ChapterPacker::Result Pack(const fs::path& source, std::vector<fs::path> roots = {}) {
        stage::LogCapture quiet;
        return ChapterPacker::Pack({source, Out(), std::move(roots)});
    }

    // SetUp does not create this folder, so a successful pack has to make it.
    fs::path Out() const { return fs::path(_temp.Path()) / "server/downloadable_files_v1"; }

    TemporaryFolder _temp;
};

TEST_F(PackTest, ThePackedFileOpensInTheGamesReaderWithEveryEntryIntact) {
    const ChapterPacker::Result result = Pack(FIXTURE);
    for (const std::string& e : result.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.output, Out() / "part_1_chapter_4") << "named as the server names it, without extension";

    std::string error;
    const auto file = stage::PackedFile::Open(result.output.string(), &error);
    ASSERT_NE(file, nullptr) << error;
    // The name inside is the object's, Chapter_4, while the file on disk is called
    // part_1_chapter_4.
    EXPECT_EQ(file->Name(), "Chapter_4");
    const std::vector<std::string> expected{"Chapter_4.template.json", "Scenery/Lamp.template.json",
                                            "sounds/ambient/hall.ogg"};
    // Whole lists are compared, so an extra entry, a missing one or a different order fails. The
    // order is by byte value, with capitals before small letters.
    EXPECT_EQ(file->EntryPaths(), expected) << "hidden files stay out";
    EXPECT_EQ(result.entries, expected);
    for (const std::string& path : expected) {
        const auto bytes = file->ReadEntry(path);
        ASSERT_TRUE(bytes.has_value()) << path;
        EXPECT_EQ(Text(*bytes), ReadText(FIXTURE / path)) << path;
    }
}

TEST_F(PackTest, PackingTwiceGivesTheSameBytesWhateverTheFileDates) {
    const fs::path source = CopyFixture("part_1_chapter_4");
    ASSERT_TRUE(Pack(source).ok);
    const std::string first = ReadText(Out() / "part_1_chapter_4");
    // Moving one file's date back by 50 hours would change the output if dates were written into
    // it.
    fs::last_write_time(source / "Scenery/Lamp.template.json", fs::file_time_type::clock::now() - std::chrono::hours(50));
    ASSERT_TRUE(Pack(source).ok);
    EXPECT_EQ(ReadText(Out() / "part_1_chapter_4"), first);
    // This run replaces a finished file, and the .partial file must be gone afterwards as well.
    ASSERT_TRUE(Pack(source).ok);
    EXPECT_FALSE(fs::exists(Out() / "part_1_chapter_4.partial"));
}

TEST_F(PackTest, FolderNamesMapToTheServerFileAndTheObjectInside) {
    struct Case {
        const char* folder;
        const char* object;  // null: refused
    };
    // The object name keeps the number and drops the part, so part_1_chapter_4 gives Chapter_4,
    // while meta_game_10 gives the bare 10. Which numbers are refused as installed depends on the
    // prefix: chapter 0 is refused in part 1 but accepted in part 2.
    const Case cases[] = {
        {"part_1_chapter_4", "Chapter_4"},  {"part_1_chapter_19", "Chapter_19"}, {"part_2_chapter_0", "Chapter_0"},
        {"cases_chapter_12", "Chapter_12"}, {"christmas_chapter_1", "Chapter_1"}, {"meta_game_2", "2"},
        {"meta_game_10", "10"},
        // Installed with the game, so never downloaded.
        {"part_1_chapter_3", nullptr}, {"part_1_chapter_0", nullptr}, {"meta_game_1", nullptr},
        // Not a name the game asks for.
        {"part_1_chapter_04", nullptr}, {"part_3_chapter_5", nullptr}, {"PART_1_chapter_5", nullptr},
        {"Chapter_4", nullptr}, {"meta_game_", nullptr}, {"part_1_chapter_-5", nullptr},
        {"part_1_chapter_5.zip", nullptr}, {"meta_game_2x", nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto names = ChapterPacker::NamesOf(c.folder, &error);
        if (!c.object) {
            EXPECT_FALSE(names.has_value()) << c.folder;
            // A refusal must name the folder, so that a run over many folders shows which one is
            // meant.
            EXPECT_NE(error.find(c.folder), std::string::npos) << error;
            // Skips the checks below, which would read an empty optional.
            continue;
        }
        ASSERT_TRUE(names.has_value()) << c.folder << ": " << error;
        EXPECT_EQ(names->serverName, c.folder);
        EXPECT_EQ(names->objectName, c.object);
    }
}

TEST_F(PackTest, BrokenSourcesAreRefusedAndWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
        const char* reason;
    };
    // Each case breaks one thing in an otherwise good copy, and its reason is a piece of text that
    // an error must contain. The unknown setting is "voice", one letter short of the real
    // "voices". The case without a voice index works because Pack gets no roots here, so there is
    // nowhere to find one. The link is refused for being a link, whatever it points to.
    const Case cases[] = {
        {"template under the wrong name", [](const fs::path& s) { fs::rename(s / "Chapter_4.template.json", s / "Chapter_5.template.json"); },
         "Chapter_4.template.json at the top"},
        {"unknown component type",
         [](const fs::path& s) { WriteText(s / "Scenery/Lamp.template.json", R"({"name": "Lamp", "components": [{"type": "Glow"}]})"); },
         "unknown component type 'Glow'"},
        {"nested template missing", [](const fs::path& s) { fs::remove(s / "Scenery/Lamp.template.json"); }, "Scenery/Lamp"},
        {"malformed JSON", [](const fs::path& s) { WriteText(s / "Chapter_4.template.json", "{\"name\": "); }, "malformed JSON"},
        {"unknown pack setting", [](const fs::path& s) { WriteText(s / "pack.json", R"({"voice": []})"); }, "unknown field \"voice\""},
        {"voices without a voice index", [](const fs::path& s) { WriteText(s / "pack.json", R"({"voices": ["languages/en/Conversations/Part_1/4"]})"); },
         "build the voices first"},
        {"unsafe voice folder", [](const fs::path& s) { WriteText(s / "pack.json", R"({"voices": ["../x"]})"); }, "not a resource folder"},
        {"a link", [](const fs::path& s) { fs::create_symlink("/etc/hostname", s / "hostname"); }, "links are not packed"},
    };
    for (const Case& c : cases) {
        const fs::path source = CopyFixture("part_1_chapter_4");
        c.breakIt(source);
        const ChapterPacker::Result result = Pack(source);
        EXPECT_FALSE(result.ok) << c.name;
        bool named = false;
        // The reason may be in any of the errors, since one break can cause several.
        for (const std::string& e : result.errors) named = named || e.find(c.reason) != std::string::npos;
        EXPECT_TRUE(named) << c.name << ": no error mentions \"" << c.reason << "\"; first: "
                           << (result.errors.empty() ? "none" : result.errors[0]);
        // The cases share one output path, so this also relies on the earlier cases having written
        // nothing.
        EXPECT_FALSE(fs::exists(Out() / "part_1_chapter_4")) << c.name;
        // The next case copies to the same path, which has to be free again.
        fs::remove_all(source);
    }
}

TEST_F(PackTest, VoiceSetsOfTheNamedConversationsGoInWithTheirClips) {
    // What the voice step leaves in the generated resources for two chapters.
    const fs::path generated = fs::path(_temp.Path()) / "generated";
    // The third conversation belongs to chapter 40, whose path begins with the same characters as
    // the requested Part_1/4. A plain text prefix would take it in too, so the match has to stop
    // at a whole folder name. The index names clips without the .ogg ending that the files carry.
    WriteText(generated / ChapterPacker::VOICE_INDEX, R"({"format": 1, "conversations": [
      {"conversation": "languages/en/Conversations/Part_1/4/Intro", "set": "Intro",
       "clips": ["sounds/voices/Conversations/Part_1/4/Intro/000", "sounds/voices/Conversations/Part_1/4/Intro/001"], "keys": ["a", "b"]},
      {"conversation": "languages/en/Conversations/Part_1/4/Arrest/2/Confession", "set": "2_Confession",
       "clips": ["sounds/voices/Conversations/Part_1/4/Arrest/2/Confession/000"], "keys": ["c"]},
      {"conversation": "languages/en/Conversations/Part_1/40/Intro", "set": "Intro",
       "clips": ["sounds/voices/Conversations/Part_1/40/Intro/000"], "keys": ["d"]}]})");
    for (const char* clip : {"4/Intro/000", "4/Intro/001", "4/Arrest/2/Confession/000", "40/Intro/000"}) {
        // The text of a clip holds its own path, so a mix-up between clips shows in the bytes.
        WriteText(generated / (std::string("sounds/voices/Conversations/Part_1/") + clip + ".ogg"), std::string("OggS voice ") + clip);
    }
    const fs::path source = CopyFixture("part_1_chapter_4");
    WriteText(source / "pack.json", R"({"voices": ["languages/en/Conversations/Part_1/4"]})");

    const ChapterPacker::Result result = Pack(source, {generated});
    for (const std::string& e : result.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(result.ok);
    const auto file = stage::PackedFile::Open(result.output.string());
    ASSERT_NE(file, nullptr);
    // The set names from the index become .asset.json files at the top of the pack, while the
    // clips keep their full paths. Neither pack.json nor the index itself is an entry.
    EXPECT_EQ(file->EntryPaths(), (std::vector<std::string>{
                                      "2_Confession.asset.json", "Chapter_4.template.json", "Intro.asset.json",
                                      "Scenery/Lamp.template.json", "sounds/ambient/hall.ogg",
                                      "sounds/voices/Conversations/Part_1/4/Arrest/2/Confession/000.ogg",
                                      "sounds/voices/Conversations/Part_1/4/Intro/000.ogg",
                                      "sounds/voices/Conversations/Part_1/4/Intro/001.ogg"}))
        << "chapter 40's voices are not chapter 4's";
    EXPECT_EQ(Text(*file->ReadEntry("sounds/voices/Conversations/Part_1/4/Intro/001.ogg")), "OggS voice 4/Intro/001");
    // The set refers to its clip by resource path, without .ogg; the quotes make sure that the
    // path ends there.
    EXPECT_NE(Text(*file->ReadEntry("Intro.asset.json")).find("\"sounds/voices/Conversations/Part_1/4/Intro/001\""),
              std::string::npos);

    // A clip the index names but the build lost is an error, not a silent gap.
    fs::remove(generated / "sounds/voices/Conversations/Part_1/4/Intro/001.ogg");
    const ChapterPacker::Result lost = Pack(source, {generated});
    EXPECT_FALSE(lost.ok);
    ASSERT_FALSE(lost.errors.empty());
    EXPECT_NE(lost.errors[0].find("Intro/001"), std::string::npos) << lost.errors[0];
}

// std::system returns a wait status, not the exit code, so it is unpacked here; -1 means the
// command did not exit normally. The program's output is discarded, which leaves the code as the
// only result.
int RunPack(const std::string& arguments) {
    const std::string command = std::string(HOG_PACK_PROGRAM) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PackTest, TheProgramPacksEveryFolderAndIsFineWithNone) {
    // The folder does not exist for the first run, and that must count as nothing to do rather
    // than as a failure.
    const fs::path empty = fs::path(_temp.Path()) / "downloadable";
    EXPECT_EQ(RunPack("--out '" + Out().string() + "' --all '" + empty.string() + "'"), 0) << "no folder at all";
    fs::create_directories(empty);
    EXPECT_EQ(RunPack("--out '" + Out().string() + "' --all '" + empty.string() + "'"), 0) << "an empty folder";
    EXPECT_TRUE(fs::is_directory(Out()));
    EXPECT_TRUE(fs::is_empty(Out()));

    fs::copy(FIXTURE, empty / "part_1_chapter_4", fs::copy_options::recursive);
    fs::copy(FIXTURE, empty / "meta_game_2", fs::copy_options::recursive);
    // One bad folder turns the exit code to 1 without stopping the others.
    EXPECT_EQ(RunPack("--out '" + Out().string() + "' --all '" + empty.string() + "'"), 1)
        << "meta_game_2 lacks 2.template.json";
    EXPECT_TRUE(fs::exists(Out() / "part_1_chapter_4")) << "the good folder is still packed";
    // For meta_game_2 the object is called 2, so the top template must be 2.template.json; with
    // that name the same content packs.
    fs::rename(empty / "meta_game_2/Chapter_4.template.json", empty / "meta_game_2/2.template.json");
    EXPECT_EQ(RunPack("--out '" + Out().string() + "' --all '" + empty.string() + "'"), 0);
    const auto location = stage::PackedFile::Open((Out() / "meta_game_2").string());
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->Name(), "2");
    // Leaving out the folder after --all is a usage error, told apart from a failed pack by the
    // code 2.
    EXPECT_EQ(RunPack("--all"), 2);
}

}  // namespace
