#include "platform/system.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/log.hpp"
#include "platform/notifications.hpp"
#include "platform/settings.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;
namespace sys = pf::system;
namespace notif = pf::notifications;

class System : public HeadlessTest {
 protected:
  // A fresh folder for each test, so no device id or schedule is carried over from another;
  // declared first because docsEnv takes its path.
  TempDir docs;
  ScopedEnv docsEnv{"MIRALUNE_DOCUMENTS", docs.path()};
  // Unset, so that an id from the machine's own environment cannot stand in for the generated one.
  ScopedEnv idEnv{"MIRALUNE_DEVICE_ID", std::nullopt};
  void TearDown() override {
    HeadlessTest::TearDown();
    pf::setLogCapture(false);
    pf::settings::clearOverrides();
  }
};

TEST_F(System, DeviceIdIsMadeOnceAndKept) {
  std::string id = sys::deviceId();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(sys::deviceId(), id);
  // Written when asked to keep it (the desktop app: after its first frame), once.
  const std::string file = docs.file("deviceId");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(sys::keepDeviceId());
  EXPECT_EQ(pf::files::readFile(file), id + "\n");
  std::filesystem::remove(file);
  EXPECT_TRUE(sys::keepDeviceId());
  EXPECT_FALSE(std::filesystem::exists(file));
  std::ofstream(file) << id << "\n";
  rt.reset();
  rt = pf::Runtime::create({});
  EXPECT_EQ(sys::deviceId(), id);  // read back from the documents folder
  {
    TempDir other;
    ScopedEnv env("MIRALUNE_DOCUMENTS", other.path());
    rt.reset();
    rt = pf::Runtime::create({});
    EXPECT_NE(sys::deviceId(), id);
  }
  rt.reset();
  rt = pf::Runtime::create({});
  pf::settings::setOverride("deviceId", "from-setting");
  EXPECT_EQ(sys::deviceId(), "from-setting");
  rt.reset();
  rt = pf::Runtime::create({});
  ScopedEnv env("MIRALUNE_DEVICE_ID", "from-env");
  EXPECT_EQ(sys::deviceId(), "from-env");
}

// The program name in argv[0] is skipped, the alert is everything after the equals sign, spaces
// included, and an unknown option such as --x is passed on in args.
TEST_F(System, LaunchArgumentsCarryAStartFromANotification) {
  const char* argv[] = {"miralune", "--from-notification=Miralune - Playing right now!!!", "--x"};
  auto a = sys::parseLaunchArgs(3, argv);
  EXPECT_TRUE(a.fromNotification);
  EXPECT_EQ(a.notificationAlert, "Miralune - Playing right now!!!");
  EXPECT_EQ(a.args, std::vector<std::string>{"--x"});
  // Parsing alone changes nothing global; launchArgs() sees the result only after setLaunchArgs.
  EXPECT_FALSE(sys::launchArgs().fromNotification);
  sys::setLaunchArgs(a);
  EXPECT_TRUE(sys::launchArgs().fromNotification);
  const char* plain[] = {"miralune"};
  EXPECT_FALSE(sys::parseLaunchArgs(1, plain).fromNotification);
}

TEST_F(System, OnlyWebAddressesAreOpened) {
  pf::setLogCapture(true);
  for (const char* bad : {"ftp://example.com/x", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c",
                          "--help", "", "http://", "http://example.com/a b", "http://example.com/\n"}) {
    // Emptied on each pass, so the count below is the one line logged for this address.
    pf::clearCapturedLog();
    EXPECT_FALSE(sys::openURL(bad)) << bad;
    EXPECT_EQ(pf::capturedLog().size(), 1u) << bad;
  }
  EXPECT_TRUE(sys::record().openedUrls.empty());
  EXPECT_TRUE(sys::openURL("https://example.com/app?id=7"));
  // The scheme is matched without regard to case.
  EXPECT_TRUE(sys::openURL("HTTP://example.com/"));
  EXPECT_EQ(sys::record().openedUrls.size(), 2u);
}

TEST_F(System, DesktopOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  TempDir bin;
  std::string out = bin.file("args.txt");
  std::string script = bin.file("xdg-open");
  ASSERT_TRUE(pf::files::writeFileAtomic(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out + "\"\n"));
  ::chmod(script.c_str(), 0755);
  ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
  sys::enableDesktop(nullptr);
  // A shell would read ${IFS} as a space, which openURL itself refuses, and would create pwned and
  // pwned2. Passed on as plain text, neither file appears.
  std::string url = "http://127.0.0.1/a;touch${IFS}" + bin.file("pwned") + "$(touch${IFS}" + bin.file("pwned2") + ")";
  ASSERT_TRUE(sys::openURL(url));
  // The opener runs as a separate process, so its output is awaited for up to 200 × 10 ms, about
  // two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pf::headless::step();
  }
  // The redirection creates the file before printf fills it, so existing does not yet mean
  // complete.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(pf::files::readFile(out), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(bin.file("pwned")));
  EXPECT_FALSE(std::filesystem::exists(bin.file("pwned2")));
}

TEST_F(System, HeadlessAlertIsRecordedAndAnsweredByTheTest) {
  std::vector<int> answers;
  int id = sys::showAlert("Ok", "Signed out facebook", {"Ok"}, [&](int i) { answers.push_back(i); });
  ASSERT_EQ(sys::record().alerts.size(), 1u);
  EXPECT_EQ(sys::record().alerts[0].message, "Signed out facebook");
  EXPECT_TRUE(sys::answerAlert(id, 0));
  // An alert takes one answer: a second one, or one for an unknown id, returns false and calls
  // nothing.
  EXPECT_FALSE(sys::answerAlert(id, 0));
  EXPECT_FALSE(sys::answerAlert(99, 0));
  EXPECT_TRUE(answers.empty());  // in the next frame
  pf::headless::step();
  EXPECT_EQ(answers, std::vector<int>{0});
}

TEST_F(System, RecordsVibrationAndStatusBar) {
  sys::vibrate();
  sys::vibrate();
  sys::setStatusBarHidden(true);
  EXPECT_EQ(sys::record().vibrations, 2);
  EXPECT_TRUE(sys::statusBarHidden());
  EXPECT_EQ(sys::record().statusBarCalls, 1);
}

class SystemWithoutTestLogs : public System {
 protected:
  pf::Runtime::Options options() override {
    pf::Runtime::Options o;
    o.keepTestLogs = false;
    return o;
  }
};

TEST_F(SystemWithoutTestLogs, NothingIsKeptThatOnlyTestsRead) {
  std::vector<int> answers;
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(sys::openURL("https://store.test/" + std::to_string(i)));
    const int id = sys::showAlert("Ok", "again", {"Ok"}, [&](int k) { answers.push_back(k); });
    EXPECT_TRUE(sys::answerAlert(id, 0));
    EXPECT_FALSE(sys::answerAlert(id, 0));
    pf::audio::play(pf::audio::loadSound("Sound/global/click.mp3"));
    pf::headless::step();
  }
  EXPECT_EQ(answers, std::vector<int>(50, 0)) << "alerts still answer";
  EXPECT_TRUE(sys::record().openedUrls.empty());
  EXPECT_TRUE(sys::record().alerts.empty());
  EXPECT_TRUE(pf::audio::recorded().empty());
}

using Notifications = System;

TEST_F(Notifications, ScheduleCancelAndFire) {
  std::vector<notif::NotificationEvent> seen;
  auto o = owner();
  notif::addListener(o, [&](const notif::NotificationEvent& e) { seen.push_back(e); });
  // 43200 seconds is twelve hours, far beyond the test; fire() delivers without waiting.
  int64_t a = notif::schedule(43200, "Miralune - Playing right now!!!", 0);
  int64_t b = notif::schedule(10, "b", 2);
  EXPECT_NE(a, b);
  ASSERT_EQ(notif::scheduled().size(), 2u);
  EXPECT_EQ(notif::scheduled()[0].delaySeconds, 43200);

  EXPECT_TRUE(notif::fire(b));
  // Firing takes the notification off the schedule, so the same id works once.
  EXPECT_FALSE(notif::fire(b));
  EXPECT_TRUE(seen.empty());
  pf::headless::step();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].alert, "b");
  EXPECT_EQ(seen[0].badge, 2);

  notif::cancelAll();
  EXPECT_TRUE(notif::scheduled().empty());
  EXPECT_FALSE(notif::fire(a));
  // Two schedules and the cancelAll; firing is not counted as a call.
  ASSERT_EQ(notif::calls().size(), 3u);
  EXPECT_EQ(notif::calls()[2].kind, "cancelAll");

  // Nothing comes due by itself headless, and a removed listener hears nothing.
  notif::schedule(0, "c", 0);
  pf::headless::step(60);
  EXPECT_EQ(seen.size(), 1u);
  notif::removeAll(o);
  EXPECT_EQ(notif::listenerCount(), 0);
  notif::fire(notif::scheduled()[0].id);
  pf::headless::step();
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Notifications, DesktopKeepsTheScheduleAndDeliversADueOne) {
  notif::useFileStore();
  int64_t id = notif::schedule(43200, "later", 0);
  ASSERT_TRUE(pf::files::exists(docs.file("notifications.json")));

  // The next run finds it still scheduled, with a fresh id for the next one.
  rt.reset();
  rt = pf::Runtime::create({});
  // The file store is switched on per runtime, so each new one must ask for it before it can see
  // the saved schedule.
  notif::useFileStore();
  ASSERT_EQ(notif::scheduled().size(), 1u);
  EXPECT_EQ(notif::scheduled()[0].id, id);
  EXPECT_EQ(notif::scheduled()[0].alert, "later");
  EXPECT_NE(notif::schedule(0.2, "soon", 0), id);

  std::vector<std::string> seen;
  notif::addListener(owner(), [&](const notif::NotificationEvent& e) { seen.push_back(e.alert); });
  // A desktop notification comes due by the real clock, so frames are stepped until the 0.2 s one
  // arrives, with three seconds as the limit.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (seen.empty() && std::chrono::steady_clock::now() < end) {
    pf::headless::step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(seen, std::vector<std::string>{"soon"});
  // Only "soon" left the schedule; the twelve-hour one is still waiting.
  ASSERT_EQ(notif::scheduled().size(), 1u);

  // The cancel must reach the file as well, or the next runtime would load "later" again.
  notif::cancelAll();
  rt.reset();
  rt = pf::Runtime::create({});
  notif::useFileStore();
  EXPECT_TRUE(notif::scheduled().empty());
}

}  // namespace
