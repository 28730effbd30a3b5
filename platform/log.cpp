#include "platform/log.hpp"

#include <cstdio>
#include <mutex>

namespace pf {
namespace {

struct LogState {
    std::mutex mutex;
    bool capturing = false;
    std::string prefix = "miralune";
    std::vector<std::string> lines;
};

LogState& state() {
    static LogState s;
    return s;
}

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    // Starts at the highest nibble, so the width is fixed: 0x1b with 2 digits shifts by 4, then by
    // 0, giving "1b".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) appendHex(out, "\\x", c, 2);
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            appendHex(out, "\\u", static_cast<unsigned char>(text[++i]), 4);  // C1 control in UTF-8
        } else out += static_cast<char>(c);
    }
    return out;
}

void log(std::string_view line) {
    const std::string safe = escapeControls(line);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.capturing) {
        s.lines.push_back(safe);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", s.prefix.c_str(), safe.c_str());
}

void setLogPrefix(std::string_view name) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.prefix = escapeControls(name);
}

void setLogCapture(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.capturing = on;
    // Switching off discards the kept lines, so read them first.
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
