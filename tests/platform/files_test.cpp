#include "platform/files.hpp"
#include "platform/log.hpp"

#include "support/shell_command.hpp"
#include "testkit/scoped_env.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

// Counts the direct entries of a folder, without going into subfolders, which exposes a leftover
// temporary file whatever its name.
std::size_t entriesIn(const std::string& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(Files, AtomicWriteReplacesWholeFile) {
    TempDir dir;
    const std::string path = dir.file("dataSave.json");
    ASSERT_TRUE(pf::files::writeFileAtomic(path, "first version, longer"));
    // Shorter than the first version, so any old tail would show, with a zero byte inside to prove
    // that the length is kept.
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
    // By default this signal ends the process when a file grows past the limit. Ignored, it lets
    // the write return an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. It goes back
    // before the checks run.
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
    // The two entries are config.json and the folder sub; a third would be a temporary file from
    // the failed rename.
    EXPECT_EQ(entriesIn(dir.path()), 2u);
    EXPECT_EQ(pf::files::readFile(path), "old content");
}

TEST(Files, ReadLinesAndMissingFiles) {
    TempDir dir;
    ASSERT_TRUE(pf::files::writeFileAtomic(dir.file("hardText.lang"), "one\r\ntwo\n\nfour\n"));
    auto lines = pf::files::readLines(dir.file("hardText.lang"));
    ASSERT_TRUE(lines);
    // Both line endings are stripped and the blank line is kept, but the final newline does not
    // add an empty fifth line.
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
        // With no documents folder set, the data folder is used, and a subfolder is created in it
        // on demand.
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
        // The environment variable wins over the folder given to setResourceDir.
        ScopedEnv env("MIRALUNE_ASSETS", dir.file("env"));
        EXPECT_EQ(pf::files::resourceDir(), dir.file("env"));
    }
    pf::setLogCapture(true);
    for (const char* bad : {"../x", "a/../../b", "..", "/etc/passwd"}) {
        EXPECT_FALSE(pf::files::pathFor(pf::files::Base::Documents, bad)) << bad;
    }
    // A C file call would stop at the zero byte and open "a". With the four names above, this
    // makes five refusals and one log line for each.
    EXPECT_FALSE(pf::files::pathFor(pf::files::Base::Temporary, std::string("a\0b", 3)));
    EXPECT_EQ(pf::capturedLog().size(), 5u);
    pf::setLogCapture(false);
    // Two dots inside a name are harmless: only a whole ".." part climbs out of the folder.
    EXPECT_TRUE(pf::files::pathFor(pf::files::Base::Documents, "a..b/c.json"));
}

constexpr const char* kFolderLine = "temporary folder: ";

// Run only as a child of the test below: a game's process that takes its temporary folder, writes an
// icon into it and runs until SIGINT or SIGTERM ends it as they end the desktop game (SDL's quit event).
TEST(TemporaryFolderChild, DISABLED_HoldsItsFolderUntilItEnds) {
    if (!std::getenv("MIRALUNE_TEMP_CHILD")) GTEST_SKIP();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    const std::string dir = pf::files::temporaryDir();
    std::ofstream(dir + "/ad1-1.png") << "icon";
    std::printf("%s%s\n", kFolderLine, dir.c_str());
    std::fflush(stdout);
    bool quit = false;
    SDL_Event e;
    for (int i = 0; i < 600 && !quit; ++i)
        while (!quit && SDL_WaitEventTimeout(&e, 50)) quit = e.type == SDL_QUIT;
    SDL_Quit();
    EXPECT_TRUE(quit);
}

TEST(TemporaryFolder, EachGameHasItsOwnAndLeavesNothingBehind) {
    namespace fs = std::filesystem;
    TempDir system;  // the system's temporary folder, as the games see it
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    auto start = [&] {
        return std::make_unique<testsupport::ShellCommand>(
            "exec env -u MIRALUNE_TEMP MIRALUNE_TEMP_CHILD=1 TMPDIR='" + system.path() + "' '" + self +
            "' --gtest_also_run_disabled_tests --gtest_filter=TemporaryFolderChild.* 2>/dev/null");
    };
    auto folderOf = [](testsupport::ShellCommand& game) {
        while (auto line = game.line())
            if (line->rfind(kFolderLine, 0) == 0) return line->substr(std::string(kFolderLine).size(), line->size() - 1 - std::string(kFolderLine).size());
        return std::string();
    };
    const std::string userDir = system.file("miralune-" + std::to_string(::getuid()));

    auto first = start(), second = start();
    const std::string a = folderOf(*first), b = folderOf(*second);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b) << "two games side by side";
    for (const auto& dir : {a, b}) {
        EXPECT_EQ(fs::path(dir).parent_path(), fs::path(userDir));
        struct stat st {};
        ASSERT_EQ(::stat(dir.c_str(), &st), 0) << dir;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
        EXPECT_TRUE(fs::exists(dir + "/ad1-1.png"));
    }

    // A killed game leaves its folder; the next game to make one removes it and leaves the live ones.
    auto killed = start();
    const std::string k = folderOf(*killed);
    ASSERT_FALSE(k.empty());
    ::kill(killed->pid(), SIGKILL);
    killed->wait();
    EXPECT_TRUE(fs::exists(k));
    auto third = start();
    const std::string c = folderOf(*third);
    ASSERT_FALSE(c.empty());
    EXPECT_FALSE(fs::exists(k)) << "left by a game that no longer runs";
    EXPECT_TRUE(fs::exists(a + "/ad1-1.png"));
    EXPECT_TRUE(fs::exists(b + "/ad1-1.png"));

    // Ended by SIGTERM or SIGINT, each game removes its own.
    ::kill(first->pid(), SIGTERM);
    EXPECT_EQ(first->wait(), 0);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    ::kill(second->pid(), SIGINT);
    EXPECT_EQ(second->wait(), 0);
    ::kill(third->pid(), SIGTERM);
    EXPECT_EQ(third->wait(), 0);
    EXPECT_EQ(entriesIn(userDir), 0u);
}

}  // namespace
