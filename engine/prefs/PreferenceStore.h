#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace stage {

// The game's durable key/value store: typed keys (32-bit int, 32-bit float, UTF-8 string) in one
// SQLite table. Every set is its own committed transaction, so it is on disk when the call
// returns and a game killed a moment later keeps it. Reading a key stored with another type,
// or a key that is absent, gives the caller's absent value. A database that cannot be opened or
// read is moved aside as "<path>.damaged-<n>" and a fresh one created, with a PREFS log line.
// The game holds the file for the whole session; a second copy of the game finding it busy
// keeps its values in memory. Nothing here throws; the methods may be called from any thread.
//
// Writes that belong together (a payout's coins, stars and progress; a purchase's price and
// goods) go in one Batch: every set made on this thread while it lives is part of one
// transaction, so a kill leaves all of them on disk or none.
class PreferenceStore {
public:
    // Groups the sets made while it lives into one transaction, committed by Commit() or, at the
    // latest, when the batch ends (an early return still saves what was granted). Sets and reads
    // go through the store as usual and see the batch's own writes. A batch inside another joins
    // it: only the outermost one commits. Other threads' writes wait until it is committed. A
    // batch lives on the stack of one function and ends before its store.
    //
    //     PreferenceStore::Batch batch(store);
    //     wallet.AddCoins(coins);           // sets inside: nothing on disk yet
    //     progress.SetReachedEpisode(e);
    //     batch.Commit();                   // both on disk, or (false) neither
    class Batch {
    public:
        explicit Batch(PreferenceStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // True once every set of the batch is committed (for a joined batch: none has failed so
        // far); false, with a PREFS line, when the database refused one of them or the commit,
        // and then none of them is stored. Later calls give the same answer.
        bool Commit();

    private:
        PreferenceStore& _store;
        std::unique_lock<std::recursive_mutex> _lock;
        bool _done = false;
        bool _result = true;
    };

    explicit PreferenceStore(std::string path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t absent) const;
    float GetFloat(std::string_view key, float absent) const;
    std::string GetString(std::string_view key, std::string_view absent) const;
    bool HasKey(std::string_view key) const;

    // Each returns true once the value is committed; false (with a PREFS line) when the
    // database refused it, in which case the previous value stays.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // Removes every key (tests and the debug menu; the game itself never deletes).
    bool DeleteAll();

    // "appId.name": the shape of the game's global keys.
    static std::string GlobalKey(std::string_view appId, std::string_view name);

    const std::string& Path() const { return _path; }
    // False when the file could not be opened (busy, unreachable folder) and no fresh one made;
    // the store then keeps values in memory for this session so the game still runs.
    bool IsPersistent() const { return _persistent; }

private:
    enum class ValueType : int { INT = 1, FLOAT = 2, STRING = 3 };
    enum class OpenResult { OPEN, DAMAGED, FAILED };

    void Open();
    OpenResult TryOpen(const std::string& path, std::string& error);
    void MoveDamagedAside(const std::string& reason);
    void Close();
    bool Put(std::string_view key, ValueType type, int64_t number, const std::string_view* text);
    // Steps the cached lookup for the key; true when _get then holds its row. The caller
    // resets _get.
    bool Lookup(std::string_view key) const;
    void ReportReadError(int code) const;
    void BeginBatch();
    bool EndBatch();

    std::string _path;
    bool _persistent = false;
    // Recursive: a batch holds it for its whole life while its sets take it again.
    mutable std::recursive_mutex _mutex;
    int _batchDepth = 0;
    bool _batchOpen = false;     // the outermost batch's BEGIN succeeded
    bool _batchFailed = false;   // a set inside the open batch was refused
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _has = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    mutable bool _readErrorReported = false;  // one PREFS line, not one per frame
};

}  // namespace stage
