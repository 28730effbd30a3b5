#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A player name as the network may send it: a line break that would forge a log line, a terminal
// clear, a bell, and a C1 control sequence introducer.
const std::string kHostile = "Mai\n[miralune] forged\r\x1b[2J\a\x7f\xc2\x9b" "1m\t\xc3\xa9";

TEST(Log, ControlCharactersAreEscaped) {
    EXPECT_EQ(pf::escapeControls(kHostile), "Mai\\n[miralune] forged\\r\\x1b[2J\\x07\\x7f\\u009b1m\\t\xc3\xa9");
    EXPECT_EQ(pf::escapeControls("plain text, é and \\ kept"), "plain text, é and \\ kept");
    EXPECT_EQ(pf::escapeControls(std::string("a\0b", 3)), "a\\x00b");

    pf::setLogCapture(true);
    pf::log("name: " + kHostile);
    const auto lines = pf::capturedLog();
    pf::setLogCapture(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "name: " + pf::escapeControls(kHostile));

    testing::internal::CaptureStderr();
    pf::log("name: " + kHostile);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    EXPECT_EQ(printed.find('\x1b'), std::string::npos);
    EXPECT_EQ(printed, "[miralune] name: " + pf::escapeControls(kHostile) + "\n");
}

}  // namespace
