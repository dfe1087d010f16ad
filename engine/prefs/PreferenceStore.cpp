#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace stage {

namespace {

// Bump when the table changes shape; a database of another version is treated as unreadable.
constexpr int SCHEMA_VERSION = 1;

constexpr const char* SQL_GET = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* SQL_HAS = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* SQL_SET =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* SQL_DELETE_ALL = "DELETE FROM prefs";

// Resets a cached statement however the caller leaves, so the next use starts clean and no
// read transaction stays open.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* stmt) : _stmt(stmt) {}
    ~StatementReset() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* _stmt;
};

// An empty view may have no data pointer, which SQLite would bind as NULL rather than "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", int(text.size()), SQLITE_STATIC);
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Runs a statement that returns one row and gives its first column as text ("" when none).
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    const int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text ? text : "";
    } else if (!ok) {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : _path(std::move(path)) { Open(); }

PreferenceStore::~PreferenceStore() { Close(); }

std::string PreferenceStore::GlobalKey(std::string_view appId, std::string_view name) {
    std::string key;
    key.reserve(appId.size() + 1 + name.size());
    key.append(appId).append(".").append(name);
    return key;
}

void PreferenceStore::Open() {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(_path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    std::string error;
    OpenResult result = TryOpen(_path, error);
    if (result == OpenResult::DAMAGED) {
        MoveDamagedAside(error);
        result = TryOpen(_path, error);
    }
    if (result == OpenResult::OPEN) {
        _persistent = true;
        return;
    }
    // Locked by another copy of the game, a read-only folder, a full disk: the file itself may
    // be fine, so it stays where it is and this session keeps its values in memory.
    Log::Write("PREFS", "cannot open " + _path + " (" + error + "); keeping preferences in memory for this session");
    std::string memoryError;
    if (TryOpen(":memory:", memoryError) != OpenResult::OPEN) {
        Log::Write("PREFS", "no preference store at all (" + memoryError + ")");
    }
}

PreferenceStore::OpenResult PreferenceStore::TryOpen(const std::string& path, std::string& error) {
    Close();
    // Codes that mean the bytes of the file are wrong, as opposed to the file being out of reach.
    const auto fail = [&](const std::string& message, bool damaged) {
        error = message;
        if (!damaged && _db) {
            const int code = sqlite3_errcode(_db) & 0xff;
            damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
        }
        Close();
        return damaged ? OpenResult::DAMAGED : OpenResult::FAILED;
    };
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        return fail(_db ? sqlite3_errmsg(_db) : "out of memory", false);
    }
    sqlite3_busy_timeout(_db, 250);
    sqlite3_extended_result_codes(_db, 1);

    // The game is the file's only user: holding the lock for the whole session spares every
    // get the shared-memory and lock round trip (about 4x faster), and a second copy of the game
    // finds the file busy and keeps its values in memory instead of racing the first.
    // Set before entering WAL so the log index lives in process memory.
    if (!Exec(_db, "PRAGMA locking_mode=EXCLUSIVE", error)) return fail(error, false);

    // The first statement reads the header: a file that is not a database fails here.
    std::string mode;
    if (!QueryText(_db, "PRAGMA journal_mode=WAL", mode, error)) return fail(error, false);
    if (mode != "wal" && path != ":memory:") {
        Log::Write("PREFS", "write-ahead log unavailable for " + path + " (journal mode " + mode + ")");
    }
    // With the write-ahead log, FULL syncs the log on every commit. NORMAL would already
    // survive the process being killed (the log write is in the operating system's hands once
    // the commit returns), but not the phone losing power a moment after a purchase was granted.
    // Our sets happen at moments of change, not every frame, so one sync per commit is affordable.
    if (!Exec(_db, "PRAGMA synchronous=FULL", error)) return fail(error, false);

    // A damaged page anywhere fails here rather than on some later read.
    std::string check;
    if (!QueryText(_db, "PRAGMA quick_check", check, error)) return fail(error, false);
    if (check != "ok") return fail("integrity check: " + check, true);

    std::string versionText;
    if (!QueryText(_db, "PRAGMA user_version", versionText, error)) return fail(error, false);
    const int version = std::atoi(versionText.c_str());
    if (version == 0) {
        std::string tables;
        if (!QueryText(_db, "SELECT count(*) FROM sqlite_master", tables, error)) return fail(error, false);
        if (tables != "0") return fail("not a preference database (unknown tables, no schema version)", true);
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) + ";"
            "COMMIT;";
        if (!Exec(_db, create.c_str(), error)) return fail(error, false);
    } else if (version != SCHEMA_VERSION) {
        return fail("schema version " + std::to_string(version) + ", expected " + std::to_string(SCHEMA_VERSION), true);
    }

    // Preparing checks the table and its columns; a foreign table of the same name fails here.
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {SQL_GET, &_get}, {SQL_HAS, &_has}, {SQL_SET, &_set}, {SQL_DELETE_ALL, &_deleteAll}};
    for (const auto& [sql, slot] : statements) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
            return fail(std::string("wrong schema: ") + sqlite3_errmsg(_db), true);
        }
    }
    _readErrorReported = false;
    return OpenResult::OPEN;
}

void PreferenceStore::MoveDamagedAside(const std::string& reason) {
    Close();
    namespace fs = std::filesystem;
    std::error_code ec;
    int n = 1;
    std::string target;
    do {
        target = _path + ".damaged-" + std::to_string(n++);
    } while (fs::exists(target, ec) && n < 10000);

    std::string outcome;
    fs::rename(_path, target, ec);
    if (!ec) {
        outcome = "moved aside to " + target;
        // The write-ahead log belongs to the damaged file; the shared-memory index is rebuilt.
        std::error_code walError;
        if (fs::exists(_path + "-wal", walError)) fs::rename(_path + "-wal", target + "-wal", walError);
        fs::remove(_path + "-shm", walError);
    } else {
        std::error_code removeError;
        fs::remove(_path, removeError);
        outcome = removeError ? "could not be moved aside (" + ec.message() + ")"
                              : "could not be moved aside (" + ec.message() + "), removed";
        fs::remove(_path + "-wal", removeError);
        fs::remove(_path + "-shm", removeError);
    }
    Log::Write("PREFS", "cannot read " + _path + " (" + reason + "); " + outcome + ", starting a new one");
}

void PreferenceStore::Close() {
    for (sqlite3_stmt** stmt : {&_get, &_has, &_set, &_deleteAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void PreferenceStore::ReportReadError(int code) const {
    if (_readErrorReported) return;
    _readErrorReported = true;
    Log::Write("PREFS", "read from " + _path + " failed: " + sqlite3_errstr(code));
}

bool PreferenceStore::Lookup(std::string_view key) const {
    if (!_get) return false;
    BindText(_get, 1, key);
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) ReportReadError(rc);
    return false;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t absent) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_get) return absent;
    StatementReset reset(_get);
    if (!Lookup(key) || sqlite3_column_int(_get, 0) != int(ValueType::INT) ||
        sqlite3_column_type(_get, 1) != SQLITE_INTEGER) {
        return absent;
    }
    const sqlite3_int64 value = sqlite3_column_int64(_get, 1);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return absent;
    return int32_t(value);
}

float PreferenceStore::GetFloat(std::string_view key, float absent) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_get) return absent;
    StatementReset reset(_get);
    if (!Lookup(key) || sqlite3_column_int(_get, 0) != int(ValueType::FLOAT) ||
        sqlite3_column_type(_get, 1) != SQLITE_INTEGER) {
        return absent;
    }
    // Floats are kept as their bit pattern: exact, and NaN survives (SQLite stores a NaN real as NULL).
    const sqlite3_int64 bits = sqlite3_column_int64(_get, 1);
    if (bits < 0 || bits > std::numeric_limits<uint32_t>::max()) return absent;
    return std::bit_cast<float>(uint32_t(bits));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view absent) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_get) return std::string(absent);
    StatementReset reset(_get);
    if (!Lookup(key) || sqlite3_column_int(_get, 0) != int(ValueType::STRING) ||
        sqlite3_column_type(_get, 1) != SQLITE_TEXT) {
        return std::string(absent);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
    const int length = sqlite3_column_bytes(_get, 1);
    return text ? std::string(text, size_t(length)) : std::string();
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_has) return false;
    StatementReset reset(_has);
    BindText(_has, 1, key);
    const int rc = sqlite3_step(_has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportReadError(rc);
    return rc == SQLITE_ROW;
}

bool PreferenceStore::Put(std::string_view key, ValueType type, int64_t number, const std::string_view* text) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_set) return false;
    // A batch that lost one write keeps none: SQLite may already have ended its transaction, and
    // a later set would then be committed on its own.
    if (_batchOpen && _batchFailed) return false;
    StatementReset reset(_set);
    BindText(_set, 1, key);
    sqlite3_bind_int(_set, 2, int(type));
    if (text) {
        BindText(_set, 3, *text);
    } else {
        sqlite3_bind_int64(_set, 3, number);
    }
    // Outside an explicit transaction the statement is its own transaction: committed (and
    // synced) before step returns; inside a batch it waits for the batch's commit.
    const int rc = sqlite3_step(_set);
    if (rc == SQLITE_DONE) return true;
    Log::Write("PREFS", "write of \"" + std::string(key) + "\" to " + _path + " failed: " + sqlite3_errstr(rc));
    if (_batchOpen) _batchFailed = true;
    return false;
}

void PreferenceStore::BeginBatch() {
    if (_batchDepth++ > 0 || !_db) return;
    std::string error;
    _batchFailed = false;
    _batchOpen = Exec(_db, "BEGIN IMMEDIATE", error);
    if (!_batchOpen) {
        Log::Write("PREFS", "cannot group writes in " + _path + " (" + error + "); each is committed alone");
    }
}

bool PreferenceStore::EndBatch() {
    if (--_batchDepth > 0) return !_batchFailed;
    if (!_batchOpen) return true;
    _batchOpen = false;
    std::string error;
    if (!_batchFailed && Exec(_db, "COMMIT", error)) return true;
    if (!_batchFailed) Log::Write("PREFS", "commit of grouped writes to " + _path + " failed: " + error);
    std::string rollbackError;
    if (sqlite3_get_autocommit(_db) == 0 && !Exec(_db, "ROLLBACK", rollbackError)) {
        Log::Write("PREFS", "cannot undo grouped writes in " + _path + ": " + rollbackError);
    }
    Log::Write("PREFS", "grouped writes to " + _path + " were not stored; the earlier values stay");
    _batchFailed = false;
    return false;
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : _store(store), _lock(store._mutex) { _store.BeginBatch(); }

PreferenceStore::Batch::~Batch() { Commit(); }

bool PreferenceStore::Batch::Commit() {
    if (_done) return _result;
    _done = true;
    _result = _store.EndBatch();
    // Other threads' writes need not wait for the rest of the caller's scope.
    _lock.unlock();
    return _result;
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) { return Put(key, ValueType::INT, value, nullptr); }

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return Put(key, ValueType::FLOAT, int64_t(std::bit_cast<uint32_t>(value)), nullptr);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, ValueType::STRING, 0, &value);
}

bool PreferenceStore::DeleteAll() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_deleteAll) return false;
    StatementReset reset(_deleteAll);
    const int rc = sqlite3_step(_deleteAll);
    if (rc == SQLITE_DONE) return true;
    Log::Write("PREFS", "clearing " + _path + " failed: " + sqlite3_errstr(rc));
    return false;
}

}  // namespace stage
