/*
 * Runs the game's start-up and its system events headless and checks what they leave behind: files
 * in the documents directory, pending reminders, and whether the back key was consumed. Leftover
 * files and launch arguments are put in place before start(), because start-up acts on them. After
 * that a test injects an event, steps the runtime, and reads the result from the notification call
 * log, the list of pending reminders and the game's own state. The last test skips start-up and
 * checks request texts and addresses built from the global settings.
 */
#include "support/startup.hpp"

#include "game/requests.hpp"
#include "platform/files.hpp"
#include "platform/notifications.hpp"

namespace {

using game::G;
using startup::StartupTest;
namespace notif = pf::notifications;

// Counts in the call log, not the pending list, so a reminder that was scheduled and later
// cancelled still counts as one "schedule".
int countKind(const char* kind) {
  int n = 0;
  for (const auto& c : notif::calls()) n += c.kind == kind;
  return n;
}

TEST_F(StartupTest, StartRemovesTheTemporariesOfInterruptedSaves) {
  // A kill between a save's temporary file and its rename leaves the temporary behind.
  const std::string dir = docsPtr->path();
  const std::vector<std::string> stale = {".dataSave.json.tmp-a1B2c3", ".config.json.tmp-XXXXXX", ".topServer.json.tmp-000000"};
  // Each name misses one part of the pattern: a suffix of five characters instead of six, a record
  // that is not among the game's saves, no leading dot, and a file with no such form at all.
  const std::vector<std::string> kept = {".dataSave.json.tmp-short", ".notes.json.tmp-a1B2c3", "dataSave.json.tmp-a1B2c3",
                                         "keep.txt"};
  // The writes are asserted because the later absence check would also pass for a file that never
  // existed.
  for (const auto& name : stale) ASSERT_TRUE(pf::files::writeFileAtomic(dir + "/" + name, "half a record"));
  for (const auto& name : kept) ASSERT_TRUE(pf::files::writeFileAtomic(dir + "/" + name, "not the game's"));
  ASSERT_TRUE(pf::files::writeFileAtomic(dir + "/dataSave.json", "the record"));
  start();
  for (const auto& name : stale) EXPECT_FALSE(pf::files::exists(dir + "/" + name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(pf::files::exists(dir + "/" + name)) << name;
  EXPECT_TRUE(pf::files::exists(dir + "/dataSave.json"));
}

TEST_F(StartupTest, SuspendThenExitSchedulesOneReminder) {
  start();
  pf::headless::systemEvent("applicationSuspend");
  pf::headless::step();
  pf::headless::systemEvent("applicationExit");
  pf::headless::step();
  ASSERT_EQ(notif::scheduled().size(), 1u);
  const auto r = notif::scheduled().at(0);
  EXPECT_DOUBLE_EQ(r.delaySeconds, 43200);
  EXPECT_EQ(r.alert, "Miralune - Playing right now!!!");  // default settings before loading them
  EXPECT_EQ(r.badge, 0);
  // One pending entry alone would not show that exit left the reminder alone, since a replacement
  // also leaves one. A single schedule call rules that out.
  EXPECT_EQ(countKind("schedule"), 1);
  EXPECT_EQ(game::main::state().notificationId, r.id);
}

TEST_F(StartupTest, SuspendResumeSuspendReplacesTheReminder) {
  start();
  pf::headless::systemEvent("applicationSuspend");
  pf::headless::step();
  // Kept to tell a newly scheduled reminder from the old one still pending.
  const int64_t first = notif::scheduled().at(0).id;
  pf::headless::systemEvent("applicationResume");
  pf::headless::step();
  EXPECT_TRUE(notif::scheduled().empty());
  EXPECT_FALSE(game::main::state().notificationId);
  EXPECT_EQ(notif::listenerCount(), 0);
  pf::headless::step(30);
  pf::headless::systemEvent("applicationSuspend");
  pf::headless::step();
  ASSERT_EQ(notif::scheduled().size(), 1u);
  EXPECT_NE(notif::scheduled()[0].id, first);
  EXPECT_EQ(countKind("schedule"), 2);
  // The second suspend found nothing pending, so the only cancel so far is the one from the
  // resume.
  EXPECT_EQ(countKind("cancelAll"), 1);
  // Open cancels as resume does.
  pf::headless::systemEvent("applicationOpen");
  pf::headless::step();
  EXPECT_TRUE(notif::scheduled().empty());
}

TEST_F(StartupTest, ReminderArrivingWhileRunningCancelsAll) {
  start();
  pf::headless::systemEvent("applicationSuspend");
  pf::headless::step();
  // Delivers the reminder now instead of stepping through its delay of 43200 seconds.
  ASSERT_TRUE(notif::fire(notif::scheduled().at(0).id));
  pf::headless::step();
  EXPECT_FALSE(game::main::state().notificationId);
  EXPECT_EQ(countKind("cancelAll"), 1);
  EXPECT_EQ(notif::listenerCount(), 0);
}

TEST_F(StartupTest, StartFromTheNotificationCancelsBeforeLoadingShows) {
  pf::system::LaunchArgs args;
  args.fromNotification = true;
  pf::system::setLaunchArgs(args);
  start();
  EXPECT_EQ(countKind("cancelAll"), 1);
  EXPECT_EQ(notif::calls().at(0).kind, "cancelAll");
}

TEST_F(StartupTest, StartFromTheIconCancelsNothing) {
  start();
  // A few more frames, so that a cancel made shortly after start would be counted too.
  pf::headless::step(3);
  EXPECT_EQ(countKind("cancelAll"), 0);
}

TEST_F(StartupTest, ReminderTextFollowsTheLanguageWhenScheduled) {
  start();
  for (const auto& [language, text] : std::vector<std::pair<std::string, std::string>>{
           {"en", "Miralune - Playing right now!!!"},
           {"vn", "Miralune - Bắt đầu chơi ngay!!!"},
           {"fr", "Miralune - Bắt đầu chơi ngay!!!"},
           {"", "Miralune - Bắt đầu chơi ngay!!!"}}) {
    // Set before the suspend, because the text is fixed when the reminder is scheduled. Only "en"
    // gives the English text; an unknown or empty language gives the same text as "vn".
    G.configs.language = language;
    pf::headless::systemEvent("applicationSuspend");
    pf::headless::step();
    EXPECT_EQ(notif::scheduled().at(0).alert, text) << language;
    // Later changes leave a pending reminder alone.
    G.configs.language = language == "en" ? "vn" : "en";
    // The language now differs from the one used at suspend, so a reminder rebuilt on exit would
    // show the other text.
    pf::headless::systemEvent("applicationExit");
    pf::headless::step();
    EXPECT_EQ(notif::scheduled().at(0).alert, text) << language;
    // Clears the pending reminder, so that entry 0 in the next round belongs to that round's
    // language.
    pf::headless::systemEvent("applicationResume");
    pf::headless::step();
  }
}

TEST_F(StartupTest, BackKeyIsSwallowedOutsideTheHub) {
  int unconsumed = 0;
  rt->setUnconsumedKeyHandler([&](const pf::KeyEvent& e) { unconsumed += e.keyName == "back"; });
  start();
  // True means consumed. Outside the hub only the release of the back key is; its press and other
  // keys pass through.
  EXPECT_TRUE(game::main::onKeyEvent({"back", "up"}));
  EXPECT_FALSE(game::main::onKeyEvent({"back", "down"}));
  EXPECT_FALSE(game::main::onKeyEvent({"volumeUp", "up"}));
  // The same release sent through the runtime, to show that the returned value really keeps it
  // from the unconsumed-key handler.
  pf::headless::key("back", "up");
  pf::headless::step();
  EXPECT_EQ(unconsumed, 0);
  pf::scene::gotoScene("Home.Home");
  EXPECT_FALSE(game::main::onKeyEvent({"back", "up"}));
  pf::headless::key("back", "up");
  pf::headless::step();
  EXPECT_EQ(unconsumed, 1);
}

TEST(Requests, PayloadFieldsAndAddresses) {
  auto rt = pf::Runtime::create({});
  game::resetGlobal();
  G.ip = "10.0.0.7";
  G.zethBank = "http://10.0.0.7:8899/";
  using namespace game::requests;
  EXPECT_EQ(setNameText("dev", "a|b"), "dev|a|b");  // sent unchanged
  // The first field goes out reversed, "abc123" as "321cba", while the other texts carry theirs as
  // given.
  EXPECT_EQ(userDeviceText("abc123", "Pixel"), "321cba|7|815|Pixel");
  EXPECT_EQ(sentResultText("dev", 7, 12345, 3), "dev|7|12345|3");
  EXPECT_EQ(getTopServerText("dev", 1, 18), "dev|1|18");
  EXPECT_EQ(getMoreGameText(), "815");
  EXPECT_EQ(number(2500), "2500");
  EXPECT_EQ(number(-3), "-3");
  // Large whole values must be written out in full, without an exponent.
  EXPECT_EQ(number(1e15), "1000000000000000");

  const std::string text = "dev|1|1";
  // The game address is built from G.ip with its own port, while the maker address starts with
  // G.zethBank as it stands, trailing slash included.
  EXPECT_EQ(gameAddress("GetTopServer", text),
            "http://10.0.0.7:2400/MiraluneService.svc/GetTopServer/" + game::common::cipherText(text));
  EXPECT_EQ(makerAddress("UserDevice", text),
            "http://10.0.0.7:8899/ZethBankSv.svc/UserDevice/" + game::common::cipherText(text));
  // The payload is put in the path as it is: "/", "+" and "=" included.
  bool sawSlash = false;
  // Tries names of twelve equal bytes until one enciphers to a payload with a slash, the case
  // where escaping would show.
  for (int i = 0; i < 256 && !sawSlash; ++i) {
    const std::string name = setNameText("dev", std::string(12, static_cast<char>(i)));
    std::string addr = gameAddress("SetName", name);
    std::string payload = addr.substr(addr.find("SetName/") + 8);
    EXPECT_EQ(payload, game::common::cipherText(name));
    sawSlash = payload.find('/') != std::string::npos;
  }
  // Without this the loop could pass without having met a slash.
  EXPECT_TRUE(sawSlash);
}

}  // namespace
