/*
 * Exercises the preference store on real SQLite files in a scratch folder: round trips of each
 * value type, damaged or foreign databases, a file already in use, and batches. Tests of
 * durability end the first store's scope before opening another on the same path, because a second
 * store on a file still in use falls back to memory. A log capture is made before the store it
 * watches, since opening is what reports damage. Bad files are written as raw bytes or built
 * through the SQLite API, and what the store moved aside is then looked up under its numbered
 * name.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

namespace {

using stage::PreferenceStore;

// Replaces the whole file. The damage cases reuse one path, so the working database left by one
// case must not survive behind the shorter bytes of the next.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as an empty string, so a missing moved-aside copy fails the
// comparison of its bytes instead of stopping the test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PreferenceStore, IntsRoundTripAcrossTheWholeRange) {
    ScratchFolder folder;
    PreferenceStore store(folder.File("prefs.db"));
    ASSERT_TRUE(store.IsPersistent());
    // The fallback 7 passed to GetInt below is not among these values, so a lost write cannot pass
    // for a stored one.
    const int32_t values[] = {0, 1, -1, 42, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    for (int32_t value : values) {
        EXPECT_TRUE(store.SetInt("coins", value));
        EXPECT_EQ(store.GetInt("coins", 7), value);
    }
}

TEST(PreferenceStore, FloatsRoundTripBitForBit) {
    ScratchFolder folder;
    PreferenceStore store(folder.File("prefs.db"));
    // SQLite keeps reals in 64 bits, which hold each of these 32-bit values exactly. The smallest
    // denormal and the negative zero are the ones a detour through text or arithmetic would most
    // easily change.
    const float values[] = {0.0f, -0.0f, 1.5f, -3.25e-7f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 0.1f};
    for (float value : values) {
        ASSERT_TRUE(store.SetFloat("volume", value));
        const float back = store.GetFloat("volume", 99.0f);
        // The bits are compared because == treats 0.0f and -0.0f as equal and would let a lost
        // sign through.
        uint32_t a = 0, b = 0;
        std::memcpy(&a, &value, 4);
        std::memcpy(&b, &back, 4);
        EXPECT_EQ(a, b) << value;
    }
    // A NaN real would come back from SQLite as NULL: it must read as a NaN, not as absent.
    ASSERT_TRUE(store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(std::isnan(store.GetFloat("volume", 1.0f)));
}

TEST(PreferenceStore, StringsRoundTripWithAnyBytes) {
    ScratchFolder folder;
    PreferenceStore store(folder.File("prefs.db"));
    // The explicit length 3 keeps the NUL and the b in the string; built from the literal alone it
    // would end after the a. The same key is set each time, so a longer or shorter value must
    // fully replace the last one.
    const std::string values[] = {"", "Old Key", "Détective 探偵 🔍", std::string("a\0b", 3), "'); DROP TABLE prefs; --",
                                  std::string(100000, 'x')};
    for (const std::string& value : values) {
        ASSERT_TRUE(store.SetString("name", value));
        EXPECT_EQ(store.GetString("name", "absent"), value);
        EXPECT_TRUE(store.HasKey("name"));
    }
}

TEST(PreferenceStore, KeysAreBoundNotSplicedIntoSql) {
    ScratchFolder folder;
    PreferenceStore store(folder.File("prefs.db"));
    const std::string keys[] = {"", "it's", "\"quoted\"", "k'); DELETE FROM prefs; --", std::string("nul\0key", 7),
                                "usedWords_3_2", "Old Key5"};
    // Every key is written before the first is read back. Key i holds 100 + i, so the seven keys
    // hold 100 to 106, and two keys that were taken for the same one would show the later number
    // under the earlier key.
    for (size_t i = 0; i < std::size(keys); ++i) ASSERT_TRUE(store.SetInt(keys[i], int32_t(i) + 100));
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(store.GetInt(keys[i], -1), int32_t(i) + 100) << i;
    }
    // "nul" and "nul\0key" are different keys.
    EXPECT_FALSE(store.HasKey("nul"));
}

TEST(PreferenceStore, AbsentKeysGiveTheCallersValue) {
    ScratchFolder folder;
    PreferenceStore store(folder.File("prefs.db"));
    EXPECT_FALSE(store.HasKey("never"));
    // Each fallback differs from the zero value of its type, so a getter that ignored its argument
    // and returned a plain default would fail.
    EXPECT_EQ(store.GetInt("never", -5), -5);
    EXPECT_EQ(store.GetFloat("never", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("never", "fallback"), "fallback");
}

TEST(PreferenceStore, ReadingAnotherTypeGivesTheAbsentValue) {
    ScratchFolder folder;
    PreferenceStore store(folder.File("prefs.db"));
    // The three values are all some form of 1. A store that converted between types would answer 1
    // where the lines below expect -1 or "absent".
    ASSERT_TRUE(store.SetInt("i", 1));
    ASSERT_TRUE(store.SetFloat("f", 1.0f));
    ASSERT_TRUE(store.SetString("s", "1"));
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "absent"), "absent");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "absent"), "absent");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    // A set of another type replaces the key and its type.
    ASSERT_TRUE(store.SetString("i", "now text"));
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i", ""), "now text");
}

TEST(PreferenceStore, ValuesSurviveReopeningAndDeleteAllClears) {
    ScratchFolder folder;
    const std::string path = folder.File("prefs.db");
    {
        PreferenceStore store(path);
        ASSERT_TRUE(store.SetInt("com.example.game.coins", 250));
        ASSERT_TRUE(store.SetFloat("music", 0.75f));
        ASSERT_TRUE(store.SetString("lang", "fr"));
        // The second set of the same key must win after reopening: 300, not the 250 written first.
        ASSERT_TRUE(store.SetInt("com.example.game.coins", 300));
    }
    {
        stage::LogCapture log;
        PreferenceStore store(path);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(store.GetInt("com.example.game.coins", 0), 300);
        EXPECT_EQ(store.GetFloat("music", 0), 0.75f);
        EXPECT_EQ(store.GetString("lang", ""), "fr");
        // The deletion is checked twice, on the open store and, after the scope closes it, on a
        // new one, so it must have reached the file.
        ASSERT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("lang"));
    }
    PreferenceStore store(path);
    EXPECT_FALSE(store.HasKey("music"));
}

TEST(PreferenceStore, GlobalKeyJoinsAppIdAndName) {
    EXPECT_EQ(PreferenceStore::GlobalKey("com.studio.hog", "coins"), "com.studio.hog.coins");
    EXPECT_EQ(PreferenceStore::GlobalKey("", "x"), ".x");
}

// A database with many pages, so that cutting it leaves a file SQLite can still start to read.
std::string FilledDatabase(const std::string& path) {
    {
        // 300 values of 200 bytes come to at least 60,000 bytes, so both half of the file and its
        // first 4096 bytes are real cuts. The inner scope closes the store before the file is
        // read.
        PreferenceStore store(path);
        for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    }
    return ReadFile(path);
}

// The seed fixes the sequence, and the standard defines the output of mt19937, so each run damages
// the file with the same bytes.
std::string RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = char(random() & 0xff);
    return bytes;
}

TEST(PreferenceStore, UnreadableDatabaseIsMovedAsideAndRecreated) {
    ScratchFolder folder;
    const std::string full = FilledDatabase(folder.File("source.db"));
    // An SQLite file starts with a header of 100 bytes. Cut there, the file still announces itself
    // as a database but has no page content behind it.
    const std::string sqliteHeader = full.substr(0, 100);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"random bytes", RandomBytes(8192, 7)},
        {"a text file", "coins=250\nmusic=0.75\n"},
        {"a database cut in half", full.substr(0, full.size() / 2)},
        {"a header and nothing else", sqliteHeader},
        {"a database with its pages scrambled", full.substr(0, 4096) + RandomBytes(full.size() - 4096, 11)},
    };
    // All cases use the same path. Each one starts by overwriting the good database the last one
    // left, and ends by removing the moved-aside copy, so that number 1 is free again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("prefs.db");
        WriteFile(path, c.bytes);
        stage::LogCapture log;
        {
            PreferenceStore store(path);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(log.Contains("PREFS", "prefs.db.damaged-1")) << (log.Lines().empty() ? "" : log.Lines()[0]);
            // key1 was in the database the cut and scrambled cases were made from; the new one
            // starts empty and salvages nothing.
            EXPECT_FALSE(store.HasKey("key1"));
            EXPECT_TRUE(store.SetInt("coins", 5));
        }
        // The damaged bytes are kept for a look later; the new database works and lasts.
        EXPECT_EQ(ReadFile(path + ".damaged-1"), c.bytes);
        PreferenceStore reopened(path);
        EXPECT_EQ(reopened.GetInt("coins", 0), 5);
        // The capture also covers the reopening, so a single line means that the move was reported
        // once and that the recreated file opened without complaint.
        EXPECT_EQ(log.Lines().size(), 1u);
        std::filesystem::remove(path + ".damaged-1");
    }
}

TEST(PreferenceStore, SecondDamageGetsTheNextFreeNumber) {
    ScratchFolder folder;
    const std::string path = folder.File("prefs.db");
    // Number 1 is taken before the store opens, so the search for a free name has to step on to 2
    // and leave the older copy untouched.
    WriteFile(path + ".damaged-1", "kept from before");
    WriteFile(path, "not a database, at all, not even close to one");
    stage::LogCapture log;
    PreferenceStore store(path);
    EXPECT_TRUE(log.Contains("PREFS", "prefs.db.damaged-2"));
    EXPECT_EQ(ReadFile(path + ".damaged-1"), "kept from before");
}

TEST(PreferenceStore, DatabaseOfAnotherShapeIsMovedAside) {
    struct Case {
        const char* sql;
        const char* reason;
    };
    // Each row is a sound SQLite file refused for a different reason: tables the store does not
    // know, a prefs table with other columns under version 1, and the expected table name under
    // version 9. The text in the second column must appear in the log.
    const Case cases[] = {
        {"CREATE TABLE scores(name TEXT, points INTEGER);", "unknown tables"},
        {"CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB); PRAGMA user_version=1;", "wrong schema"},
        {"CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA user_version=9;", "schema version 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // A new folder for each case keeps the expected number at 1.
        ScratchFolder folder;
        const std::string path = folder.File("prefs.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        stage::LogCapture log;
        PreferenceStore store(path);
        EXPECT_TRUE(log.Contains("PREFS", c.reason)) << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_TRUE(std::filesystem::exists(path + ".damaged-1"));
        EXPECT_TRUE(store.SetInt("coins", 5));
        EXPECT_EQ(store.GetInt("coins", 0), 5);
    }
}

TEST(PreferenceStore, UnreachableFolderKeepsValuesInMemory) {
    ScratchFolder folder;
    // The database path is a folder: it cannot be opened, and it is not ours to move aside.
    const std::string path = folder.File("prefs.db");
    std::filesystem::create_directory(path);
    stage::LogCapture log;
    PreferenceStore store(path);
    // Losing the file does not make sets fail: they return true and can be read back for as long
    // as this store lives. Callers that need to know whether values will last have to ask
    // IsPersistent.
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("PREFS", "in memory"));
    EXPECT_TRUE(store.SetInt("coins", 3));
    EXPECT_EQ(store.GetInt("coins", 0), 3);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace

namespace {

TEST(PreferenceStore, SecondStoreOnABusyFileLeavesItAlone) {
    ScratchFolder folder;
    const std::string path = folder.File("prefs.db");
    PreferenceStore first(path);
    ASSERT_TRUE(first.SetInt("coins", 10));
    {
        stage::LogCapture log;
        // The first store is still open here. A file in use must be told apart from a damaged one,
        // since moving it aside would take the database away from its owner.
        PreferenceStore second(path);
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_TRUE(log.Contains("PREFS", "in memory"));
        EXPECT_FALSE(log.Contains("PREFS", "damaged"));
        // The in-memory fallback starts empty and does not show the 10 the first store wrote.
        EXPECT_FALSE(second.HasKey("coins"));
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1"));
    EXPECT_EQ(first.GetInt("coins", 0), 10);
    // The first store must still be able to write after the second has come and gone.
    EXPECT_TRUE(first.SetInt("coins", 11));
}

}  // namespace

TEST(PreferenceStore, ABatchCommitsOnceAtTheOutermostEndAndSeesItsOwnWrites) {
    ScratchFolder folder;
    const std::string path = folder.File("prefs.db");
    {
        PreferenceStore store(path);
        ASSERT_TRUE(store.SetInt("coins", 5));
        // Declared after the store, so it is destroyed before it; a batch needs its store alive
        // when it ends.
        PreferenceStore::Batch outer(store);
        ASSERT_TRUE(store.SetInt("coins", 15));
        // The batch is still open, yet the read gives 15 and not the 5 committed before it: reads
        // on the same store include pending writes.
        EXPECT_EQ(store.GetInt("coins", 0), 15);
        {
            PreferenceStore::Batch inner(store);
            ASSERT_TRUE(store.SetString("progress", "episode 2"));
            EXPECT_TRUE(inner.Commit());  // joined: nothing written yet
        }
        // The inner batch has ended, but the outer one still holds its write pending; only the
        // outer commit below puts coins and progress on disk together.
        EXPECT_EQ(store.GetString("progress", ""), "episode 2");
        EXPECT_TRUE(outer.Commit());
        // A second commit of a finished batch has nothing left to do and still reports success.
        EXPECT_TRUE(outer.Commit());
        // Outside any batch a set is committed alone again.
        EXPECT_TRUE(store.SetInt("stars", 1));
    }
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("coins", 0), 15);
    EXPECT_EQ(reopened.GetString("progress", ""), "episode 2");
    EXPECT_EQ(reopened.GetInt("stars", 0), 1);
}

TEST(PreferenceStore, ABatchLeftWithoutCommitIsStillCommittedWhenItEnds) {
    ScratchFolder folder;
    const std::string path = folder.File("prefs.db");
    {
        PreferenceStore store(path);
        // No Commit follows. The destructor does the work as the scope closes, while the store,
        // declared earlier, still exists. A batch therefore cannot be used to roll writes back by
        // leaving early.
        PreferenceStore::Batch batch(store);
        store.SetInt("coins", 7);
    }
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("coins", 0), 7);
}
