#include "game/global.hpp"
#include "game/global1.hpp"

#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

#include <gtest/gtest.h>

#include "platform/settings.hpp"

namespace {

using game::Json;

Json stage(int n, Json unlock = 1, Json point = 0, Json star = 0) {
  return Json{{"StateId", n}, {"UnLock", unlock}, {"Point", point}, {"Star", star}};
}

Json fullRecord() {
  Json lst = Json::array();
  for (int n = 1; n <= 18; ++n) lst.push_back(stage(n, n <= 4 ? 1 : 0));
  return Json{{"UserName", "Lan"}, {"UUID", "dev-1"}, {"Error", 0}, {"LstState", lst}};
}

TEST(Records, NewPlayerRecordOpensExactlyStagesOneToFour) {
  auto r = game::PlayerRecord::makeNew("dev-1");
  Json j = r.toJson();
  EXPECT_EQ(j["UserName"], "");
  EXPECT_EQ(j["UUID"], "dev-1");
  EXPECT_EQ(j["Error"], 0);
  ASSERT_EQ(j["LstState"].size(), 18u);
  for (int n = 1; n <= 18; ++n) {
    const Json& s = j["LstState"][n - 1];
    EXPECT_EQ(s, stage(n, n <= 4 ? 1 : 0)) << n;
  }
}

TEST(Records, UnnamedFieldsAndOriginalValuesSurviveAWrite) {
  Json in = fullRecord();
  in["IsNew"] = false;
  in["ClickRemain"] = 7;
  in["Extra"] = Json{{"deep", {1, 2, 3}}};
  in["LstState"][2]["Bonus"] = "x";
  in["LstState"][2]["Point"] = 12.5;
  auto r = game::PlayerRecord::fromJson(in);
  ASSERT_TRUE(r);
  // Equality over the whole record: fields without a member of their own, nested ones too, and the
  // fraction 12.5 come back as they were read.
  EXPECT_EQ(r->toJson(), in);

  r->LstState[0].Point = 1500;
  r->LstState[0].Star = 3;
  Json out = r->toJson();
  EXPECT_EQ(out["Extra"], in["Extra"]);
  EXPECT_EQ(out["LstState"][2]["Bonus"], "x");
  // Compared as text, because as Json numbers 1500.0 and 1500 are equal and a fraction in the
  // output would go unseen.
  EXPECT_EQ(pf::json::dump(out["LstState"][0]["Point"]), "1500");
  EXPECT_EQ(out["LstState"][0]["Star"], 3);
}

TEST(Records, MissingUserNameStaysMissingUntilSet) {
  Json in = fullRecord();
  in.erase("UserName");
  auto r = game::PlayerRecord::fromJson(in);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->hasUserName);
  EXPECT_FALSE(r->toJson().contains("UserName"));
  // Setting the name is enough: hasUserName is not touched here and toJson() still writes the
  // name.
  r->UserName = "Mai";
  EXPECT_EQ(r->toJson()["UserName"], "Mai");
}

TEST(Records, DamagedPlayerRecordsAreRepairedNotDropped) {
  using game::PlayerRecord;
  // change damages one place of a sound record and check looks at the repair; a null check leaves
  // the case to the assertions that the loop makes for all.
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    std::function<void(const PlayerRecord&)> check;
  };
  auto stage5 = [](const PlayerRecord& r) { return r.LstState.at(4); };
  // Numbers are pulled into range, so Star 6 becomes 5, -1 becomes 0 and 2.5 becomes 2. A value of
  // the wrong type gives way to a default: UnLock true for stage 2 becomes 1, and a stage 5 that
  // is no object becomes a locked one.
  const Case cases[] = {
      {"17 stages: the last as a new record has it", [](Json& j) { j["LstState"].erase(17); },
       [](const PlayerRecord& r) { EXPECT_EQ(r.LstState.at(17).UnLock, 0); }},
      {"19 stages: the extra one ignored", [](Json& j) { j["LstState"].push_back(stage(19, 1, 5, 5)); }, nullptr},
      {"LstState not a list", [](Json& j) { j["LstState"] = Json::object(); },
       [](const PlayerRecord& r) { EXPECT_EQ(r.LstState.at(3).UnLock, 1); }},
      {"stage not an object", [](Json& j) { j["LstState"][4] = 5; },
       [&](const PlayerRecord& r) { EXPECT_EQ(stage5(r).UnLock, 0); }},
      {"Star 6", [](Json& j) { j["LstState"][4]["Star"] = 6; }, [&](const PlayerRecord& r) { EXPECT_EQ(stage5(r).Star, 5); }},
      {"Star -1", [](Json& j) { j["LstState"][4]["Star"] = -1; }, [&](const PlayerRecord& r) { EXPECT_EQ(stage5(r).Star, 0); }},
      {"Star 2.5", [](Json& j) { j["LstState"][4]["Star"] = 2.5; }, [&](const PlayerRecord& r) { EXPECT_EQ(stage5(r).Star, 2); }},
      {"Point text", [](Json& j) { j["LstState"][4]["Point"] = "12"; },
       [&](const PlayerRecord& r) { EXPECT_EQ(stage5(r).Point, 0); }},
      {"Point negative", [](Json& j) { j["LstState"][4]["Point"] = -40; },
       [&](const PlayerRecord& r) { EXPECT_EQ(stage5(r).Point, 0); }},
      {"UnLock boolean: the stage's default", [](Json& j) { j["LstState"][1]["UnLock"] = true; },
       [](const PlayerRecord& r) { EXPECT_EQ(r.LstState.at(1).UnLock, 1); }},
      {"StateId 19", [](Json& j) { j["LstState"][0]["StateId"] = 19; },
       [](const PlayerRecord& r) { EXPECT_EQ(r.toJson()["LstState"][0]["StateId"], 1); }},
      {"UserName null: no name", [](Json& j) { j["UserName"] = nullptr; },
       [](const PlayerRecord& r) { EXPECT_FALSE(r.hasUserName); }},
      {"UUID null", [](Json& j) { j["UUID"] = nullptr; }, [](const PlayerRecord& r) { EXPECT_EQ(r.UUID, ""); }},
      {"Error text", [](Json& j) { j["Error"] = "0"; }, [](const PlayerRecord& r) { EXPECT_EQ(r.Error, 0); }},
  };
  // If the undamaged record were not well formed, the cases below would prove nothing about their
  // damage.
  ASSERT_TRUE(PlayerRecord::wellFormed(fullRecord()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json j = fullRecord();
    j["LstState"][6] = stage(7, 1, 880, 3);  // progress elsewhere in the record
    Json kept = j["LstState"][6];
    c.change(j);
    auto r = PlayerRecord::fromJson(j);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->LstState.size(), 18u);
    EXPECT_EQ(r->toJson()["LstState"].size(), 18u);
    // Stage 7 must come through untouched by damage elsewhere, except where the whole list was
    // replaced and nothing of it is left to keep.
    if (j["LstState"].is_array()) {
      EXPECT_EQ(r->LstState[6].toJson(), kept);
    }
    if (j["UserName"].is_string()) {
      EXPECT_EQ(r->UserName, "Lan");
    }
    if (c.check) c.check(*r);
    // What is written back reads as well formed, apart from a name that was no text.
    if (r->hasUserName) {
      EXPECT_TRUE(PlayerRecord::wellFormed(r->toJson()));
    }
  }
  // Fields can be repaired one by one only inside an object; a list or a text gives no record at
  // all.
  EXPECT_FALSE(PlayerRecord::fromJson(Json::array()));
  EXPECT_FALSE(PlayerRecord::fromJson(Json("text")));
}

Json topLists() {
  Json all = Json::array();
  for (int n = 1; n <= 18; ++n) {
    Json lst = Json::array();
    // Stage 3 alone has an entry, so a test can tell a lost entry from a list that was empty from
    // the start.
    if (n == 3) lst.push_back(Json{{"UserName", "Mai"}, {"Point", 900}, {"Star", 4}, {"IsMe", 1}});
    all.push_back(Json{{"StateId", n}, {"Lst", lst}});
  }
  return all;
}

TEST(Records, TopServerShapeChecksAndRoundTrip) {
  auto ok = game::topServerFromJson(topLists());
  ASSERT_TRUE(ok);
  ASSERT_EQ(ok->size(), 18u);
  EXPECT_EQ((*ok)[2].Lst.at(0).UserName, "Mai");
  EXPECT_EQ((*ok)[2].Lst.at(0).IsMe, 1);
  EXPECT_EQ(game::topServerToJson(*ok), topLists());

  EXPECT_FALSE(game::topServerFromJson(Json::array()));
  Json seventeen = topLists();
  // Lists belong to stages by position, so a list too few refuses the whole answer instead of
  // shifting the others onto wrong stages.
  seventeen.erase(0);
  EXPECT_FALSE(game::topServerFromJson(seventeen));
  // One bad piece costs that piece alone.
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    // Tells whether Mai, the first entry of stage 3, survives: 1 or 0. Kim is added behind her in
    // each case and must remain, hence the + 1 in the size check.
    size_t stage3Entries;
  };
  const Case cases[] = {
      {"Lst missing elsewhere", [](Json& j) { j[5].erase("Lst"); }, 1},
      {"list not an object elsewhere", [](Json& j) { j[5] = 4; }, 1},
      {"entry Star 9: clamped", [](Json& j) { j[2]["Lst"][0]["Star"] = 9; }, 1},
      {"entry without name", [](Json& j) { j[2]["Lst"][0].erase("UserName"); }, 0},
      {"entry Point null", [](Json& j) { j[2]["Lst"][0]["Point"] = nullptr; }, 0},
      {"StateId text", [](Json& j) { j[2]["StateId"] = "3"; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json j = topLists();
    j[2]["Lst"].push_back(Json{{"UserName", "Kim"}, {"Point", 700}, {"Star", 2}});
    c.change(j);
    auto lists = game::topServerFromJson(j);
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->size(), 18u);
    // The number follows from the position, so the text "3" as StateId does no harm.
    for (int n = 1; n <= 18; ++n) EXPECT_EQ((*lists)[n - 1].StateId, n);
    ASSERT_EQ((*lists)[2].Lst.size(), c.stage3Entries + 1);
    EXPECT_EQ((*lists)[2].Lst.back().UserName, "Kim");
    if (c.stage3Entries) {
      EXPECT_LE((*lists)[2].Lst[0].Star, 5);
    }
    EXPECT_TRUE((*lists)[5].Lst.empty());
  }
  // IsMe of another type or missing is another player's entry, and is written back as it came.
  Json j = topLists();
  j[2]["Lst"][0]["IsMe"] = true;
  auto odd = game::topServerFromJson(j);
  ASSERT_TRUE(odd);
  EXPECT_EQ((*odd)[2].Lst[0].IsMe, 0);
  EXPECT_EQ(game::topServerToJson(*odd), j);

  auto empty = game::emptyTopServer();
  ASSERT_EQ(empty.size(), 18u);
  EXPECT_EQ(game::topServerToJson(empty)[17], (Json{{"StateId", 18}, {"Lst", Json::array()}}));
}

TEST(Records, TopListKeepsTheFirstThreeReadableEntries) {
  // A long answer costs no more than three entries: the card and the win popup draw one column each.
  Json j = topLists();
  Json lst = Json::array();
  lst.push_back(Json{{"Point", 1}});  // unreadable: does not take a place
  // 5001 entries go in. The first lacks a UserName and is passed over before counting, so P0, P1
  // and P2 fill the three places in the order given.
  for (int i = 0; i < 5000; ++i) lst.push_back(Json{{"UserName", "P" + std::to_string(i)}, {"Point", 9000 - i}, {"Star", 3}});
  j[4]["Lst"] = lst;
  auto lists = game::topServerFromJson(j);
  ASSERT_TRUE(lists);
  const auto& five = (*lists)[4];
  ASSERT_EQ(five.Lst.size(), game::kTopListLength);
  EXPECT_EQ(five.Lst[0].UserName, "P0");
  EXPECT_EQ(five.Lst[2].UserName, "P2");
  EXPECT_EQ(game::topServerToJson(*lists)[4]["Lst"].size(), 3u);
  // raw holds on to what was read; with Lst still in it, all 5001 entries would stay in memory
  // behind the three.
  EXPECT_FALSE(five.raw.contains("Lst"));
}

TEST(Records, SettingsReadOnlyExactlyTrueAndKeepOtherFields) {
  Json in{{"name", "Lan"}, {"music", 1}, {"vibrate", true}, {"language", "fr"}, {"theme", "dark"}};
  auto s = game::SettingsRecord::fromJson(in);
  ASSERT_TRUE(s);
  // The input has 1, which is not true, and so reads as off; written back it is still 1, since
  // nobody changed the field.
  EXPECT_FALSE(s->music);
  EXPECT_FALSE(s->sound);  // missing: off
  EXPECT_TRUE(s->vibrate);
  EXPECT_EQ(s->language, "fr");
  Json out = s->toJson();
  EXPECT_EQ(out["music"], 1);
  EXPECT_EQ(out["theme"], "dark");
  EXPECT_FALSE(game::SettingsRecord::fromJson(Json::array()));

  Json fresh = game::SettingsRecord::makeNew("Mai").toJson();
  EXPECT_EQ(fresh, (Json{{"name", "Mai"}, {"music", true}, {"sound", true}, {"vibrate", true},
                         {"language", "en"}, {"isLogIn", false}, {"adsAtTime", "0"}}));
}

class GlobalTest : public HeadlessTest {
  pf::Runtime::Options options() override { return {.pixelWidth = 640, .pixelHeight = 1136}; }
};

TEST_F(GlobalTest, DefaultsComeFromSettingsAndContentSize) {
  testsupport::TempDir docs;
  // Has to be set before resetGlobal(), which takes assetUpdate from it.
  testsupport::ScopedEnv env("MIRALUNE_DOCUMENTS", docs.path());
  pf::settings::setOverride("ip", "10.1.2.3");
  game::resetGlobal();
  // Cleared at once so that the override does not reach later tests. G.ip still has the value,
  // which shows that the reset copied it.
  pf::settings::clearOverrides();
  const auto& G = game::G;
  EXPECT_EQ(G.ip, "10.1.2.3");
  EXPECT_EQ(G.port, "2400");
  EXPECT_EQ(G.url, "/MiraluneService.svc/");
  EXPECT_EQ(G.Publisher, "815");
  EXPECT_EQ(G.chkString.size(), 32u);
  EXPECT_EQ(G.sorString.size(), 128u);
  EXPECT_EQ(G.curStage, 1);
  // The content is half the 640 by 1136 pixels on each axis, and X and Y are its centre: 320 / 2 =
  // 160 and 568 / 2 = 284.
  EXPECT_FLOAT_EQ(G.W, 320);
  EXPECT_FLOAT_EQ(G.H, 568);
  EXPECT_FLOAT_EQ(G.X, 160);
  EXPECT_FLOAT_EQ(G.Y, 284);
  EXPECT_TRUE(G.results.empty());
  EXPECT_TRUE(G.topServer.empty());
  EXPECT_EQ(G.configs.name, "");
  EXPECT_FALSE(G.unlockOneLevel);
  EXPECT_EQ(game::global::path.assetUpdate, docs.path());
  EXPECT_EQ(game::global::path.imageGUI, "images/gui/");
}

}  // namespace
