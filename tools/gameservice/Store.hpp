#pragma once
// Players, best results and device reports of the local service, in SQLite. Parameterised SQL only.
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace gs {

inline constexpr int kStageCount = 18;
// Stages whose result is a time (lower is better).
bool isTimeStage(int stage);

class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (and creates) the database file; an empty path keeps it in memory.
    bool open(const std::string& file);

    // Adds the device when unknown; true when it was unknown.
    bool registerDevice(const std::string& device);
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
    // The best players of a stage, best first; equal results by who reached them first.
    std::vector<TopRow> top(int stage, int limit);

    bool reportDevice(const std::string& reversedDevice, const std::string& game,
                      const std::string& publisher, const std::string& model);

private:
    bool exec(const char* sql);
    sqlite3* db_ = nullptr;
};

}  // namespace gs
