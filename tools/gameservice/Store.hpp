#pragma once
// Players, best results and device reports of the local service, in SQLite. Parameterised SQL only.
// One Store is one connection, for one thread at a time; several Stores may share a file (WAL), and
// those given the same write lock take turns at writing without waiting on SQLite's busy sleeps.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/content.hpp"

struct sqlite3;

namespace gs {

// The game's stage count: the protocol's lists and a player's results hold one entry per stage.
using game::kStageCount;
// Stages whose result is a time (lower is better). The service keeps its own list, so that it needs
// none of the game's screens; a test holds it equal to the game's stage table.
bool isTimeStage(int stage);

class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (and creates) the database file; an empty path keeps it in memory. A file written by a
    // newer service is refused before anything is written to it. prepare() then makes the tables or
    // brings an older file up to date, once per file before any other Store opens it. Both say why
    // they failed in one log line naming the file.
    // With onCommit, a commit leaves the log's pages for checkpoint() to copy into the file and tells
    // onCommit how many pages the log then holds (on the committing thread, with the write lock held).
    bool open(const std::string& file, std::mutex* writeLock = nullptr, std::function<void(int)> onCommit = nullptr);
    bool prepare();

    enum class Checkpoint {
        Copy,      // copies what the log holds into the file as far as no reader still needs it; never waits
        Truncate,  // takes the write lock, copies all of it and empties the log once the readers are done
    };
    struct LogState {
        bool failed = false;    // an error, told by lastError(); not a reader or writer in the way
        bool complete = false;  // every page copied (Truncate: and the log emptied)
        int pages = 0;          // pages the log holds
    };
    LogState checkpoint(Checkpoint mode);

    // Why the last call that failed did, in SQLite's words (and the system's).
    const std::string& lastError() const { return error_; }

    // Adds the device when unknown; true when it was unknown, nothing when it could not be stored.
    std::optional<bool> registerDevice(const std::string& device);
    // The player's name, or nothing while the device has none (or is unknown).
    std::optional<std::string> name(const std::string& device);
    bool setName(const std::string& device, const std::string& name);

    struct StageResult {
        double point = 0;  // 0: no result
        int star = 0;
        bool unlocked = false;
    };
    // Element N-1 for stage N.
    std::vector<StageResult> stages(const std::string& device);

    struct Result {
        int stage = 0;
        double value = 0;
        int stars = 0;
    };
    // Keeps each result when it beats the stored best (a stored 0 is beaten by any non-zero value);
    // openStages also marks the stages open. All or nothing.
    bool recordResults(const std::string& device, const std::vector<Result>& results, bool openStages);

    struct TopRow {
        std::string device;
        std::optional<std::string> name;
        double point = 0;
        int star = 0;
    };
    // The best players (at most limit) of each stage, element N-1 for stage N, read at one moment:
    // best first, equal results by who reached them first.
    std::vector<std::vector<TopRow>> tops(int limit);

    // Keeps the device's latest report only.
    bool reportDevice(const std::string& reversedDevice, const std::string& game,
                      const std::string& publisher, const std::string& model);

private:
    bool exec(const char* sql);
    // COMMIT, or ROLLBACK when it fails.
    bool commit();
    bool migrate();
    // Keeps SQLite's reason for the call that just failed; false.
    bool fail();
    sqlite3* db_ = nullptr;
    std::string file_;
    std::string error_;
    std::function<void(int)> onCommit_;
    std::mutex ownWrites_;
    std::mutex* writes_ = &ownWrites_;
};

}  // namespace gs
