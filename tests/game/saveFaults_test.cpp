// Save faults: a failure at each step of a save of each of the three files, and kills during saves.
// Afterwards every file decodes to the record before the save or the one saved, and nothing of an
// interrupted save is left once start-up has cleaned up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "game/common.hpp"
#include "game/global1.hpp"
#include "platform/files.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

namespace {

using game::Json;
using pf::files::WriteFault;

Json recordOf(const std::string& name, int version) {
  // Large enough that a write takes a while: a kill lands inside it often.
  return Json{{"file", name}, {"version", version}, {"padding", std::string(20000 + version % 7 * 1000, 'x')}};
}

int temporaries(const std::string& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.path().filename().string().find(".tmp-") != std::string::npos;
  return n;
}

class SaveFaults : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    game::resetGlobal();
  }
  void TearDown() override {
    pf::files::injectWriteFault(WriteFault::None);
    HeadlessTest::TearDown();
  }
  testsupport::TempDir docs;
  testsupport::ScopedEnv docsEnv{"MIRALUNE_DOCUMENTS", docs.path()};
};

TEST_F(SaveFaults, AFailureAtAnyStepKeepsTheOldRecordWhole) {
  const WriteFault faults[] = {WriteFault::Temporary, WriteFault::Write, WriteFault::ShortWrite, WriteFault::DiskFull,
                               WriteFault::Fsync,     WriteFault::Close, WriteFault::Rename};
  int injected = 0;
  for (std::string_view name : game::common::kSaveNames) {
    const std::string n(name);
    ASSERT_TRUE(game::common::save(n, recordOf(n, 1)));
    for (WriteFault fault : faults) {
      SCOPED_TRACE(n + " fault " + std::to_string(static_cast<int>(fault)));
      pf::files::injectWriteFault(fault);
      EXPECT_FALSE(game::common::save(n, recordOf(n, 2)));
      ++injected;
      pf::files::injectWriteFault(WriteFault::None);
      EXPECT_EQ(game::common::load(n), recordOf(n, 1));
      EXPECT_EQ(temporaries(docs.path()), 0);
    }
    ASSERT_TRUE(game::common::save(n, recordOf(n, 2)));
    EXPECT_EQ(game::common::load(n), recordOf(n, 2));
  }
  EXPECT_EQ(injected, 21);
}

TEST_F(SaveFaults, KillsDuringSavesLeaveTheOldOrTheNewRecord) {
  constexpr int kKills = 60;
  std::mt19937 rng(23);
  for (std::string_view name : game::common::kSaveNames) ASSERT_TRUE(game::common::save(name, recordOf(std::string(name), 0)));
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves every file over and over, each time a newer version, until killed.
      for (int version = 1;; ++version)
        for (std::string_view name : game::common::kSaveNames) game::common::save(name, recordOf(std::string(name), version));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(100, 3000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (std::string_view name : game::common::kSaveNames) {
      auto j = game::common::load(name);
      ASSERT_TRUE(j) << name << " after kill " << kill;
      EXPECT_EQ((*j)["file"], std::string(name));
      EXPECT_EQ(*j, recordOf(std::string(name), (*j)["version"].get<int>()));
    }
  }
  game::common::removeStaleTemporaries();
  EXPECT_EQ(temporaries(docs.path()), 0);
  EXPECT_FALSE(std::filesystem::exists(docs.file("dataSave.json.broken")));
}

}  // namespace
