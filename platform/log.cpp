#include "platform/log.hpp"

#include <cstdio>
#include <mutex>

namespace pf {
namespace {

struct LogState {
    std::mutex mutex;
    bool capturing = false;
    std::vector<std::string> lines;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void log(std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.capturing) {
        s.lines.emplace_back(line);
        return;
    }
    std::fprintf(stderr, "[miralune] %.*s\n", static_cast<int>(line.size()), line.data());
}

void setLogCapture(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.capturing = on;
    if (!on) s.lines.clear();
}

std::vector<std::string> capturedLog() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

void clearCapturedLog() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace pf
