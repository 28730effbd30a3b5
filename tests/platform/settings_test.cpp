#include "platform/settings.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

#include "testkit/scoped_env.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

// Thirty-two hex digits, a shape reload() accepts for chkString without a log line.
constexpr char kChk[] = "0123456789abcdef0123456789abcdef";

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pf::files::writeFileAtomic(dir.file("settings.json"), R"({
            "ip": "10.0.0.1", "zethBank": "http://10.0.0.1:8899/", "chkString": ")" +
            std::string(kChk) + R"(", "sorString": ")" + std::string(128, 'a') + R"(",
            "fbAppId": "42", "hmacHexCase": "upper", "platformName": "Android",
            "fonts": {"Forte": "fonts/Forte.ttf"}, "port": 2400 })"));
        pf::settings::clearOverrides();
    }
    // The test's own ScopedEnv locals are gone by now, so the reload below sees none of their
    // values.
    void TearDown() override {
        // The run's own resource folder back before the settings are read again, so that the next
        // test finds them as the process had them.
        assets.reset();
        pf::settings::clearOverrides();
        pf::settings::reload();
    }
    // Declared before assets, whose initializer needs the path of this folder.
    TempDir dir;
    // An optional, so that TearDown can end it before the reload instead of leaving it to the
    // destructor.
    std::optional<ScopedEnv> assets{std::in_place, "MIRALUNE_ASSETS", dir.path()};
};

TEST_F(Settings, FileValuesThenEnvironmentThenOverrides) {
    ScopedEnv ip("MIRALUNE_IP", std::nullopt);
    ScopedEnv sor("MIRALUNE_SORSTRING", std::nullopt);
    ScopedEnv fb("MIRALUNE_FB_APP_ID", "");  // empty counts as unset
    pf::settings::reload();
    EXPECT_EQ(pf::settings::ip(), "10.0.0.1");
    EXPECT_EQ(pf::settings::chkString(), kChk);
    EXPECT_EQ(pf::settings::fbAppId(), "42");
    EXPECT_TRUE(pf::settings::hmacHexUpper());
    // The file holds the number 2400, not a string; get() hands it out as text.
    EXPECT_EQ(pf::settings::get("port"), "2400");
    EXPECT_EQ(pf::settings::fontFile("Forte"), "fonts/Forte.ttf");
    EXPECT_FALSE(pf::settings::fontFile("Arial"));
    EXPECT_FALSE(pf::settings::find("nothing"));

    ScopedEnv ip2("MIRALUNE_IP", "192.168.1.9");
    ScopedEnv sor2("MIRALUNE_SORSTRING", std::string(128, 'b'));
    pf::settings::reload();
    EXPECT_EQ(pf::settings::ip(), "192.168.1.9");
    EXPECT_EQ(pf::settings::sorString(), std::string(128, 'b'));
    EXPECT_EQ(pf::settings::zethBank(), "http://10.0.0.1:8899/");

    pf::settings::setOverride("ip", "127.0.0.1");
    EXPECT_EQ(pf::settings::ip(), "127.0.0.1");
}

TEST_F(Settings, KeyValuesNeverReachTheLog) {
    ScopedEnv chk("MIRALUNE_CHKSTRING", "short-secret");
    pf::setLogCapture(true);
    pf::settings::reload();
    const auto lines = pf::capturedLog();
    pf::setLogCapture(false);
    // The exact count also keeps the loop below from passing on an empty capture.
    ASSERT_EQ(lines.size(), 1u);  // chkString has the wrong shape
    for (const auto& line : lines) EXPECT_EQ(line.find("short-secret"), std::string::npos);
}

TEST_F(Settings, MissingFileGivesEmptyValues) {
    // This path is never created, so the fixture's settings.json is out of reach and its "upper"
    // no longer counts: hmacHexUpper() falls back to false.
    ScopedEnv none("MIRALUNE_ASSETS", dir.file("nowhere"));
    ScopedEnv ip("MIRALUNE_IP", std::nullopt);
    pf::setLogCapture(true);
    pf::settings::reload();
    pf::setLogCapture(false);
    EXPECT_EQ(pf::settings::ip(), "");
    EXPECT_FALSE(pf::settings::hmacHexUpper());
}

}  // namespace
