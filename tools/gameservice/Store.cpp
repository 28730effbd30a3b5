#include "tools/gameservice/Store.hpp"

#include "platform/log.hpp"

#include <sqlite3.h>

#include <string_view>

namespace gs {
namespace {

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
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
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    bool run() { return step() == SQLITE_DONE; }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    std::string text(int col) const {
        const auto* p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col)) : std::string();
    }
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    int integer(int col) const { return sqlite3_column_int(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

constexpr int kSchemaVersion = 1;

bool beats(int stage, double value, double stored) {
    if (!(value > 0)) return false;  // 0 stands for no result; results are counts or times
    if (stored == 0) return true;
    return isTimeStage(stage) ? value < stored : value > stored;
}

}  // namespace

bool isTimeStage(int stage) {
    switch (stage) {
        case 4: case 5: case 7: case 8: case 9: case 10: case 12: case 15: case 18: return true;
        default: return false;
    }
}

Store::~Store() { sqlite3_close(db_); }

bool Store::exec(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        pf::log(std::string("service database: ") + (error ? error : "error"));
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool Store::open(const std::string& file, std::mutex* writeLock, bool autoCheckpoint) {
    if (writeLock) writes_ = writeLock;
    const std::string target = file.empty() ? std::string(":memory:") : file;
    if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        pf::log("service database cannot be opened");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A commit is written to the log without waiting for the disk: a crash of the service loses
    // nothing, a crash of the machine at most what came after the last checkpoint, and the file stays
    // whole either way. Reads go through a memory map.
    return exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA mmap_size=268435456;") &&
           (autoCheckpoint || exec("PRAGMA wal_autocheckpoint=0;"));
}

bool Store::checkpoint() {
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

bool Store::prepare() {
    std::lock_guard lock(*writes_);
    if (!exec("BEGIN IMMEDIATE")) return false;
    if (migrate() && exec("COMMIT")) return true;
    exec("ROLLBACK");
    return false;
}

// Version 0 is a new file or one written before the indexes, the sequence counter and one report per
// device; its players and results keep their form.
bool Store::migrate() {
    int version = 0;
    {
        Statement query(db_, "PRAGMA user_version");
        if (query.step() == SQLITE_ROW) version = query.integer(0);
    }
    if (version == kSchemaVersion) return true;
    if (version > kSchemaVersion) {
        pf::log("service database was written by a newer service (version " + std::to_string(version) + ")");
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
        Statement query(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'device_reports'");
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

bool Store::registerDevice(const std::string& device) {
    {
        // A known device is only read, so it never waits for a writer.
        Statement query(db_, "SELECT 1 FROM players WHERE device = ?1");
        if (query.bind(1, device).step() == SQLITE_ROW) return false;
    }
    std::lock_guard lock(*writes_);
    Statement insert(db_, "INSERT OR IGNORE INTO players(device) VALUES(?1)");
    if (!insert.bind(1, device).run()) return false;
    return sqlite3_changes(db_) > 0;
}

std::optional<std::string> Store::name(const std::string& device) {
    Statement query(db_, "SELECT name FROM players WHERE device = ?1");
    if (query.bind(1, device).step() != SQLITE_ROW || query.isNull(0)) return std::nullopt;
    return query.text(0);
}

bool Store::setName(const std::string& device, const std::string& name) {
    std::lock_guard lock(*writes_);
    Statement upsert(db_,
                     "INSERT INTO players(device, name) VALUES(?1, ?2) "
                     "ON CONFLICT(device) DO UPDATE SET name = excluded.name");
    return upsert.bind(1, device).bind(2, name).run();
}

std::vector<Store::StageResult> Store::stages(const std::string& device) {
    std::vector<StageResult> out(kStageCount);
    Statement query(db_, "SELECT stage, point, star, unlocked FROM results WHERE device = ?1");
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
        Statement player(db_, "INSERT OR IGNORE INTO players(device) VALUES(?1)");
        ok = player.bind(1, device).run();
    }
    for (const Result& r : results) {
        if (!ok) break;
        double stored = 0;
        bool known = false;
        {
            Statement query(db_, "SELECT point FROM results WHERE device = ?1 AND stage = ?2");
            if (query.bind(1, device).bind(2, r.stage).step() == SQLITE_ROW) {
                stored = query.real(0);
                known = true;
            }
        }
        if (!known) {
            Statement insert(db_, "INSERT INTO results(device, stage) VALUES(?1, ?2)");
            ok = insert.bind(1, device).bind(2, r.stage).run();
        }
        if (ok && openStages) {
            Statement open(db_, "UPDATE results SET unlocked = 1 WHERE device = ?1 AND stage = ?2");
            ok = open.bind(1, device).bind(2, r.stage).run();
        }
        if (ok && beats(r.stage, r.value, stored)) {
            Statement next(db_, "UPDATE counters SET value = value + 1 WHERE name = 'seq' RETURNING value");
            ok = next.step() == SQLITE_ROW;
            if (ok) {
                Statement update(db_, "UPDATE results SET point = ?3, star = ?4, seq = ?5 WHERE device = ?1 AND stage = ?2");
                ok = update.bind(1, device).bind(2, r.stage).bind(3, r.value).bind(4, r.stars).bind(5, next.integer(0)).run();
            }
        }
    }
    if (!ok) {
        exec("ROLLBACK");
        return false;
    }
    return exec("COMMIT");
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
    Statement higher(db_, kHigherFirst);
    Statement lower(db_, kLowerFirst);
    for (int n = 1; n <= kStageCount; ++n) lists[n - 1] = readTop(isTimeStage(n) ? lower : higher, n, limit);
    if (snapshot) exec("COMMIT");
    return lists;
}

bool Store::reportDevice(const std::string& reversedDevice, const std::string& game,
                         const std::string& publisher, const std::string& model) {
    std::lock_guard lock(*writes_);
    Statement upsert(db_,
                     "INSERT INTO device_reports(device, game, publisher, model) VALUES(?1, ?2, ?3, ?4) "
                     "ON CONFLICT(device) DO UPDATE SET game = excluded.game, publisher = excluded.publisher, "
                     "model = excluded.model, at = strftime('%s','now')");
    return upsert.bind(1, reversedDevice).bind(2, game).bind(3, publisher).bind(4, model).run();
}

}  // namespace gs
