/*
 * Checks that packed files open with exactly the content that went in, and that damaged,
 * inconsistent or oversized archives yield a null file and a reason. Archives are built in memory
 * by TestArchive and opened from bytes or from a temporary file, at once or through an operation
 * that is polled until done. Many refusal tests change one thing in an otherwise good archive, so
 * the error text can be matched to that change. The random tests use fixed seeds, so a failure can
 * be repeated.
 */
#include "engine/assets/pack/PackedFile.h"

#include "engine/assets/pack/PackedFileOpen.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/TestArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

namespace {

using stage::PackedFile;
using stage::PackedFileLimits;
using stage::PackedFileOpen;

// Covers the shapes an entry can take: a name with a space, a longer text, an empty file, and
// binary data stored without compression. The two folder records must not show up later as
// entries.
TestArchive ChapterArchive() {
    TestArchive archive;
    archive.Name("Chapter_3")
        .Folder("resources/")
        .Folder("resources/Clues/")
        .Add("resources/Clues/Old Key.json", R"({"word":"Old Key"})")
        .Add("Chapter_3.json", std::string(5000, 'c') + "end")
        .Add("resources/empty.txt", "");
    TestArchive::Entry stored;
    stored.path = "resources/voices/intro.ogg";
    // The length 8 is needed because the literal contains a NUL; without it the string would end
    // after "OggS". With the 3000 bytes that follow, the entry is 3008 bytes long.
    stored.content = std::string("OggS\0\1\2\3", 8) + std::string(3000, '\x7f');
    stored.stored = true;
    archive.Add(stored);
    return archive;
}

// A failed ASSERT leaves this helper but not the test that called it, so the caller goes on with
// its next line.
void ExpectChapter(const std::shared_ptr<PackedFile>& file) {
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Name(), "Chapter_3");
    // The paths come back sorted by byte value and not in the order they were added: "C" comes
    // before "r", and "resources/Clues" before "resources/empty.txt". Folder records and the
    // manifest are left out.
    EXPECT_EQ(file->EntryPaths(), (std::vector<std::string>{"Chapter_3.json", "resources/Clues/Old Key.json",
                                                            "resources/empty.txt", "resources/voices/intro.ogg"}));
    EXPECT_TRUE(file->HasEntry("resources/Clues/Old Key.json"));
    EXPECT_FALSE(file->HasEntry("manifest.json"));
    // Lookup is exact, so a change of letter case finds nothing, and neither does the name of a
    // folder.
    EXPECT_FALSE(file->HasEntry("resources/Clues/old key.json"));
    EXPECT_FALSE(file->HasEntry("resources/Clues"));
    EXPECT_EQ(ToText(file->ReadEntry("resources/Clues/Old Key.json").value()), R"({"word":"Old Key"})");
    EXPECT_EQ(ToText(file->ReadEntry("Chapter_3.json").value()), std::string(5000, 'c') + "end");
    EXPECT_EQ(file->ReadEntry("resources/empty.txt").value().size(), 0u);
    const auto voice = file->ReadEntry("resources/voices/intro.ogg");
    ASSERT_TRUE(voice.has_value());
    EXPECT_EQ(voice->size(), 3008u);
    // This is the NUL right after "OggS"; finding it here shows that the data was not cut or
    // treated as text.
    EXPECT_EQ((*voice)[4], 0);
    EXPECT_FALSE(file->ReadEntry("resources/absent.json").has_value());
    // The terms are the unpacked sizes of the four entries in the order they were added, 8029
    // bytes together. The manifest is not part of the sum.
    EXPECT_EQ(file->TotalSize(), 18u + 5003u + 0u + 3008u);
}

TEST(PackedFile, ValidArchiveOpensFromFileAndFromBytes) {
    const TestArchive archive = ChapterArchive();
    // Starts with some text so that the check for "" proves that a successful open clears the
    // string.
    std::string error = "untouched";
    const std::string path = archive.WriteFile("chapter.zip");
    ExpectChapter(PackedFile::Open(path, &error));
    EXPECT_EQ(error, "");
    ExpectChapter(PackedFile::OpenBytes(archive.Bytes(), &error));
    EXPECT_EQ(error, "");
    std::filesystem::remove(path);
}

// Waits on the operation as the frame loop would, one poll per step.
void Finish(const PackedFileOpen& op) {
    // The limit of 20000 polls, each at least a millisecond long, turns an open that never ends
    // into a failure after some twenty seconds instead of a hang.
    for (int polls = 0; !op.IsDone() && polls < 20000; ++polls) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(op.IsDone());
}

TEST(PackedFile, AsynchronousOpensDeliverTheFileOrTheReason) {
    const TestArchive archive = ChapterArchive();
    const std::string path = archive.WriteFile("chapter.zip");

    // All four operations are started before the first one is waited for, so they may overlap. Two
    // must succeed and two must fail, one from a path that does not exist and one from bytes that
    // merely begin like a zip.
    const auto fromFile = PackedFile::OpenAsync(path);
    const auto fromBytes = PackedFile::OpenBytesAsync(archive.Bytes());
    const auto missing = PackedFile::OpenAsync(path + ".absent");
    const auto garbage = PackedFile::OpenBytesAsync(ToBytes("PK not really a zip"));
    for (const auto& op : {fromFile, fromBytes}) {
        Finish(*op);
        EXPECT_TRUE(op->Succeeded()) << op->Error();
        EXPECT_EQ(op->Progress(), 1.0f);
        EXPECT_EQ(op->Error(), "");
        ExpectChapter(op->File());
    }
    for (const auto& op : {missing, garbage}) {
        Finish(*op);
        EXPECT_FALSE(op->Succeeded());
        // A failed operation has to show all three signs: no success, no file and a text that says
        // why.
        EXPECT_EQ(op->File(), nullptr);
        EXPECT_NE(op->Error(), "");
    }
    // Dropped before it is done: the worker stops and nothing is left running.
    for (int i = 0; i < 10; ++i) PackedFile::OpenBytesAsync(archive.Bytes());
    std::filesystem::remove(path);
}

TEST(PackedFile, ProgressNeverFallsAndEndsAtOne) {
    TestArchive archive;
    // Eight entries of 200000 bytes make 1.6 million bytes of content, which gives the polling
    // loop a chance to see values between 0 and 1. If the open ends before the first poll, the
    // loop is skipped and the checks after it still hold.
    for (int i = 0; i < 8; ++i) archive.Add("big" + std::to_string(i) + ".bin", std::string(200000, char('a' + i)));
    const std::vector<uint8_t> bytes = archive.Bytes();
    const auto op = PackedFile::OpenBytesAsync(bytes);
    float last = 0.0f;
    bool monotonic = true;
    while (!op->IsDone()) {
        const float now = op->Progress();
        // Equal readings are allowed, since polling can be faster than the work. The flag stays
        // false after one bad reading, so the test reports once and not on each poll.
        monotonic = monotonic && now >= last && now <= 1.0f;
        last = now;
        std::this_thread::yield();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_EQ(op->Progress(), 1.0f);
}

// One row of the refusal table. The archive comes from a function, so it is built inside the loop,
// where the trace already names the case.
struct Refusal {
    const char* what;
    std::function<TestArchive()> build;
    const char* reason;  // part of the error text
};

// Returns an entry that the cases below can alter before adding it, for example by leaving it out
// of the manifest or by giving it a false size.
TestArchive::Entry Listed(std::string path, std::string content) {
    TestArchive::Entry e;
    e.path = std::move(path);
    e.content = std::move(content);
    return e;
}

// Looking for the reason as well as the null file keeps a case from passing because its archive
// was refused on other grounds.
TEST(PackedFile, RefusesUnsafeOrInconsistentArchives) {
    const std::string good = "content";
    // The lambdas capture good by reference. They run in the loop below, while it is still in
    // scope.
    const Refusal cases[] = {
        {"a parent-folder entry", [&] { return TestArchive().Add("../escape.json", good); }, "unsafe path"},
        {"a nested parent-folder entry", [&] { return TestArchive().Add("resources/../../x", good); }, "unsafe path"},
        {"an absolute entry", [&] { return TestArchive().Add("/etc/passwd", good); }, "unsafe path"},
        {"a backslash entry", [&] { return TestArchive().Add("resources\\x.json", good); }, "unsafe path"},
        {"an empty segment", [&] { return TestArchive().Add("resources//x.json", good); }, "unsafe path"},
        {"an unsafe folder record", [&] { return TestArchive().Folder("../up/").Add("a", good); }, "not a safe folder"},
        {"a duplicate entry", [&] { return TestArchive().Add("a.json", good).Add("a.json", good); }, "appears twice"},
        {"no manifest", [&] { return TestArchive().Add("a.json", good).NoManifest(); }, "no manifest.json"},
        {"an entry the manifest lacks",
         [&] {
             auto e = Listed("extra.json", good);
             // The entry goes into the zip but not into the manifest; the next case does the
             // reverse.
             e.inManifest = false;
             return TestArchive().Add("a.json", good).Add(e);
         },
         "extra.json is in the archive but not in the manifest"},
        {"a manifest entry the archive lacks",
         [&] {
             auto e = Listed("gone.json", good);
             e.inArchive = false;
             return TestArchive().Add("a.json", good).Add(e);
         },
         "lists gone.json, which the archive lacks"},
        {"a size mismatch",
         [&] {
             auto e = Listed("a.json", good);
             // "content" has 7 bytes, so the manifest claims 8 and the error must give both
             // numbers.
             e.listedSize = good.size() + 1;
             return TestArchive().Add(e);
         },
         "a.json is 7 bytes, the manifest says 8"},
        {"a sha256 mismatch",
         [&] {
             auto e = Listed("a.json", good);
             // This is a real digest of different text. It has the right form, so the refusal must
             // come from comparing it with the content, unlike "abc123" further down, which is
             // refused for its form.
             e.listedSha = TestArchive::Sha256Hex("other content");
             return TestArchive().Add(e);
         },
         "a.json: sha256 does not match"},
        {"a manifest that is not JSON", [&] { return TestArchive().Add("a.json", good).ManifestText("{format: 1"); },
         "not a JSON object"},
        {"a manifest of another format",
         [&] { return TestArchive().ManifestText(R"({"format":2,"name":"x","entries":[]})"); }, "format is not 1"},
        {"a manifest without a name", [&] { return TestArchive().ManifestText(R"({"format":1,"entries":[]})"); },
         "name is missing"},
        {"a manifest with an unknown field",
         [&] { return TestArchive().ManifestText(R"({"format":1,"name":"x","entries":[],"run":"x.sh"})"); },
         "unknown field \"run\""},
        {"a manifest listing a path twice",
         [&] {
             // Size and digest are right for a.json, so the repeated line is the only thing wrong
             // with this manifest.
             const std::string line = R"({"path":"a.json","size":7,"sha256":")" + TestArchive::Sha256Hex(good) + "\"}";
             return TestArchive().Add("a.json", good).ManifestText(R"({"format":1,"name":"x","entries":[)" + line +
                                                                    "," + line + "]}");
         },
         "lists a.json twice"},
        {"a manifest listing an unsafe path",
         [&] {
             // The 64 digits give the digest its proper length, leaving the path as the reason for
             // the refusal.
             return TestArchive().ManifestText(R"({"format":1,"name":"x","entries":[{"path":"../a","size":1,"sha256":")" +
                                               std::string(64, '0') + "\"}]}");
         },
         "unsafe path"},
        {"a manifest with a negative size",
         [&] {
             return TestArchive().ManifestText(R"({"format":1,"name":"x","entries":[{"path":"a","size":-1,"sha256":")" +
                                               std::string(64, '0') + "\"}]}");
         },
         "of the right type"},
        {"a malformed digest",
         [&] {
             auto e = Listed("a.json", good);
             e.listedSha = "abc123";
             return TestArchive().Add(e);
         },
         "malformed sha256"},
        {"a manifest nested too deep",
         [&] { return TestArchive().ManifestText(std::string(5000, '[') + std::string(5000, ']')); }, "nests deeper"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(PackedFile::OpenBytes(c.build().Bytes(), &error), nullptr);
        // The reason is searched for as a part of the message, so the wording around it may change
        // without breaking the table.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PackedFile, RefusesANulInAnEntryName) {
    // The zip writer takes C strings, so the NUL is put into both copies of the name afterwards.
    std::vector<uint8_t> bytes = TestArchive().Add("nul#name.json", "x").Bytes();
    int patched = 0;
    const std::string marker = "nul#name";
    // Each hit loses its "#", the byte at index 3, so it no longer matches, and the search moves
    // on from the next byte.
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), marker.begin(), marker.end())) != bytes.end(); ++at) {
        at[3] = 0;
        ++patched;
    }
    // A zip keeps the name in the entry's local header and again in the central directory. Fewer
    // than two replacements would leave the copies in disagreement and test something else.
    ASSERT_GE(patched, 2);
    std::string error;
    EXPECT_EQ(PackedFile::OpenBytes(bytes, &error), nullptr);
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;
}

TEST(PackedFile, RefusesArchivesOverTheLimits) {
    TestArchive archive;
    // The contents add up to 1000 + 1000 + 1 = 2001 bytes in three entries, the figures that the
    // limits below are set around.
    archive.Add("a.bin", std::string(1000, 'a')).Add("b.bin", std::string(1000, 'b')).Add("c.bin", "c");
    const std::vector<uint8_t> bytes = archive.Bytes();
    struct Case {
        PackedFileLimits limits;
        const char* reason;
    };
    // Each case tightens one limit and leaves the others at their defaults. The total of 1500 is
    // passed by the second entry, 999 is one byte short of a.bin, and 2 is one entry too few.
    const Case cases[] = {
        {{.maxTotalSize = 1500}, "more than 1500 bytes"},
        {{.maxEntrySize = 999}, "larger than allowed"},
        {{.maxManifestSize = 20}, "\"manifest.json\" is larger than allowed"},
        {{.maxEntries = 2}, "more than allowed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(PackedFile::OpenBytes(bytes, &error, c.limits), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // At the limits exactly, it opens.
    const PackedFileLimits exact{.maxTotalSize = 2001 + archive.GeneratedManifest().size(), .maxEntrySize = 1000,
                                 .maxManifestSize = archive.GeneratedManifest().size(), .maxEntries = 3};
    std::string error;
    EXPECT_NE(PackedFile::OpenBytes(bytes, &error, exact), nullptr) << error;
}

TEST(PackedFile, TruncatedArchivesFailCleanly) {
    const std::vector<uint8_t> bytes = ChapterArchive().Bytes();
    // The step grows with the length: each length up to 16 is tried, then 18, 20 and so on, and
    // near 1600 the step is 101. This keeps the run short. The full length is never reached, since
    // that archive would open.
    for (size_t length = 0; length < bytes.size(); length += 1 + length / 16) {
        std::string error;
        EXPECT_EQ(PackedFile::OpenBytes({bytes.begin(), bytes.begin() + long(length)}, &error), nullptr) << length;
        EXPECT_NE(error, "") << length;
    }
}

TEST(PackedFile, GarbageFailsCleanly) {
    std::mt19937 random(77);
    // The record is 22 bytes long, 4 of signature and 18 of zeros. The noise sizes 21 and 22 lie
    // on either side of that length.
    const std::string tail = std::string("PK\5\6", 4) + std::string(18, '\0');  // an empty end-of-directory record
    for (size_t size : {0u, 1u, 21u, 22u, 100u, 4096u, 70000u}) {
        std::vector<uint8_t> noise(size);
        for (auto& b : noise) b = uint8_t(random());
        std::vector<uint8_t> withTail = noise;
        // The record at the end lets a reader find a directory, so the check goes further than
        // with plain noise. At size 0 the record stands alone as a well-formed empty zip, and that
        // must be refused too.
        withTail.insert(withTail.end(), tail.begin(), tail.end());
        for (const auto& bytes : {noise, withTail}) {
            std::string error;
            EXPECT_EQ(PackedFile::OpenBytes(bytes, &error), nullptr) << size;
            EXPECT_NE(error, "") << size;
        }
    }
}

TEST(PackedFile, CorruptedBytesAreRefusedOrReadExactly) {
    // Whatever byte is damaged, the file is refused or, when the damage is somewhere harmless
    // (a timestamp), every entry still reads exactly as packed: never wrong bytes.
    const TestArchive archive = ChapterArchive();
    const std::vector<uint8_t> bytes = archive.Bytes();
    // The undamaged file is the reference for both the list of paths and their contents.
    const auto original = PackedFile::OpenBytes(bytes);
    ASSERT_NE(original, nullptr);
    std::mt19937 random(1234);
    int refused = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<uint8_t> damaged = bytes;
        const size_t at = random() % damaged.size();
        // The mask lies between 1 and 255 and is never 0, so the chosen byte is sure to change.
        damaged[at] ^= uint8_t(1 + random() % 255);
        const auto file = PackedFile::OpenBytes(damaged);
        if (!file) {
            ++refused;
            continue;
        }
        // Goes through the paths of the original, so an entry that has vanished from the damaged
        // file counts as a difference as well.
        for (const std::string& path : original->EntryPaths()) {
            EXPECT_EQ(file->ReadEntry(path), original->ReadEntry(path)) << "byte " << at;
        }
    }
    // At least 201 of the 400 trials must be refused. Without this the test could pass although
    // hardly any damage was noticed.
    EXPECT_GT(refused, 200);
}

TEST(PackedFile, EntryChangedOnDiskAfterOpeningIsNotHandedOut) {
    // Large and stored, so the change lands beyond any read buffer and the layout stays the same.
    std::mt19937 random(5);
    std::string content(60000, '\0');
    // Random content makes it very unlikely that the 16 bytes searched for below occur in a second
    // place. Storing them uncompressed makes them appear in the zip unchanged.
    for (char& c : content) c = char(random());
    TestArchive::Entry entry;
    entry.path = "a.bin";
    entry.content = content;
    entry.stored = true;
    const std::string path = TestArchive().Add(entry).WriteFile("changing.zip");
    // Opening comes before the change, so the checks made while opening see good data and the
    // later read has to notice the damage by itself.
    const auto file = PackedFile::Open(path);
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> bytes;
    {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        bytes.resize(std::filesystem::file_size(path));
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
        std::fclose(in);
    }
    const std::vector<uint8_t> marker = ToBytes(content.substr(30000, 16));
    const auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    {
        // The mode "r+b" overwrites in place. "wb" would empty the file first and leave one byte
        // instead of a damaged archive.
        std::FILE* out = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(out, nullptr);
        std::fseek(out, long(at - bytes.begin()), SEEK_SET);
        // XOR with a value other than zero always gives a different byte.
        const uint8_t flipped = uint8_t(*at ^ 0x55);
        std::fwrite(&flipped, 1, 1, out);
        std::fclose(out);
    }
    // The capture has to exist before the read, since the message that names the entry is logged
    // during that call.
    stage::LogCapture log;
    EXPECT_FALSE(file->ReadEntry("a.bin").has_value());
    EXPECT_TRUE(log.Contains("ASSETS", "a.bin"));
    std::filesystem::remove(path);
}

}  // namespace
