#pragma once
// One plain diagnostic line per call on stderr, prefixed "[miralune] ".
#include <string>
#include <string_view>
#include <vector>

namespace pf {

void log(std::string_view line);

// Test hook: while capturing, lines are kept (and not printed) until read.
void setLogCapture(bool on);
std::vector<std::string> capturedLog();
void clearCapturedLog();

}  // namespace pf
