// The home scene: paging, the opening page, locks and stage buttons, unlockOneLevel, the name plate,
// the settings read back, the device report and the hub's GetTopServer answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/Home/Home.hpp"
#include "game/Home/popupSetting.hpp"
#include "game/common.hpp"
#include "game/popup/popupWin.hpp"
#include "game/global1.hpp"
#include "home_support.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/social.hpp"
#include "platform/system.hpp"
#include "tools/gameservice/LocalService.hpp"

using namespace game;
namespace hl = pf::headless;

namespace {

using homeTest::HubTest;

// The content moves left as pages advance, so page p rests at -300 × p: page 1 at -300, page 2 at
// -600.
float contentX(const game::Home::Home& h) { return h.scrollView->getContentPosition().x; }

// Arrows on show: next, previous.
std::pair<bool, bool> arrows() {
  // The null test comes first, so an arrow that is not on the stage counts as hidden instead of
  // being dereferenced.
  auto visible = [](const char* name) {
    auto o = hl::findByName(name);
    return o && o->visibleInEffect();
  };
  return {visible("nextArrow"), visible("previousArrow")};
}

// What arrows() should give for pages 0 to 2: page 0 gives {true, false}, page 1 both true and
// page 2 {false, true}.
std::pair<bool, bool> arrowsOf(int page) { return {page < 2, page > 0}; }

// A point of the scroll view with nothing but the ring and the dance sprite under it.
pf::Point emptySpot() { return {G.X - 10, 2 * G.Y - 140 - (G.H / G.W) * 100 / 1.5f}; }

// Splits the distance into two moves with a frame after each. With dx = -60 the touch goes to x -
// 30, then x - 60, and ends there. With dx = 0 no "moved" is sent, so the touch is a plain tap. It
// returns one frame after the release, while a page scroll is still under way, and callers that
// need the final position must step on.
void drag(float x, float y, float dx, int id = 1) {
  hl::touch(id, "began", x, y);
  hl::step();
  if (dx != 0) {
    hl::touch(id, "moved", x + dx / 2, y);
    hl::step();
    hl::touch(id, "moved", x + dx, y);
    hl::step();
  }
  hl::touch(id, "ended", x + dx, y);
  hl::step();
}

}  // namespace

// Runs seven distances from each of three pages, 21 cases in all. The hub is rebuilt for each case
// so that no page, scroll or drag state carries over from the one before.
TEST_F(HubTest, PagingTable) {
  const std::vector<float> moves{-51, -50, -1, 0, 1, 50, 51};
  for (int start = 0; start < 3; ++start) {
    for (float d : moves) {
      SCOPED_TRACE("page " + std::to_string(start) + ", move " + std::to_string(d));
      // Gives 1, 7 and 13, the first stage of each page of six, so the new hub opens on page
      // start.
      G.curStage = 1 + 6 * start;
      auto h = rebuildHub();
      hl::step();
      ASSERT_TRUE(h);
      ASSERT_EQ(h->page, start);
      pf::Point p = emptySpot();
      drag(p.x, p.y, d);
      // The threshold is strict and the result is held to 0..2. A move of -50 stays on the page
      // and -51 goes on by one; from page 2, -51 gives min(3, 2) = 2, and from page 0, 51 gives
      // max(-1, 0) = 0.
      const int want = d < -50 ? std::min(start + 1, 2) : d > 50 ? std::max(start - 1, 0) : start;
      // Checked one frame after the release. Even a move of 1 must be scrolling here, since the
      // content has to travel back to its page; only the move of 0 leaves it at rest.
      if (d == 0) EXPECT_FALSE(h->scrollView->isMoving()) << "a drag that ends where it began moves nothing";
      else EXPECT_TRUE(h->scrollView->isMoving());
      hl::step(10);  // 250 ms and more
      EXPECT_EQ(h->page, want);
      EXPECT_FLOAT_EQ(contentX(*h), -300.f * static_cast<float>(want));
      // The drag's start has to be cleared whether or not the page turned, including after the tap
      // with no move.
      EXPECT_EQ(h->dragStart, 0);
      EXPECT_EQ(arrows(), arrowsOf(want));
      EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
    }
  }
}

// A tap in the middle of a page scroll halts the content between two pages. The page number has
// already turned by then, so the release of the tap has to send the content on to that page.
TEST_F(HubTest, ATapDuringThePageScrollStillEndsOnAPage) {
  G.curStage = 1;
  auto h = rebuildHub();
  hl::step();
  pf::Point p = emptySpot();
  drag(p.x, p.y, -60);  // to page 1 over 250 ms
  hl::step(2);
  const float midway = contentX(*h);
  // These two bounds prove that the tap really lands in mid-scroll. Without them the test could
  // pass with a scroll that had not begun or was already over.
  ASSERT_LT(midway, 0.f);
  ASSERT_GT(midway, -300.f);
  drag(p.x, p.y, 0);  // a tap: the scroll stops where it is
  hl::step(10);
  EXPECT_EQ(h->page, 1);
  EXPECT_FLOAT_EQ(contentX(*h), -300.f);
  EXPECT_EQ(arrows(), arrowsOf(1));
}

// Both intros are registered up front, so a stage started by mistake would show up as a changed
// scene name in the checks at the end of each pass.
TEST_F(HubTest, DragHandedOverByAButtonPagesAndStartsNoStage) {
  registerIntro(1);
  registerIntro(7);
  auto h = enterHub();
  ASSERT_TRUE(h);
  // Stage 1's button (open), then from page 1 stage 8's lock (locked): both hand the touch over.
  for (const char* name : {"stage1", "lock8"}) {
    SCOPED_TRACE(name);
    // One hub serves both passes, so the page is read anew: the first drag goes from 0 to 1, which
    // brings lock8 on show, and the second from 1 to 2.
    const int before = h->page;
    auto b = hl::findByName(name);
    ASSERT_TRUE(b);
    pf::Point c = hl::centreOf(b);
    hl::touch(1, "began", c.x, c.y);
    hl::step();
    // These offsets are counted from the press, not from one another. The whole drag is 80 units,
    // and even the part after the first move, 80 - 11 = 69, is beyond the 50 that turns a page.
    for (float dx : {-11.f, -40.f, -80.f}) {
      hl::touch(1, "moved", c.x + dx, c.y);
      hl::step();
    }
    hl::touch(1, "ended", c.x - 80, c.y);
    hl::step(30);
    EXPECT_EQ(h->page, before + 1);
    EXPECT_FLOAT_EQ(contentX(*h), -300.f * static_cast<float>(before + 1));
    EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
    EXPECT_EQ(G.curStage, 1);
  }
}

// The cases are the first and last stage of each page. The page is (curStage - 1) / 6 in whole
// numbers, so 6 gives 0 and 7 gives 1.
TEST_F(HubTest, OpeningPageFollowsCurStage) {
  struct Case {
    int curStage, page;
  };
  for (Case c : {Case{1, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}, {18, 2}}) {
    SCOPED_TRACE("curStage " + std::to_string(c.curStage));
    G.curStage = c.curStage;
    auto h = rebuildHub();
    EXPECT_EQ(h->page, c.page);
    EXPECT_FLOAT_EQ(contentX(*h), -300.f * static_cast<float>(c.page));
    EXPECT_EQ(arrows(), arrowsOf(c.page));
    // The page on show holds the stage of curStage.
    auto slot = h->slots[static_cast<size_t>(c.curStage - 1)];
    auto b = slot->contentBounds();
    ASSERT_TRUE(b);
    // The bounds must lie strictly between 0 and 320, so the whole button is on show across the
    // width. This ties the page number to what is really on the screen.
    EXPECT_GT(b->xMin, 0);
    EXPECT_LT(b->xMax, 320);
  }
}

TEST_F(HubTest, BuildShowsOpenStagesAtTheirRingPlacesAndLocksElsewhere) {
  // The record is changed before the hub is entered because the buttons and locks are made from it
  // when the hub is built.
  G.results.LstState[8].UnLock = 1;  // stage 9 open besides 1 to 4
  auto h = enterHub();
  for (int s = 1; s <= 18; ++s) {
    const bool open = s <= 4 || s == 9;
    EXPECT_EQ(h->slotOpen[static_cast<size_t>(s - 1)], open) << s;
    // A slot holds either a button or a lock under the same number. This line finds the expected
    // one, and the last check of the loop makes sure that the other was not made as well.
    auto b = hl::findByName((open ? "stage" : "lock") + std::to_string(s));
    ASSERT_TRUE(b) << s;
    // Six slots go to a page group: stage 6 gives 5 / 6 = 0 and stage 7 gives 6 / 6 = 1.
    EXPECT_EQ(b->parent(), h->pages[static_cast<size_t>((s - 1) / 6)].get());
    EXPECT_FALSE(hl::findByName((open ? "lock" : "stage") + std::to_string(s))) << s;
  }
  // Ring place 4 (stage 5) of page 0 on screen: layout x, layout y shifted by (Y - 140) - ar × 100 / 1.5.
  auto lock5 = hl::info(*hl::findByName("lock5"));
  EXPECT_NEAR(lock5.position.x, G.X - 95, 1e-3);
  EXPECT_NEAR(lock5.position.y, G.Y + 45 + (G.Y - 140) - (G.H / G.W) * 100 / 1.5f, 1e-3);
  ASSERT_TRUE(hl::findByFile("Images/home/9.png"));
  EXPECT_TRUE(hl::findByFile("Images/home/lock-yel.png"));
}

TEST_F(HubTest, UnlockOneLevelOpensTheStageInTheRecordTheFileAndTheHub) {
  auto h = enterHub();
  // The function is held in G, so it is checked to be set before the calls below rely on it.
  ASSERT_TRUE(G.unlockOneLevel);
  // Kept so that the button can be compared by identity later: a button that had been replaced
  // would have the same name but be another object.
  auto stage3 = hl::findByName("stage3");

  // Stage numbers start at 1 and LstState at 0, so stage 5 is entry 4. Entry 5 is checked as well,
  // to show that the stage after it stays locked.
  G.unlockOneLevel(5);
  EXPECT_EQ(G.results.LstState[4].UnLock, 1);
  // The record is read back from the file and parsed, because a change in G alone would be lost at
  // the next start.
  auto saved = common::load("dataSave");
  ASSERT_TRUE(saved);
  auto record = PlayerRecord::fromJson(*saved);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->LstState[4].UnLock, 1);
  EXPECT_EQ(record->LstState[5].UnLock, 0);
  EXPECT_FALSE(hl::findByName("lock5"));
  auto b = hl::findByName("stage5");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->parent(), h->pages[0].get());
  // The highest place in a group is its child count less one, so the new button has to be the last
  // child.
  EXPECT_EQ(hl::zIndex(*b), static_cast<int>(h->pages[0]->numChildren()) - 1) << "on top of its page group";
  EXPECT_NEAR(hl::info(*b).position.x, G.X - 95, 1e-3);

  // An open stage: no button changes, nothing saved.
  ASSERT_TRUE(pf::files::remove(*common::savePath("dataSave")));
  G.unlockOneLevel(3);
  EXPECT_EQ(hl::findByName("stage3"), stage3);
  EXPECT_EQ(hl::findByName("stage5"), b);
  EXPECT_FALSE(common::load("dataSave"));
  // Out of range: nothing.
  G.unlockOneLevel(0);
  // 0 and 19 lie just outside 1 to 18 and would reach entries -1 and 18 of the record. The calls
  // only have to return without harm.
  G.unlockOneLevel(19);

  // The opened stage starts its intro.
  const std::string intro = registerIntro(5);
  // b is the button made by the unlock, not one built with the hub, so this shows that it carries
  // a working touch handler too.
  hl::tapObject(b);
  hl::step(30);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), intro);
  EXPECT_EQ(G.curStage, 5);
}

TEST_F(HubTest, AWonStageOpensTheNextOneForGoodThroughTheWinPopup) {
  common::save("dataSave", G.results.toJson());  // as start-up leaves it
  enterHub();
  // Stage 4 is won with 9000 points, so the result belongs in entry 3 and the opening in entry 4.
  pf::display::stage().insert(popupWin::make(4, 9000, 2, {1, 2, 3, 4, 5}, [] {}));
  hl::step(120);
  // The win popup's own write of the better result starts from "dataSave": the opening is in it.
  auto saved = common::load("dataSave");
  ASSERT_TRUE(saved);
  auto record = PlayerRecord::fromJson(*saved);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->LstState[3].Point, 9000);
  // Both writes must survive in one file. If the result were saved from a copy taken before the
  // opening, this would read 0 while G still held 1.
  EXPECT_EQ(record->LstState[4].UnLock, 1);
  EXPECT_EQ(G.results.LstState[4].UnLock, 1);
  EXPECT_TRUE(hl::findByName("stage5"));
}

TEST_F(HubTest, UnlockWhileTheHubIsPurgedStillOpensTheStage) {
  enterHub();
  const std::string intro = registerIntro(1);
  pf::scene::gotoScene(intro);
  hl::step();
  // The hub is left first, so it is purged while another scene is on show. The unlock then has to
  // work through the record, and the button for stage 6 appears when the view is built again.
  pf::scene::purgeScene("Home.Home");
  G.unlockOneLevel(6);
  EXPECT_EQ(G.results.LstState[5].UnLock, 1);
  pf::scene::gotoScene("Home.Home");
  hl::step();
  EXPECT_TRUE(hl::findByName("stage6"));
}

TEST_F(HubTest, ReleasingALockDoesNothing) {
  auto h = enterHub();
  // Entering the hub plays the theme music. Clearing the list here means that an empty list later
  // can be put down to the tap alone.
  pf::audio::clearRecorded();
  auto lock = hl::findByName("lock5");
  ASSERT_TRUE(lock);
  hl::tapObject(lock);
  hl::step(30);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_TRUE(pf::audio::recorded().empty());
  EXPECT_FALSE(hl::findByName("popupSetting"));
  EXPECT_EQ(h->page, 0);
  EXPECT_EQ(G.curStage, 1);
}

TEST_F(HubTest, OnlyTheFirstStageStartMadeWithSoundOnClicks) {
  const std::string intro1 = registerIntro(1), intro2 = registerIntro(2);
  auto h = enterHub();
  // Set after the hub is entered, since building it reads "config" back and replaces the whole
  // settings record, this flag included.
  G.configs.sound = false;
  h->onTouchPlay(1);
  hl::step(10);
  EXPECT_EQ(plays("Sound/global/blop.mp3"), 0);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), intro1);
  pf::scene::gotoScene("Home.Home");
  hl::step();
  G.configs.sound = true;
  h->onTouchPlay(2);
  hl::step(10);
  // The count goes 0, 1, 1 over the three starts. A start with the sound off does not use up the
  // click, but the first one with it on does, so the third is silent.
  EXPECT_EQ(plays("Sound/global/blop.mp3"), 1);
  EXPECT_EQ(G.curStage, 2);
  pf::scene::gotoScene("Home.Home");
  hl::step();
  h->onTouchPlay(1);
  hl::step(10);
  EXPECT_EQ(plays("Sound/global/blop.mp3"), 1);
}

TEST_F(HubTest, ComingBackShowsThePageTheHubWasLeftOn) {
  const std::string intro = registerIntro(13);
  auto h = enterHub();
  pf::Point p = emptySpot();
  // Two drags of -60 go from page 0 to 1 and from 1 to 2. The ten frames between them let the
  // first scroll finish before the second begins.
  drag(p.x, p.y, -60);
  hl::step(10);
  drag(p.x, p.y, -60);
  hl::step(10);
  ASSERT_EQ(h->page, 2);
  h->onTouchPlay(13);
  hl::step(10);
  ASSERT_EQ(pf::scene::getCurrentSceneName(), intro);
  pf::scene::gotoScene("Home.Home", "fade", 200);
  hl::step(10);
  EXPECT_EQ(h->page, 2);
  EXPECT_FLOAT_EQ(contentX(*h), -600);
  // A purge empties the scene's view but keeps the scene object, which is why get(intro) can still
  // be followed here.
  EXPECT_FALSE(pf::scene::get(intro)->view) << "the hub purges the scene it came from";
}

TEST_F(HubTest, NamePlateShowsTheFirstEightBytes) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // The limit is eight bytes, but a character is not split. "Hoaọng" is 3 + 3 + 2 = 8 and fits;
  // "Phuongọ" is 6 + 3 = 9, so the last letter goes as a whole and six bytes remain. Some literals
  // are broken in two because a hex escape would otherwise take a following "c" as one more digit.
  for (Case c : {Case{"Anna", "Anna"}, {"Alexandr", "Alexandr"}, {"Alexandria", "Alexandr"},
                 {"Tr\xc3\xa2n Anh", "Tr\xc3\xa2n An"}, {"Ng\xe1\xbb\x8d" "cAnh", "Ng\xe1\xbb\x8d" "cAn"},
                 {"Hoa\xe1\xbb\x8dng", "Hoa\xe1\xbb\x8dng"}, {"Phuong\xe1\xbb\x8d", "Phuong"}}) {
    G.results.UserName = c.name;
    auto h = rebuildHub();
    EXPECT_EQ(h->nameText->text(), c.shown) << c.name;
  }
}

TEST_F(HubTest, SettingsReadBackAndTheThemeMusic) {
  // The saved record replaces G's and keeps music off.
  SettingsRecord saved = SettingsRecord::makeNew("Saved");
  // G still holds "Anna" with her own settings, so the name "Saved" and the silence can only come
  // from the file.
  saved.music = false;
  common::save("config", saved.toJson());
  enterHub();
  EXPECT_EQ(G.configs.name, "Saved");
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 0);
}

TEST_F(HubTest, UnreadableSettingsKeepTheRecordStartUpMadeAndPlayTheMusic) {
  // Without a readable file the record in G stays, isLogIn included, yet the music plays although
  // this flag is off: only a saved record can keep it silent.
  G.configs.music = false;
  G.configs.isLogIn = true;
  ASSERT_TRUE(pf::files::remove(*common::savePath("config")));
  enterHub();
  EXPECT_EQ(G.configs.name, "Anna");
  EXPECT_TRUE(G.configs.isLogIn);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  int looped = 0;
  // Channels count from 1. The play count does not tell whether the music repeats, so one channel
  // must hold the file with loops at -1.
  for (int ch = 1; ch <= pf::audio::kChannels; ++ch)
    if (pf::audio::channelInfo(ch).file == "Sound/global/themeMusic.mp3" && pf::audio::channelInfo(ch).loops == -1)
      ++looped;
  EXPECT_EQ(looped, 1);
}

TEST_F(HubTest, MusicStartsOnlyWhenTheHubIsBuilt) {
  const std::string intro = registerIntro(1);
  enterHub();
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  pf::scene::gotoScene(intro);
  hl::step();
  pf::scene::gotoScene("Home.Home");
  hl::step();
  // Recorded plays add up over the whole run, so a restart on coming back would make this 2.
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
}

TEST_F(HubTest, SettingsButtonDropsThePopupIn) {
  auto h = enterHub();
  pf::audio::clearRecorded();
  hl::tapObject(hl::findByName("btnSetting"));
  // This count stops the test in mid-drop: the popup is there but its wrapper is still above 0.
  // Eight more frames bring it to rest, so a longer step here would miss the movement.
  hl::step(14);  // the 400 ms spring, then the release
  auto popup = hl::findByName("popupSetting");
  ASSERT_TRUE(popup);
  auto wrapper = popup->parent();
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->parent(), h->view.get());
  EXPECT_LT(wrapper->y, 0);
  EXPECT_EQ(plays("Sound/global/Pop Banner.mp3"), 1);
  hl::step(8);
  EXPECT_FLOAT_EQ(wrapper->y, 0);
}

TEST_F(HubTest, RankButtonSendsGetTopServerAndDropsInTheBrowser) {
  enterHub();
  hl::tapObject(hl::findByName("btnRank"));
  hl::step(14);  // the button's release spring
  // Counted from the logged addresses. The scripted answer is "{}", which the hub cannot decode as
  // top lists, so the lists stay as they were.
  EXPECT_EQ(requestsTo("GetTopServer"), 1);
  EXPECT_EQ(plays("Sound/global/Pop Banner.mp3"), 1);
  auto browser = hl::findByName("popupRank");
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->parent()->name, "popupWrapper");
  hl::step(7);
  EXPECT_FLOAT_EQ(browser->parent()->y, 0);
  // The browser is taken away by hand so that it does not lie over the picture touched next.
  browser->removeSelf();
  // The other-games picture opens the list at the touch's beginning, outside the hub's view.
  hl::touch(1, "began", hl::centreOf(hl::findByName("moreGame")).x, hl::centreOf(hl::findByName("moreGame")).y);
  hl::step();
  auto panel = hl::findByName("popupAd");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->parent(), &pf::display::stage());
  EXPECT_EQ(requestsTo("GetMoreGame"), 1);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
}

TEST_F(HubTest, GetTopServerAnswer) {
  TopServer fromFile = emptyTopServer();
  // The file's entry sits in list 2 and the answer's in list 0, under different names, so each
  // check below tells where the lists came from.
  fromFile[2].Lst.push_back(TopEntry{"File", 7, 1, 0, Json::object()});
  TopServer answer = emptyTopServer();
  answer[0].Lst.push_back(TopEntry{"Net", 9, 2, 1, Json::object()});
  const TopServer start = emptyTopServer();

  auto respond = [](bool error, const std::string& text) {
    pf::network::Response r;
    r.isError = error;
    r.response = text;
    return r;
  };
  // A network error without a file: the lists stay.
  G.topServer = start;
  // The handler is called directly with a made-up response, so no request is sent and no frame is
  // needed.
  game::Home::Home::GetTopServer(respond(true, ""));
  EXPECT_TRUE(G.topServer[2].Lst.empty());
  // A network error with a file: the file's lists.
  common::save("topServer", topServerToJson(fromFile));
  game::Home::Home::GetTopServer(respond(true, ""));
  ASSERT_EQ(G.topServer[2].Lst.size(), 1u);
  EXPECT_EQ(G.topServer[2].Lst[0].UserName, "File");
  // Undecodable answers change nothing.
  for (const char* bad : {"not json", "[]", "{}", "[1,2,3]"}) {
    game::Home::Home::GetTopServer(respond(false, bad));
    EXPECT_EQ(G.topServer[2].Lst.size(), 1u) << bad;
  }
  // A good answer is saved and becomes G's.
  game::Home::Home::GetTopServer(respond(false, topServerToJson(answer).dump()));
  EXPECT_EQ(G.topServer[0].Lst.at(0).UserName, "Net");
  auto saved = common::load("topServer");
  ASSERT_TRUE(saved);
  EXPECT_EQ(topServerFromJson(*saved)->at(0).Lst.at(0).UserName, "Net");
}

TEST_F(HubTest, EveryEntrySendsOneUserDeviceWithTheReversedIdentifier) {
  gs::LocalService service;
  auto ports = service.start({});
  ASSERT_TRUE(ports);
  // The interceptor still logs every address but now returns nothing, which lets the requests go
  // out to the local service.
  interceptAll = false;
  G.zethBank = "http://127.0.0.1:" + std::to_string(ports->maker) + "/";
  const std::string intro = registerIntro(1);

  pf::scene::gotoScene("Home.Home");
  // Both conditions are needed: the service can count a request before its answer is back, and the
  // scene should not change while one is pending.
  ASSERT_TRUE(runUntilReal([&] { return service.count("UserDevice") >= 1 && pf::network::pending() == 0; }));
  pf::scene::gotoScene(intro);
  hl::step();
  pf::scene::gotoScene("Home.Home", "fade", 200);
  ASSERT_TRUE(runUntilReal([&] { return service.count("UserDevice") >= 2 && pf::network::pending() == 0; }));
  hl::step(10);
  // Checked after ten more frames, so a second report sent late for the same entry would be
  // counted too.
  EXPECT_EQ(service.count("UserDevice"), 2u);

  // "dev-1234-abcd" becomes "dcba-4321-ved".
  std::string reversed(homeTest::kDevice);
  std::reverse(reversed.begin(), reversed.end());
  for (const auto& r : service.requests()) {
    if (r.method != "UserDevice") continue;
    EXPECT_EQ(r.service, "maker");
    EXPECT_TRUE(r.signatureOk);
    ASSERT_EQ(r.fields.size(), 4u);
    EXPECT_EQ(r.fields[0], reversed);
    EXPECT_EQ(r.fields[1], "7");
    EXPECT_EQ(r.fields[2], "815");
    EXPECT_EQ(r.fields[3], pf::system::deviceModel());
  }
  service.stop();
}

TEST_F(HubTest, FacebookLoginAndLogout) {
  enterHub();
  auto fb = hl::findByName("btnFacebook");
  auto savedLogIn = [] {
    auto j = common::load("config");
    return j && SettingsRecord::fromJson(*j)->isLogIn;
  };
  auto tapFb = [&] {
    hl::tapObject(fb);
    hl::step(20);  // spring, release, the login event; and past the 500 ms guard
  };

  // A failed and a cancelled login leave isLogIn off, show nothing, and save "config".
  for (auto outcome : {pf::social::Outcome::Failed, pf::social::Outcome::Cancelled}) {
    // The login fails, so isLogIn is the same before and after. Removing the file first makes its
    // return the proof that the outcome was saved.
    ASSERT_TRUE(pf::files::remove(*common::savePath("config")));
    pf::social::queueLoginOutcome(outcome);
    tapFb();
    EXPECT_FALSE(G.configs.isLogIn);
    EXPECT_TRUE(common::load("config"));
    EXPECT_TRUE(pf::system::record().alerts.empty());
  }
  // A login: isLogIn on and saved, no alert.
  tapFb();
  EXPECT_TRUE(G.configs.isLogIn);
  EXPECT_TRUE(savedLogIn());
  EXPECT_TRUE(pf::system::record().alerts.empty());
  const auto& calls = pf::social::calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().kind, "login");
  EXPECT_EQ(calls.back().appId, pf::settings::fbAppId());
  EXPECT_EQ(calls.back().permissions, std::vector<std::string>{"publish_stream"});
  // One sound for each of the three taps so far, whatever the outcome of the login.
  EXPECT_EQ(plays("Sound/global/Pop Banner.mp3"), 3);

  // A logout reaches the hub's handler: isLogIn off and saved, the alert.
  tapFb();
  // The same button logs out this time because isLogIn is now on.
  EXPECT_EQ(pf::social::calls().back().kind, "logout");
  EXPECT_FALSE(G.configs.isLogIn);
  EXPECT_FALSE(savedLogIn());
  ASSERT_EQ(pf::system::record().alerts.size(), 1u);
  const auto& alert = pf::system::record().alerts[0];
  EXPECT_EQ(alert.title, "Ok");
  EXPECT_EQ(alert.message, "Signed out facebook");
  EXPECT_EQ(alert.buttons, std::vector<std::string>{"Ok"});
}

TEST_F(HubTest, LogoutAfterALoginStartedElsewhereStillReachesTheHub) {
  enterHub();
  int elsewhere = 0;
  pf::social::login(pf::settings::fbAppId(), {"publish_stream"}, [&](const pf::social::SocialEvent&) { ++elsewhere; });
  hl::step(2);
  // The other handler only counts events and leaves this flag alone. It is set by hand so that the
  // button logs out instead of starting another login.
  G.configs.isLogIn = true;
  hl::tapObject(hl::findByName("btnFacebook"));
  hl::step(20);
  EXPECT_FALSE(G.configs.isLogIn);
  EXPECT_EQ(pf::system::record().alerts.size(), 1u);
  EXPECT_EQ(elsewhere, 1) << "only the login's own event went to the other handler";
}

TEST_F(HubTest, SettingsOpeningsLeaveNothingBehindOnClose) {
  auto hub = enterHub();
  ASSERT_TRUE(hub);
  auto& rt = pf::Runtime::current();
  auto openAndClose = [&] {
    hl::tapObject(hl::findByName("btnSetting"));
    hl::step(30);  // the button's spring, the drop-in, the close button's guard
    auto p = game::Home::popupSetting::current();
    // A failed ASSERT inside a lambda leaves the lambda only, so the lines after the call still
    // run.
    ASSERT_TRUE(p);
    hl::tapObject(p->btnExit);
    hl::step(20);  // its spring, then the release
    ASSERT_TRUE(p->group->isRemoved());
  };
  openAndClose();  // the first opening may make what the run keeps for good
  // Both counts are taken after one full opening and closing. The twenty that follow must not move
  // them; one object left behind per opening would add twenty.
  const size_t children = hub->view->numChildren();
  const size_t owners = rt.ownerCount();
  for (int i = 0; i < 20; ++i) openAndClose();
  EXPECT_EQ(hub->view->numChildren(), children);
  EXPECT_EQ(rt.ownerCount(), owners);
  EXPECT_TRUE(hl::findAllByName("popupWrapper").empty());
}
