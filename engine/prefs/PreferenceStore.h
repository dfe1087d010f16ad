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
class PreferenceStore {
public:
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

    std::string _path;
    bool _persistent = false;
    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _has = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    mutable bool _readErrorReported = false;  // one PREFS line, not one per frame
};

}  // namespace stage
