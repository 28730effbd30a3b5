#include "support/startup.hpp"

#include <algorithm>

#include "game/signUp.hpp"
#include "platform/audio.hpp"
#include "platform/files.hpp"

namespace {

using game::G;
using game::Json;
using startup::kDevice;
using startup::playerJson;
using startup::StartupTest;
using startup::topJson;

// A missing object counts as not shown, so a check fails cleanly instead of reading through null.
bool shown(const std::shared_ptr<pf::DisplayObject>& o) { return o && pf::headless::info(*o).visible; }

TEST_F(StartupTest, LogoThenLoadingScreenThenGetInfoAt2800ms) {
  start();
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "loading");
  EXPECT_TRUE(pf::system::statusBarHidden());
  ASSERT_TRUE(loading->logo);
  EXPECT_EQ(loading->logo->file, "Images/logoTessivo.png");
  EXPECT_EQ(loading->loading->sheet.file, "Images/home/loading.png");
  EXPECT_EQ(loading->loading2->sheet.file, "Images/home/loading2.png");
  EXPECT_DOUBLE_EQ(loading->loading2->sheet.frameWidth, 284.1666666666667);
  EXPECT_TRUE(loading->loading->isPlaying());
  EXPECT_TRUE(loading->loading2->isPlaying());
  // The shared sounds are loaded with the scene, before any later screen plays one.
  std::vector<std::string> loaded;
  for (const auto& c : pf::audio::recorded())
    if (c.op == "load") loaded.push_back(c.file);
  for (const char* f : {"Sound/global/themeMusic.mp3", "Sound/global/blop.mp3", "Sound/global/Pop Banner.mp3",
                        "Sound/global/pause.mp3"})
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), f), loaded.end()) << f;

  // The scene ticks every 400 ms, which is 12 frames: the 4th tick falls on frame 48 and the 7th
  // on frame 84. Each change is checked one frame early and then on the frame itself.
  pf::headless::step(47);  // 1566 ms
  EXPECT_TRUE(shown(loading->logo));
  EXPECT_TRUE(shown(loading->bgLogo));
  EXPECT_FALSE(shown(loading->loading2));
  pf::headless::step(1);  // 1600 ms: the 4th tick, counter 900
  EXPECT_EQ(loading->counter, 900);
  EXPECT_FALSE(shown(loading->logo));
  EXPECT_FALSE(shown(loading->bgLogo));
  EXPECT_TRUE(shown(loading->background));
  EXPECT_TRUE(shown(loading->loading));
  EXPECT_TRUE(shown(loading->loading2));

  pf::headless::step(35);  // 2766 ms
  EXPECT_TRUE(sent.empty());
  pf::headless::step(1);  // 2800 ms: the 7th tick
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GetInfo");
  EXPECT_EQ(sent[0].text, kDevice);
  EXPECT_TRUE(sent[0].signatureOk);
  EXPECT_EQ(pf::network::requestLog().at(0), loading->getInfoUrl);
  EXPECT_EQ(pf::network::requestLog().at(0).rfind("http://" + G.ip + ":2400/MiraluneService.svc/GetInfo/", 0), 0u);
  // The ticking timer has stopped, so no later tick can send the request a second time.
  EXPECT_EQ(pf::timer::count(loading->owner()), 0);

  // The loading background swallows touches while it is up.
  EXPECT_EQ(pf::display::hitList(160, 100).front(), loading->background);
}

// A device's first start makes its identifier without writing it on the way to the first frame;
// every request that carries it leaves only once it is on disk.
TEST_F(StartupTest, ANewDeviceIdentifierIsOnDiskBeforeAnyRequestCarriesIt) {
  testsupport::ScopedEnv noDevice("MIRALUNE_DEVICE_ID", std::nullopt);
  const std::string file = docsPtr->file("deviceId");
  std::vector<std::pair<std::string, std::string>> carried;  // each request's text, the file as it left
  pf::network::setInterceptor([&](const std::string& url) -> std::optional<pf::network::Scripted> {
    carried.emplace_back(startup::decodeAddress(url).text, pf::files::readFile(file).value_or("(none)"));
    pf::network::Scripted failed;
    failed.isError = true;
    return failed;
  });
  start();
  pf::headless::step(2);
  EXPECT_FALSE(pf::files::readFile(file));
  ASSERT_TRUE(runToEnd());
  const std::string id = pf::system::deviceId();
  ASSERT_FALSE(carried.empty());
  EXPECT_EQ(carried[0].first, id);  // GetInfo
  for (const auto& [text, onDisk] : carried) EXPECT_EQ(onDisk, id + "\n") << text;
}

// No answer is scripted, which plays the part of a network that fails. With no save either, the
// scene makes a new record and stores it before the form opens.
TEST_F(StartupTest, FirstStartWithoutNetworkSavesANewRecordAndSignsUp) {
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(signUps, 1);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "loading");
  auto saved = file("dataSave");
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, game::PlayerRecord::makeNew(kDevice).toJson());
  EXPECT_EQ(G.results.toJson(), *saved);
  // Settings and top lists wait until there is a name, so neither file exists yet.
  EXPECT_FALSE(file("config"));
  EXPECT_FALSE(file("topServer"));
}

TEST_F(StartupTest, FirstStartWhoseTopListsFailSavesEmptyLists) {
  // Takes the place of a player filling in the form: the name goes into the settings, and loading
  // then continues towards home. It is set before start() so that it is there when the form opens.
  onSignUp = [this] {
    loading->configs("Mai");
    loading->loadToHome(1);
  };
  start();
  ASSERT_TRUE(pf::headless::runUntil([] { return pf::scene::getCurrentSceneName() == "Home.Home"; }, 600));
  EXPECT_EQ(file("topServer"), game::topServerToJson(game::emptyTopServer()));
  // Even a failed request leaves one list per stage, so code that looks up a stage by number finds
  // an entry.
  ASSERT_EQ(G.topServer.size(), 18u);
  for (const auto& t : G.topServer) EXPECT_TRUE(t.Lst.empty());
  EXPECT_EQ((*file("config"))["name"], "Mai");
  EXPECT_EQ(G.configs.name, "Mai");
  ASSERT_EQ(sentOf("GetTopServer").size(), 1u);
  EXPECT_EQ(sentOf("GetTopServer")[0].text, std::string(kDevice) + "|1|1");
}

TEST_F(StartupTest, SecondStartWithoutNetworkGoesHomeWithTheSavedRecord) {
  Json saved = playerJson("Lan");
  saved["LstState"][0]["Point"] = 1234;
  // A field the program does not know must survive loading and saving, and the whole-record
  // comparison below would notice its loss.
  saved["Extra"] = "kept";
  preSave("dataSave", saved);
  preSave("topServer", topJson("Old"));
  // The settings carry another name than the record, to show which of the two wins.
  preSave("config", Json{{"name", "Old"}, {"music", false}, {"language", "vn"}, {"theme", 3}});
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(signUps, 0);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(G.results.toJson(), saved);
  EXPECT_EQ(file("dataSave"), saved);
  // The request for the top lists fails as well, so the saved ones stay in use.
  EXPECT_EQ(G.topServer.at(4).Lst.at(0).UserName, "Old");
  EXPECT_EQ(file("topServer"), topJson("Old"));
  // configs keeps every other field and takes the record's name.
  EXPECT_EQ(file("config"), (Json{{"name", "Lan"}, {"music", false}, {"language", "vn"}, {"theme", 3}}));
  EXPECT_EQ(G.configs.language, "vn");
  EXPECT_FALSE(G.configs.music);
}

TEST_F(StartupTest, ServiceKnowsTheDeviceWithAName) {
  // The save has a different name and no better progress, so the service's record replaces it
  // completely.
  preSave("dataSave", playerJson("Saved"));
  Json ans = playerJson("Lan", kDevice, 7);
  ans["IsNew"] = false;
  ans["ClickRemain"] = 3;
  answer("GetInfo", ans);
  answer("GetTopServer", topJson("Top"));
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(G.results.UserName, "Lan");
  EXPECT_EQ(file("dataSave"), ans);
  EXPECT_EQ(file("topServer"), topJson("Top"));
  EXPECT_EQ(G.topServer.at(17).Lst.at(0).UserName, "Top");
  // There was no settings file, so a new one is made with the name from the service.
  EXPECT_EQ(file("config"), game::SettingsRecord::makeNew("Lan").toJson());
  // Home was entered once, after a 200 ms fade.
  EXPECT_EQ(pf::scene::getPrevious(), "loading");
}

TEST_F(StartupTest, AnswerOutcomes) {
  struct Case {
    const char* what;
    Json answer;
    std::optional<Json> savedBefore;
    bool home;
    std::string name;           // G.results.UserName at the end
    bool answerSaved;           // "dataSave" holds the answer afterwards
  };
  Json isNewNamed = playerJson("Fresh");
  isNewNamed["IsNew"] = true;
  Json isNewStar = playerJson("*");
  isNewStar["IsNew"] = true;
  Json emptyName = playerJson("");
  emptyName["IsNew"] = false;
  Json noName = playerJson("x");
  noName.erase("UserName");
  const Case cases[] = {
      {"UserName * over another device's named save", playerJson("*"), playerJson("Lan", "old-device"), false, "*",
       true},
      {"UserName * over an unnamed save", playerJson("*"), playerJson(""), false, "*", true},
      {"empty UserName, IsNew false", emptyName, std::nullopt, true, "", true},
      {"missing UserName, IsNew absent", noName, std::nullopt, false, "", true},
      {"IsNew without a save", isNewNamed, std::nullopt, false, "Fresh", true},
      {"IsNew and UserName *, with an unnamed save", isNewStar, playerJson(""), false, "*", true},
      {"IsNew and UserName *, with another device's save", isNewStar, playerJson("Lan", "old-device"), false, "*",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    if (c.savedBefore) preSave("dataSave", *c.savedBefore);
    answer("GetInfo", c.answer);
    answer("GetTopServer", topJson("Top"));
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(pf::scene::getCurrentSceneName() == "Home.Home", c.home);
    EXPECT_EQ(signUps, c.home ? 0 : 1);
    EXPECT_EQ(G.results.UserName, c.name);
    if (c.answerSaved) {
      EXPECT_EQ(file("dataSave"), c.answer);
    }
    if (c.home) {
      EXPECT_EQ((*file("config"))["name"], c.name);
    } else {
      EXPECT_FALSE(file("config"));
    }
  }
}

TEST_F(StartupTest, NewDeviceWithASavedRecordRestoresIt) {
  Json saved = playerJson("Lan", "old-device", 5);
  saved["LstState"][1]["Point"] = 1500;
  saved["LstState"][1]["Star"] = 4;
  saved["LstState"][4]["Point"] = 7.25;
  preSave("dataSave", saved);
  Json ans = playerJson("", kDevice);
  ans["IsNew"] = true;
  answer("GetInfo", ans);
  answer("SentResult", Json{{"isError", false}});
  answer("GetTopServer", topJson("Top"));
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(G.results.toJson(), saved);
  EXPECT_EQ(file("dataSave"), saved);
  EXPECT_EQ((*file("config"))["name"], "Lan");
  auto restore = sentOf("SentResult");
  ASSERT_EQ(restore.size(), 1u);
  EXPECT_TRUE(restore[0].signatureOk);
  EXPECT_EQ(restore[0].text, std::string(kDevice) + "|1|0|0|2|4|1500|3|0|0|4|0|0|5|0|7.25");
  // The service's record has no name: the restore carries the saved one.
  auto names = sentOf("SetName");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].text, std::string(kDevice) + "|Lan");
  // The scene did not wait for the restore's answers: GetTopServer went out in the same completion;
  // the home scene's device report to the maker's service comes after.
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[2].method, "SetName");
  EXPECT_EQ(sent[3].method, "GetTopServer");
}

TEST_F(StartupTest, NewDeviceAskedForANameKeepsANamedSaveOfThisDevice) {
  Json saved = playerJson("Lan", kDevice, 6);
  saved["LstState"][2]["Point"] = 77;
  saved["LstState"][2]["Star"] = 1;
  preSave("dataSave", saved);
  Json ans = playerJson("*");
  // A "*" would normally open the form. The save belongs to this same device and has a name, so it
  // wins and the player is not asked again.
  ans["IsNew"] = true;
  answer("GetInfo", ans);
  answer("GetTopServer", topJson("Top"));
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(signUps, 0);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(G.results.toJson(), saved);
  EXPECT_EQ(file("dataSave"), saved);
  EXPECT_EQ((*file("config"))["name"], "Lan");
  auto restore = sentOf("SentResult");
  ASSERT_EQ(restore.size(), 1u);
  // Six open stages give six groups, and stage 3 carries its result as 3|1|77.
  EXPECT_EQ(restore[0].text, std::string(kDevice) + "|1|0|0|2|0|0|3|1|77|4|0|0|5|0|0|6|0|0");
}

TEST_F(StartupTest, KnownDeviceWithoutANameKeepsTheNameSavedWhileTheServiceWasAway) {
  // The sign-up's SetName never reached the service: its record of the device still has no name.
  Json star = playerJson("*", kDevice, 6);
  star["IsNew"] = false;
  star["ClickRemain"] = 2;
  Json missing = star;
  missing.erase("UserName");
  for (const Json& ans : {star, missing}) {
    for (const bool savedAWin : {false, true}) {
      SCOPED_TRACE(ans.dump() + (savedAWin ? ", a win saved" : ""));
      fresh();
      Json saved = playerJson("Lan", kDevice, savedAWin ? 7 : 4);
      preSave("dataSave", saved);
      answer("GetInfo", ans);
      answer("GetTopServer", topJson("Top"));
      start();
      ASSERT_TRUE(runToEnd());
      EXPECT_EQ(signUps, 0);
      EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
      Json want = ans;
      want["UserName"] = "Lan";
      if (savedAWin) want["LstState"][6]["UnLock"] = 1;
      EXPECT_EQ(G.results.toJson(), want);
      EXPECT_EQ(file("dataSave"), want);
      EXPECT_EQ((*file("config"))["name"], "Lan");
      auto names = sentOf("SetName");
      ASSERT_EQ(names.size(), 1u);
      EXPECT_EQ(names[0].text, std::string(kDevice) + "|Lan");
      EXPECT_EQ(sentOf("SentResult").size(), savedAWin ? 1u : 0u);
    }
  }
}

TEST_F(StartupTest, KnownDeviceKeepsTheProgressSavedWhileTheServiceWasAway) {
  // Saved: stage 5 opened by a win, a better time on stage 4, a first result on stage 2. The answer:
  // stage 4 slower, stage 1 better than the save, stage 6 opened elsewhere.
  Json saved = playerJson("Lan", kDevice, 5);
  saved["LstState"][1]["Point"] = 55;
  saved["LstState"][1]["Star"] = 2;
  saved["LstState"][3]["Point"] = 8000;
  saved["LstState"][3]["Star"] = 4;
  saved["LstState"][0]["Point"] = 10;
  saved["LstState"][0]["Star"] = 1;
  preSave("dataSave", saved);
  Json ans = playerJson("Lan", kDevice, 4);
  ans["IsNew"] = false;
  ans["ClickRemain"] = 2;
  ans["LstState"][5]["UnLock"] = 1;
  ans["LstState"][3]["Point"] = 9500;
  ans["LstState"][3]["Star"] = 2;
  ans["LstState"][0]["Point"] = 40;
  ans["LstState"][0]["Star"] = 3;
  answer("GetInfo", ans);
  answer("GetTopServer", topJson("Top"));
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  // Built from the answer, so what the save lacks, such as ClickRemain and the opened stage 6,
  // must come through. Stage 5 is open because the save has it open. On stages 1 and 4 the result
  // with more stars wins, with Point and Star taken together from the same side.
  Json want = ans;
  want["LstState"][4]["UnLock"] = 1;
  want["LstState"][1]["Point"] = 55;
  want["LstState"][1]["Star"] = 2;
  want["LstState"][3]["Point"] = 8000;
  want["LstState"][3]["Star"] = 4;
  EXPECT_EQ(G.results.toJson(), want);
  EXPECT_EQ(file("dataSave"), want);
  auto restore = sentOf("SentResult");
  ASSERT_EQ(restore.size(), 1u);
  // The merged progress is sent, not the saved one: stage 1 has the answer's 3|40, and stage 4 has
  // the save's 4|8000.
  EXPECT_EQ(restore[0].text, std::string(kDevice) + "|1|3|40|2|2|55|3|0|0|4|4|8000|5|0|0|6|0|0");

  // Nothing the service lacks: nothing is sent. A save of another device is not merged.
  for (const Json& other : {want, playerJson("Lan", "old-device", 9)}) {
    fresh();
    preSave("dataSave", other);
    answer("GetInfo", want);
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(sentOf("SentResult").empty());
    EXPECT_EQ(file("dataSave"), want);
  }
}

TEST_F(StartupTest, RestoreFormOfFourOpenStagesHasThirteenFields) {
  preSave("dataSave", playerJson("Lan"));
  Json ans = playerJson("Lan");
  ans["IsNew"] = true;
  answer("GetInfo", ans);
  start();
  ASSERT_TRUE(runToEnd());
  auto restore = sentOf("SentResult");
  ASSERT_EQ(restore.size(), 1u);
  // One device field and four groups of three make 13 fields, so there are 12 separators.
  EXPECT_EQ(std::count(restore[0].text.begin(), restore[0].text.end(), '|'), 12);
}

TEST_F(StartupTest, NewDeviceWithAnUnnamedSavedRecordSignsUp) {
  // The null entry stands for a record without the field. playerJson needs some text, so the field
  // is erased afterwards.
  for (const char* name : std::vector<const char*>{"", "*", nullptr}) {
    SCOPED_TRACE(name ? name : "missing");
    fresh();
    Json saved = playerJson(name ? name : "");
    if (!name) saved.erase("UserName");
    preSave("dataSave", saved);
    Json ans = playerJson("Srv");
    ans["IsNew"] = true;
    answer("GetInfo", ans);
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(signUps, 1);
    EXPECT_EQ(pf::scene::getCurrentSceneName(), "loading");
    // Whatever the save held, "*" included, the name in memory is blank when the form opens.
    EXPECT_EQ(G.results.UserName, "");
    // The progress is sent before the player has given a name. The top lists wait until after
    // sign-up.
    EXPECT_EQ(sentOf("SentResult").size(), 1u);
    EXPECT_TRUE(sentOf("GetTopServer").empty());
  }
}

TEST_F(StartupTest, SavedRecordNamedStarWithoutNetworkSignsUp) {
  Json saved = playerJson("*");
  preSave("dataSave", saved);
  // This name must not turn up in the record.
  preSave("config", Json{{"name", "Cfg"}});
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(signUps, 1);
  // The name of the current settings record: still the default one at this point.
  EXPECT_EQ(G.results.UserName, "");
  // The "*" is blanked in memory only, and the file stays as it was.
  EXPECT_EQ(file("dataSave"), saved);
}

TEST_F(StartupTest, AnswerForAnotherDeviceCountsAsNoAnswer) {
  preSave("dataSave", playerJson("Lan"));
  // The answer's identifier does not match this device. Accepting it would put another player's
  // record over the save.
  answer("GetInfo", playerJson("Other", "someone-else"));
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(G.results.UserName, "Lan");
  EXPECT_EQ(file("dataSave"), playerJson("Lan"));
}

TEST_F(StartupTest, GoesHomeOnceWithAFade) {
  preSave("dataSave", playerJson("Lan"));
  start();
  // Stops on the very frame the home scene becomes current, while its fade still runs.
  ASSERT_TRUE(pf::headless::runUntil([] { return pf::scene::getCurrentSceneName() == "Home.Home"; }, 600));
  EXPECT_TRUE(pf::scene::isChanging());
  // The fade lasts 200 ms, or 6 frames: it is still running after 5 and over after 7.
  pf::headless::step(5);  // 166 ms
  EXPECT_TRUE(pf::scene::isChanging());
  pf::headless::step(2);  // 233 ms
  EXPECT_FALSE(pf::scene::isChanging());
  // A late second completion does not go home again.
  loading->goHome();
  EXPECT_FALSE(pf::scene::isChanging());
}

}  // namespace

namespace {

// Turns any text into the form of a save file: XOR with the key, then base64. Tests can so write
// contents that the normal saving path would not produce. G is reset first so that its default
// string makes the key. A test must therefore read what it needs from G before calling this.
std::string scrambledFile(const std::string& jsonText) {
  game::resetGlobal();
  std::string key;
  for (int i = 0; i < 8; ++i) key += G.sorString;
  return pf::crypto::base64Encode(game::common::xorString(jsonText, key));
}

// A named record with progress: stage 5 opened by a win of stage 4, results on stages 2 and 4.
Json progressRecord() {
  Json j = playerJson("Lan", kDevice, 5);
  j["LstState"][1]["Point"] = 640;
  j["LstState"][1]["Star"] = 2;
  j["LstState"][3]["Point"] = 8120;
  j["LstState"][3]["Star"] = 3;
  return j;
}

// Each file can still be decoded but has one wrong piece. That piece is repaired and the rest is
// kept, since throwing the file away would cost the player all progress.
TEST_F(StartupTest, DamagedSaveFilesKeepTheNameAndTheProgress) {
  struct Case {
    const char* what;
    // Changes the record before it is scrambled, while tail is added to the finished text.
    std::function<void(Json&)> damage;
    std::string tail;  // added to the file's text
    bool named;        // the name survives: home; else the sign-up form, with the progress kept
  };
  const Case cases[] = {
      {"a Star of 6", [](Json& j) { j["LstState"][10]["Star"] = 6; }, "", true},
      {"a null name", [](Json& j) { j["UserName"] = nullptr; }, "", false},
      {"17 stages", [](Json& j) { j["LstState"].erase(17); }, "", true},
      {"19 stages", [](Json& j) { j["LstState"].push_back(startup::stageJson(19, 1, 3, 3)); }, "", true},
      {"a string where a number stands", [](Json& j) { j["LstState"][8]["Point"] = "12"; }, "", true},
      {"a trailing line break", [](Json&) {}, "\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    Json j = progressRecord();
    c.damage(j);
    preWrite("dataSave", scrambledFile(j.dump()) + c.tail);
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(signUps, c.named ? 0 : 1);
    if (c.named) {
      EXPECT_EQ(G.results.UserName, "Lan");
    }
    // With 17 or 19 stages in the file, the result still has 18, and only 1 to 5 are open. The
    // extra stage 19, which was open, leaves no trace.
    ASSERT_EQ(G.results.LstState.size(), 18u);
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(G.results.LstState[n - 1].UnLock, n <= 5 ? 1 : 0) << n;
    EXPECT_EQ(G.results.LstState[1].Point, 640);
    EXPECT_EQ(G.results.LstState[3].Point, 8120);
    EXPECT_EQ(G.results.LstState[3].Star, 3);
    // A repaired file is not set aside, as nothing in it was given up.
    EXPECT_FALSE(pf::files::exists(docsPtr->file("dataSave.json.broken")));
    if (!c.named) {
      // The name given at sign-up is saved with the progress.
      loading->signUpForm->onSetName({});
      auto saved = file("dataSave");
      ASSERT_TRUE(saved);
      EXPECT_EQ((*saved)["LstState"][3]["Point"], 8120);
      EXPECT_EQ((*saved)["LstState"][4]["UnLock"], 1);
    }
  }
}

// Here no record can be read at all. The scene begins with a new one, but the old bytes are moved
// to a second file first, so the new record does not overwrite them.
TEST_F(StartupTest, UndecodableSaveFilesAreKeptAsideBeforeANewRecord) {
  const std::string good = scrambledFile(progressRecord().dump());
  std::string random;
  uint32_t x = 12345;
  // A generator with a fixed start gives the same 700 bytes in each run. Unsigned arithmetic wraps
  // on overflow, and the top byte of each value is used.
  for (int i = 0; i < 700; ++i) random.push_back(static_cast<char>((x = x * 1103515245u + 12345u) >> 24));
  struct Case {
    const char* what;
    std::string content;
  };
  // The rows fail at different stages: some do not decode, some decode to broken JSON, and the
  // list is valid JSON of the wrong kind. 1e999 is too large for a double, so that number is not
  // finite.
  const Case cases[] = {
      {"random bytes", random},
      {"truncated", good.substr(0, good.size() / 2)},
      {"not base64", "{{{{"},
      {"not finite", scrambledFile(R"({"UserName":"Lan","LstState":1e999})")},
      {"a list", scrambledFile("[1,2,3]")},
      {"JSON cut short", scrambledFile(progressRecord().dump().substr(0, 300))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    preWrite("dataSave", c.content);
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(signUps, 1);
    EXPECT_EQ(G.results.toJson(), game::PlayerRecord::makeNew(kDevice).toJson());
    EXPECT_EQ(file("dataSave"), G.results.toJson());
    // The file set aside holds the same bytes as before, with nothing converted.
    EXPECT_EQ(pf::files::readFile(docsPtr->file("dataSave.json.broken")), c.content);
  }
  // An empty file holds nothing worth keeping; a second broken file takes the first one's place.
  fresh();
  preWrite("dataSave", "");
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_FALSE(pf::files::exists(docsPtr->file("dataSave.json.broken")));
  preWrite("dataSave", "first");
  // Reading is what moves a broken file aside, so no scene run is needed here. The file is moved
  // and not copied, as the last check shows.
  EXPECT_FALSE(file("dataSave"));
  preWrite("dataSave", "second");
  EXPECT_FALSE(file("dataSave"));
  EXPECT_EQ(pf::files::readFile(docsPtr->file("dataSave.json.broken")), "second");
  EXPECT_FALSE(pf::files::exists(docsPtr->file("dataSave.json")));
}

// Both texts are valid JSON but hold no record of their kind. The player's own record is sound, so
// the run still gets home, with new settings under its name and empty top lists.
TEST_F(StartupTest, SettingsAndTopListsThatHoldNoRecordAreKeptAside) {
  preSave("dataSave", progressRecord());
  preWrite("config", scrambledFile("[true]"));
  preWrite("topServer", scrambledFile("[]"));
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  // scrambledFile gives the same text for the same input, so it can rebuild what was written
  // before the run.
  EXPECT_EQ(pf::files::readFile(docsPtr->file("config.json.broken")), scrambledFile("[true]"));
  EXPECT_EQ(pf::files::readFile(docsPtr->file("topServer.json.broken")), scrambledFile("[]"));
  EXPECT_EQ((*file("config"))["name"], "Lan");
  EXPECT_EQ(file("topServer"), game::topServerToJson(game::emptyTopServer()));
}

TEST_F(StartupTest, OversizedSaveFileIsKeptAsideUnread) {
  // 40u << 20 is 41,943,040 bytes. They are all a valid base64 letter, so it is not an odd
  // character that sets this file apart.
  preWrite("dataSave", std::string(40u << 20, 'A'));
  start();
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(signUps, 1);
  EXPECT_EQ(G.results.toJson(), game::PlayerRecord::makeNew(kDevice).toJson());
  EXPECT_TRUE(pf::files::exists(docsPtr->file("dataSave.json.broken")));
}

// An answer is judged more strictly than a save: 17 stages or a Point given as text are repaired
// in a file, but here they rule out the whole answer. The scene then behaves as it does without a
// network.
TEST_F(StartupTest, BrokenAnswersCountAsNoAnswer) {
  Json seventeen = playerJson("Srv");
  seventeen["LstState"].erase(17);
  Json pointText = playerJson("Srv");
  pointText["LstState"][0]["Point"] = "12";
  Json nameNumber = playerJson("Srv");
  nameNumber["UserName"] = 5;
  Json noUuid = playerJson("Srv");
  noUuid.erase("UUID");
  struct Case {
    const char* what;
    std::string text;
  };
  // The last row nests 100,000 lists. A parser that calls itself for each level could run out of
  // stack on it.
  const Case cases[] = {
      {"empty", ""},
      {"not JSON", "<html>500</html>"},
      {"cut short", playerJson("Srv").dump().substr(0, 100)},
      {"a list", "[]"},
      {"null", "null"},
      {"17 stages", seventeen.dump()},
      {"Point as text", pointText.dump()},
      {"UserName a number", nameNumber.dump()},
      {"no UUID", noUuid.dump()},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    preSave("dataSave", playerJson("Lan"));
    answerText("GetInfo", c.text);
    // The same text also answers the top list request, and none of the rows is a valid set of
    // lists.
    answerText("GetTopServer", c.text);
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
    EXPECT_EQ(G.results.UserName, "Lan");
    // The save must come out unchanged, with nothing of the refused answer mixed in.
    EXPECT_EQ(file("dataSave"), playerJson("Lan"));
    EXPECT_EQ(file("topServer"), game::topServerToJson(game::emptyTopServer()));
  }
}

TEST_F(StartupTest, BrokenTopListAnswersKeepTheSavedLists) {
  Json seventeen = topJson("Srv");
  // Dropping the first entry leaves 17 lists. Without all 18 it is unclear which stage a list
  // belongs to, so the saved ones stay.
  seventeen.erase(0);
  Json star9 = topJson("Srv");
  star9[2]["Lst"][0]["Star"] = 9;
  Json noList = topJson("Srv");
  noList[5].erase("Lst");
  for (const Json& bad : {seventeen, Json::object()}) {
    fresh();
    preSave("dataSave", playerJson("Lan"));
    preSave("topServer", topJson("Saved"));
    answer("GetTopServer", bad);
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
    ASSERT_EQ(G.topServer.size(), 18u);
    EXPECT_EQ(G.topServer[0].Lst.at(0).UserName, "Saved");
    EXPECT_EQ(file("topServer"), topJson("Saved"));
  }
}

// The count of 18 is right and one entry is faulty, so the answer is used and just that entry is
// mended.
TEST_F(StartupTest, TopListAnswersWithOneBadPieceAreRepaired) {
  Json star9 = topJson("Srv");
  star9[2]["Lst"][0]["Star"] = 9;
  Json noList = topJson("Srv");
  noList[5].erase("Lst");
  for (const Json& bad : {star9, noList}) {
    fresh();
    preSave("dataSave", playerJson("Lan"));
    preSave("topServer", topJson("Saved"));
    answer("GetTopServer", bad);
    start();
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(G.topServer.size(), 18u);
    EXPECT_EQ(G.topServer[0].Lst.at(0).UserName, "Srv");
    // A Star of 9 is cut to the highest value, 5. In the other answer this entry is untouched and
    // keeps its 3.
    EXPECT_EQ(G.topServer[2].Lst.at(0).Star, bad == star9 ? 5 : 3);
    // The file gets the repaired lists, so the next start does not meet the same fault again.
    EXPECT_EQ(file("topServer"), game::topServerToJson(G.topServer));
  }
}

TEST_F(StartupTest, UnstartableAddressStillEndsAsANetworkError) {
  preSave("dataSave", playerJson("Lan"));
  start();
  G.ip = "bad host";  // no web address: the network refuses to start the request
  // This address is a string of its own and is set as well, since changing G.ip does not alter it.
  loading->getInfoUrl = "http://bad host:2400/x";
  // The refusal has to arrive as a failed request. If no completion came, the scene would wait
  // here forever and runToEnd would fail.
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(G.results.UserName, "Lan");
}

}  // namespace

namespace {

// A request can outlive the scene that sent it, for instance when the scene is removed while the
// answer is still on its way.
TEST_F(StartupTest, CompletionAfterTheSceneIsDroppedDoesNothing) {
  preSave("dataSave", playerJson("Lan"));
  pf::network::Scripted slow;
  slow.isError = true;
  // The failure arrives 30 frames, or one second, after the request, which leaves time to remove
  // the scene in between.
  slow.afterFrames = 30;
  answers["GetInfo"] = slow;
  start();
  // 84 frames are 2800 ms.
  pf::headless::step(84);  // GetInfo is out
  ASSERT_EQ(sent.size(), 1u);
  // The test gives up its own reference too. Otherwise the scene object would stay alive, and the
  // late completion would still find it.
  loading.reset();
  pf::scene::gotoScene("Home.Home");
  pf::scene::removeScene("loading");
  ASSERT_FALSE(pf::scene::get("loading")->view);  // a new object, never created
  // 40 frames go past the 30 of the delay, so the completion has come by now.
  pf::headless::step(40);
  // Handling the failure would have loaded the saved record into G. It is still empty, so the
  // completion did nothing.
  EXPECT_TRUE(G.results.empty());
  // Only the home scene's device report to the maker's service went out since.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].method, "");
}

}  // namespace
