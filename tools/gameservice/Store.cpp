#include "tools/gameservice/Store.hpp"

#include "platform/log.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace gs {
namespace {

// SQLite's reason for the last failure on db, with the system's for an I/O failure.
std::string describe(sqlite3* db) {
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    const int code = db ? sqlite3_extended_errcode(db) & 0xff : SQLITE_NOMEM;
    const int system = db ? sqlite3_system_errno(db) : 0;
    if ((code == SQLITE_IOERR || code == SQLITE_CANTOPEN) && system != 0) why += std::string(" (") + std::strerror(system) + ")";
    return why;
}

// A prepared statement that finalises itself; a failure's reason goes to the store's error.
class Statement {
public:
    Statement(sqlite3* db, std::string* error, const char* sql) : db_(db), error_(error) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            *error_ = describe(db);
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    Statement& bind(int index, std::string_view text) {
        if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, double value) {
        if (stmt_) sqlite3_bind_double(stmt_, index, value);
        return *this;
    }
    Statement& bind(int index, int value) {
        if (stmt_) sqlite3_bind_int(stmt_, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() {
        if (!stmt_) return SQLITE_ERROR;
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) *error_ = describe(db_);
        return rc;
    }
    bool run() { return step() == SQLITE_DONE; }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    // The length comes from SQLite, so embedded zero bytes survive. NULL becomes an empty string;
    // use isNull first where the two differ.
    std::string text(int col) const {
        const auto* p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col)) : std::string();
    }
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    int integer(int col) const { return sqlite3_column_int(stmt_, col); }

private:
    sqlite3* db_;
    std::string* error_;
    sqlite3_stmt* stmt_ = nullptr;
};

constexpr int kSchemaVersion = 1;

// Ties do not beat, so the earlier result stays. With 30 stored, 28 wins on stage 4 (a time) and
// loses on stage 1 (a count).
bool beats(int stage, double value, double stored) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(value > 0)) return false;  // 0 stands for no result; results are counts or times
    if (stored == 0) return true;
    return isTimeStage(stage) ? value < stored : value > stored;
}

}  // namespace

// Both beats and top depend on this list; changing it alters which stored results count as best
// without rewriting rows already kept.
bool isTimeStage(int stage) {
    switch (stage) {
        case 4: case 5: case 7: case 8: case 9: case 10: case 12: case 15: case 18: return true;
        default: return false;
    }
}

// Closing needs every statement finalised; they are all locals of the methods, so none outlives
// its call.
Store::~Store() { sqlite3_close(db_); }

bool Store::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail();
}

bool Store::commit() {
    if (exec("COMMIT")) return true;
    // A commit that failed may leave its transaction open, which would keep the next one out.
    const std::string why = error_;
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    error_ = why;
    return false;
}

bool Store::fail() {
    error_ = describe(db_);
    return false;
}

bool Store::open(const std::string& file, std::mutex* writeLock, std::function<void(int)> onCommit) {
    if (writeLock) writes_ = writeLock;
    file_ = file;
    const std::string target = file.empty() ? std::string(":memory:") : file;
    const std::string name = "service database " + pf::escapeControls(target);
    auto refuse = [&](const std::string& line) {
        pf::log(line);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    };
    if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        return refuse(name + " cannot be opened: " + describe(db_));
    }
    sqlite3_busy_timeout(db_, 2000);
    // The version is read before anything is written, so that a file this service cannot read is left
    // exactly as it was (setting the log's mode below rewrites the file's header).
    int version = 0;
    bool read = false;
    {
        Statement query(db_, &error_, "PRAGMA user_version");
        read = query.step() == SQLITE_ROW;
        if (read) version = query.integer(0);
    }  // finalised before a close
    if (!read) return refuse(name + " cannot be opened: " + error_);
    if (version > kSchemaVersion) {
        return refuse(name + " was written by a newer service (data version " + std::to_string(version) +
                      ", this one reads up to " + std::to_string(kSchemaVersion) +
                      ") and is left as it is: run the newer service on it, or this one on another data folder");
    }
    // A commit is written to the log without waiting for the disk: a crash of the service loses
    // nothing, a crash of the machine at most what came after the last checkpoint, and the file stays
    // whole either way. An emptied log keeps at most 4 MiB of its file. Reads go through a memory map.
    if (!exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=4194304;"
              "PRAGMA mmap_size=268435456;"))
        return refuse(name + " cannot be opened: " + error_);
    if (onCommit) {
        // Replaces SQLite's own copying after a commit.
        onCommit_ = std::move(onCommit);
        sqlite3_wal_hook(
            db_,
            +[](void* self, sqlite3*, const char*, int pages) {
                static_cast<Store*>(self)->onCommit_(pages);
                return SQLITE_OK;
            },
            this);
    }
    return true;
}

Store::LogState Store::checkpoint(Checkpoint mode) {
    int pages = 0;
    int copied = 0;
    int rc = SQLITE_OK;
    if (mode == Checkpoint::Copy) {
        rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &pages, &copied);
    } else {
        // No writer of this service's runs meanwhile, so only readers are waited for, and not long.
        std::lock_guard lock(*writes_);
        sqlite3_busy_timeout(db_, 250);
        rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &pages, &copied);
        sqlite3_busy_timeout(db_, 2000);
    }
    LogState state;
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        fail();
        state.failed = true;
        return state;
    }
    state.pages = std::max(pages, 0);
    state.complete = rc == SQLITE_OK && copied == pages;
    return state;
}

bool Store::prepare() {
    std::lock_guard lock(*writes_);
    if (exec("BEGIN IMMEDIATE")) {
        if (migrate()) {
            if (commit()) return true;
        } else {
            const std::string why = error_;
            exec("ROLLBACK");
            error_ = why;
        }
    }
    pf::log("service database " + pf::escapeControls(file_.empty() ? ":memory:" : file_) +
            " cannot be made ready: " + error_);
    return false;
}

// Version 0 is a new file or one written before the indexes, the sequence counter and one report per
// device; its players and results keep their form.
bool Store::migrate() {
    int version = 0;
    {
        Statement query(db_, &error_, "PRAGMA user_version");
        if (query.step() == SQLITE_ROW) version = query.integer(0);
    }
    if (version == kSchemaVersion) return true;
    if (version > kSchemaVersion) {
        error_ = "written by a newer service (data version " + std::to_string(version) + ")";
        return false;
    }
    if (!exec("CREATE TABLE IF NOT EXISTS players("
              "  device TEXT PRIMARY KEY, name TEXT, created INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
              "CREATE TABLE IF NOT EXISTS results("
              "  device TEXT NOT NULL, stage INTEGER NOT NULL, point REAL NOT NULL DEFAULT 0,"
              "  star INTEGER NOT NULL DEFAULT 0, unlocked INTEGER NOT NULL DEFAULT 0, seq INTEGER NOT NULL DEFAULT 0,"
              "  PRIMARY KEY(device, stage));"
              "CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
              "INSERT OR IGNORE INTO counters(name, value) SELECT 'seq', COALESCE(MAX(seq), 0) FROM results;"
              // The best of a stage either way, earlier results first among equals; 0 is no result.
              "CREATE INDEX IF NOT EXISTS results_higher ON results(stage, point DESC, seq) WHERE point != 0;"
              "CREATE INDEX IF NOT EXISTS results_lower ON results(stage, point, seq) WHERE point != 0;"
              "CREATE TABLE device_latest("
              "  device TEXT NOT NULL PRIMARY KEY, game TEXT, publisher TEXT, model TEXT,"
              "  at INTEGER NOT NULL DEFAULT (strftime('%s','now')));"))
        return false;
    bool oldReports = false;
    {
        Statement query(db_, &error_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'device_reports'");
        oldReports = query.step() == SQLITE_ROW;
    }
    // Reports were kept one row each: the newest of each device stays.
    if (oldReports &&
        !exec("INSERT INTO device_latest(device, game, publisher, model, at) "
              "SELECT device, game, publisher, model, at FROM device_reports WHERE id IN "
              "(SELECT MAX(id) FROM device_reports WHERE device IS NOT NULL GROUP BY device);"
              "DROP TABLE device_reports;"))
        return false;
    return exec("ALTER TABLE device_latest RENAME TO device_reports;") &&
           exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
}

std::optional<bool> Store::registerDevice(const std::string& device) {
    {
        // A known device is only read, so it never waits for a writer.
        Statement query(db_, &error_, "SELECT 1 FROM players WHERE device = ?1");
        const int rc = query.bind(1, device).step();
        if (rc == SQLITE_ROW) return false;
        if (rc != SQLITE_DONE) return std::nullopt;
    }
    std::lock_guard lock(*writes_);
    Statement insert(db_, &error_, "INSERT OR IGNORE INTO players(device) VALUES(?1)");
    if (!insert.bind(1, device).run()) return std::nullopt;
    return sqlite3_changes(db_) > 0;
}

std::optional<std::string> Store::name(const std::string& device) {
    Statement query(db_, &error_, "SELECT name FROM players WHERE device = ?1");
    if (query.bind(1, device).step() != SQLITE_ROW || query.isNull(0)) return std::nullopt;
    return query.text(0);
}

bool Store::setName(const std::string& device, const std::string& name) {
    std::lock_guard lock(*writes_);
    Statement upsert(db_, &error_,
                     "INSERT INTO players(device, name) VALUES(?1, ?2) "
                     "ON CONFLICT(device) DO UPDATE SET name = excluded.name");
    return upsert.bind(1, device).bind(2, name).run();
}

std::vector<Store::StageResult> Store::stages(const std::string& device) {
    std::vector<StageResult> out(kStageCount);
    Statement query(db_, &error_, "SELECT stage, point, star, unlocked FROM results WHERE device = ?1");
    query.bind(1, device);
    while (query.step() == SQLITE_ROW) {
        const int stage = query.integer(0);
        if (stage < 1 || stage > kStageCount) continue;
        out[stage - 1] = StageResult{query.real(1), query.integer(2), query.integer(3) != 0};
    }
    return out;
}

bool Store::recordResults(const std::string& device, const std::vector<Result>& results, bool openStages) {
    std::lock_guard lock(*writes_);
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    {
        Statement player(db_, &error_, "INSERT OR IGNORE INTO players(device) VALUES(?1)");
        ok = player.bind(1, device).run();
    }
    for (const Result& r : results) {
        if (!ok) break;
        double stored = 0;
        bool known = false;
        {
            Statement query(db_, &error_, "SELECT point FROM results WHERE device = ?1 AND stage = ?2");
            if (query.bind(1, device).bind(2, r.stage).step() == SQLITE_ROW) {
                stored = query.real(0);
                known = true;
            }
        }
        if (!known) {
            Statement insert(db_, &error_, "INSERT INTO results(device, stage) VALUES(?1, ?2)");
            ok = insert.bind(1, device).bind(2, r.stage).run();
        }
        if (ok && openStages) {
            Statement open(db_, &error_, "UPDATE results SET unlocked = 1 WHERE device = ?1 AND stage = ?2");
            ok = open.bind(1, device).bind(2, r.stage).run();
        }
        if (ok && beats(r.stage, r.value, stored)) {
            Statement next(db_, &error_, "UPDATE counters SET value = value + 1 WHERE name = 'seq' RETURNING value");
            ok = next.step() == SQLITE_ROW;
            if (ok) {
                Statement update(db_, &error_, "UPDATE results SET point = ?3, star = ?4, seq = ?5 WHERE device = ?1 AND stage = ?2");
                ok = update.bind(1, device).bind(2, r.stage).bind(3, r.value).bind(4, r.stars).bind(5, next.integer(0)).run();
            }
        }
    }
    if (!ok) {
        const std::string why = error_;
        exec("ROLLBACK");
        error_ = why;
        return false;
    }
    return commit();
}

namespace {

// Each stage's best come from the index of its direction, so no more rows are read than are answered.
constexpr char kHigherFirst[] =
    "SELECT r.device, p.name, r.point, r.star FROM results r INDEXED BY results_higher "
    "LEFT JOIN players p ON p.device = r.device "
    "WHERE r.stage = ?1 AND r.point != 0 ORDER BY r.point DESC, r.seq ASC LIMIT ?2";
constexpr char kLowerFirst[] =
    "SELECT r.device, p.name, r.point, r.star FROM results r INDEXED BY results_lower "
    "LEFT JOIN players p ON p.device = r.device "
    "WHERE r.stage = ?1 AND r.point != 0 ORDER BY r.point ASC, r.seq ASC LIMIT ?2";

std::vector<Store::TopRow> readTop(Statement& query, int stage, int limit) {
    query.bind(1, stage).bind(2, limit);
    std::vector<Store::TopRow> rows;
    while (query.step() == SQLITE_ROW) {
        Store::TopRow row;
        row.device = query.text(0);
        if (!query.isNull(1)) row.name = query.text(1);
        row.point = query.real(2);
        row.star = query.integer(3);
        rows.push_back(std::move(row));
    }
    query.reset();
    return rows;
}

}  // namespace

std::vector<std::vector<Store::TopRow>> Store::tops(int limit) {
    std::vector<std::vector<TopRow>> lists(kStageCount);
    const bool snapshot = exec("BEGIN");
    Statement higher(db_, &error_, kHigherFirst);
    Statement lower(db_, &error_, kLowerFirst);
    for (int n = 1; n <= kStageCount; ++n) lists[n - 1] = readTop(isTimeStage(n) ? lower : higher, n, limit);
    if (snapshot) exec("COMMIT");
    return lists;
}

bool Store::reportDevice(const std::string& reversedDevice, const std::string& game,
                         const std::string& publisher, const std::string& model) {
    std::lock_guard lock(*writes_);
    Statement upsert(db_, &error_,
                     "INSERT INTO device_reports(device, game, publisher, model) VALUES(?1, ?2, ?3, ?4) "
                     "ON CONFLICT(device) DO UPDATE SET game = excluded.game, publisher = excluded.publisher, "
                     "model = excluded.model, at = strftime('%s','now')");
    return upsert.bind(1, reversedDevice).bind(2, game).bind(3, publisher).bind(4, model).run();
}

}  // namespace gs
