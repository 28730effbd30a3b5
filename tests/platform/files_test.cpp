#include "platform/files.hpp"
#include "platform/log.hpp"

#include "testkit/scoped_env.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

std::size_t entriesIn(const std::string& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(Files, AtomicWriteReplacesWholeFile) {
    TempDir dir;
    const std::string path = dir.file("dataSave.json");
    ASSERT_TRUE(pf::files::writeFileAtomic(path, "first version, longer"));
    ASSERT_TRUE(pf::files::writeFileAtomic(path, std::string("sec\0nd", 6)));
    EXPECT_EQ(pf::files::readFile(path), std::string("sec\0nd", 6));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(Files, FailedWriteLeavesOldFileWhole) {
    TempDir dir;
    const std::string path = dir.file("config.json");
    ASSERT_TRUE(pf::files::writeFileAtomic(path, "old content"));

    // The write itself fails midway: the file size limit stops it after 4 KiB.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = pf::files::writeFileAtomic(path, std::string(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(pf::files::readFile(path), "old content");
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "temporary file left behind";

    // The temporary file cannot be made: the folder does not exist.
    EXPECT_FALSE(pf::files::writeFileAtomic(dir.file("missing/config.json"), "x"));
    // The rename cannot happen: the target is a folder.
    std::filesystem::create_directory(dir.file("sub"));
    EXPECT_FALSE(pf::files::writeFileAtomic(dir.file("sub"), "x"));
    EXPECT_EQ(entriesIn(dir.path()), 2u);
    EXPECT_EQ(pf::files::readFile(path), "old content");
}

TEST(Files, ReadLinesAndMissingFiles) {
    TempDir dir;
    ASSERT_TRUE(pf::files::writeFileAtomic(dir.file("hardText.lang"), "one\r\ntwo\n\nfour\n"));
    auto lines = pf::files::readLines(dir.file("hardText.lang"));
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two", "", "four"}));
    EXPECT_FALSE(pf::files::readFile(dir.file("none")));
    EXPECT_FALSE(pf::files::readLines(dir.file("none")));
    EXPECT_FALSE(pf::files::exists(dir.file("none")));
    EXPECT_FALSE(pf::files::remove(dir.file("none")));
    EXPECT_TRUE(pf::files::remove(dir.file("hardText.lang")));
    EXPECT_FALSE(pf::files::exists(dir.file("hardText.lang")));
}

TEST(Files, FoldersFollowEnvironmentAndNamesStayInside) {
    TempDir dir;
    {
        ScopedEnv docs("MIRALUNE_DOCUMENTS", std::nullopt);
        ScopedEnv xdg("XDG_DATA_HOME", dir.path());
        EXPECT_EQ(pf::files::documentsDir(), dir.path() + "/miralune");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/miralune"));
    }
    ScopedEnv docs("MIRALUNE_DOCUMENTS", dir.file("docs"));
    EXPECT_EQ(pf::files::pathFor(pf::files::Base::Documents, "config.json"), dir.file("docs/config.json"));
    {
        ScopedEnv assets("MIRALUNE_ASSETS", std::nullopt);
        pf::files::setResourceDir(dir.file("res"));
        EXPECT_EQ(pf::files::pathFor(pf::files::Base::Resource, "Images/gui/0.png"),
                  dir.file("res/Images/gui/0.png"));
        ScopedEnv env("MIRALUNE_ASSETS", dir.file("env"));
        EXPECT_EQ(pf::files::resourceDir(), dir.file("env"));
    }
    pf::setLogCapture(true);
    for (const char* bad : {"../x", "a/../../b", "..", "/etc/passwd"}) {
        EXPECT_FALSE(pf::files::pathFor(pf::files::Base::Documents, bad)) << bad;
    }
    EXPECT_FALSE(pf::files::pathFor(pf::files::Base::Temporary, std::string("a\0b", 3)));
    EXPECT_EQ(pf::capturedLog().size(), 5u);
    pf::setLogCapture(false);
    EXPECT_TRUE(pf::files::pathFor(pf::files::Base::Documents, "a..b/c.json"));
}

}  // namespace
