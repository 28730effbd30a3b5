#pragma once
// One plain diagnostic line per call on stderr, prefixed "[miralune] " (or the program's own prefix). Control characters (C0, DEL and
// C1) are written as escapes such as "\n" or "\x1b", so text from outside can neither start a line of
// its own nor drive the terminal.
#include <string>
#include <string_view>
#include <vector>

namespace pf {

void log(std::string_view line);
std::string escapeControls(std::string_view text);
// The name between the brackets that starts every line; "miralune" until set.
void setLogPrefix(std::string_view name);

// Test hook: while capturing, lines are kept (and not printed) until read.
void setLogCapture(bool on);
std::vector<std::string> capturedLog();
void clearCapturedLog();

}  // namespace pf
