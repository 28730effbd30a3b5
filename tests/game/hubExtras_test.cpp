// The hub's further screens: the leaderboard browser (and its older form), the other-games list, the
// share panel, and the win popup's social posts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/Home/popupFacebook.hpp"
#include "game/Home/popupRank.hpp"
#include "game/popup/popupAd.hpp"
#include "game/popup/popupWin.hpp"
#include "home_support.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/log.hpp"
#include "platform/png.hpp"
#include "platform/screenshot.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/social.hpp"
#include "platform/system.hpp"
#include "support/contact_sheet.hpp"
#include "support/screenshots.hpp"
#include "tools/gameservice/LocalService.hpp"

using namespace game;
namespace hl = pf::headless;
using game::Home::popupRank::Browser;

namespace {

// Base for the tests of the screens opened over the hub. It adds a temporary folder for downloaded
// icons, searches limited to one group, and a way to page a browser without touches.
class HubExtras : public homeTest::HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    // Gives each stage number an intro scene where none is registered yet, so that a play button
    // on any page has a scene to go to.
    for (int s = 1; s <= kStageCount; ++s) registerIntro(s);
  }
  // The same names occur on many pages, so this looks at each object of that name and climbs its
  // parents until it meets g. The first match is returned, or null; g itself is not a match for
  // its own name.
  std::shared_ptr<pf::DisplayObject> in(const pf::Group& g, const std::string& name) {
    for (auto o : hl::findAllByName(name)) {
      for (auto* p = o->parent(); p; p = p->parent())
        if (p == &g) return o;
    }
    return nullptr;
  }
  size_t countIn(const pf::Group& g, const std::string& name) {
    size_t n = 0;
    // Climbs as in() does, at any depth below g, and stops at g so that an object adds one at
    // most.
    for (auto o : hl::findAllByName(name))
      for (auto* p = o->parent(); p; p = p->parent())
        if (p == &g) {
          ++n;
          break;
        }
    return n;
  }
  // Pages the browser as a finished drag of d units would, from page p.
  void drag(Browser& b, int p, float d) {
    // The page number and the content position are separate, so both are set by hand. Page p rests
    // at -320 × p; page 5, for example, at -1600.
    b.page = p;
    b.scroll->scrollToPosition(-320.f * p, 0.f, 0);
    hl::step();
    pf::ScrollEvent began, ended;
    began.phase = "began";
    ended.phase = "ended";
    // The events carry nothing but a phase, so the length of the drag has to come from where the
    // content stands at "began" and at "ended". That is why the content is moved by d between the
    // two calls.
    b.scrollListener(began);
    b.scroll->scrollToPosition(-320.f * p + d, 0.f, 0);
    hl::step();
    b.scrollListener(ended);
    hl::step(10);
  }
  void shoot(const std::string& name) {
    testsupport::checkScreenshot(name, rt->options().pixelWidth, rt->options().pixelHeight);
  }
  testsupport::TempDir temp;
  // Has to be declared after temp: members are initialised in the order of their declaration, and
  // this one reads temp.path().
  testsupport::ScopedEnv tempEnv{"MIRALUNE_TEMP", temp.path()};
};

TEST_F(HubExtras, BrowserPagesByDragsOfMoreThanFiftyUnits) {
  struct Case {
    int from;
    float d;
    int to;
  };
  // Both sides of the threshold at the first page, in the middle and at the end. Moves of exactly
  // 50 stay, 5 with 51 goes back to 4, and 0 with 51 and 18 with -51 have nowhere to go.
  const Case cases[] = {{0, -51, 1}, {0, -50, 0}, {0, 0, 0}, {0, 50, 0},   {0, 51, 0},   {5, -51, 6},
                        {5, -50, 5}, {5, 50, 5},  {5, 51, 4}, {17, -51, 18}, {17, 51, 16}, {18, -51, 18},
                        {18, -50, 18}, {18, 51, 17}};
  auto b = game::Home::popupRank::make();
  pf::display::stage().insert(b);
  EXPECT_EQ(b->page, 0);
  EXPECT_FALSE(b->previousArrow->isVisible);
  EXPECT_TRUE(b->nextArrow->isVisible);
  for (const auto& c : cases) {
    drag(*b, c.from, c.d);
    EXPECT_EQ(b->page, c.to) << c.from << " by " << c.d;
    // The last page's own place, -320 × 18 = -5760, can lie beyond what the scroll view allows, so
    // the expected position is the limited one. Other pages rest at the exact multiple.
    const float target = c.to == 18 ? b->scroll->withinLimits({-320.f * 18, 0}).x : -320.f * c.to;
    if (c.d != 0) {
      EXPECT_FLOAT_EQ(b->scroll->getContentPosition().x, target) << c.from << " by " << c.d;
    }
    EXPECT_EQ(b->previousArrow->isVisible, c.to > 0) << c.to;
    EXPECT_EQ(b->nextArrow->isVisible, c.to < 18) << c.to;
  }
}

TEST_F(HubExtras, BrowserStagePagesShowTheRecordAndListsOfItsOpening) {
  // Record and lists are filled before make() because the browser shows them as they were when it
  // was opened. Stage 1 has no points, so it gets five empty stars and no best score.
  G.results.LstState[0].Point = 0;
  G.results.LstState[1].Point = 1234;
  G.results.LstState[1].Star = 3;
  G.results.LstState[1].StateId = 7;  // the page, not the record, names the picture
  G.topServer[1].Lst = {TopEntry{"Alexandria-the-Great", 50, 5, 0, Json::object()},
                        TopEntry{"Anna", 40, 2, 1, Json::object()}};
  auto b = game::Home::popupRank::make();
  pf::display::stage().insert(b);
  auto& content = *b->scroll->content();
  // Page p is child p of the content, so the order in which the pages are inserted matters. The
  // cast holds because each page is a group.
  auto page = [&](int p) { return std::static_pointer_cast<pf::Group>(content.child(static_cast<size_t>(p))); };
  EXPECT_EQ(countIn(*page(0), "star"), 0u);
  EXPECT_EQ(countIn(*page(0), "noStar"), 5u);
  EXPECT_FALSE(in(*page(0), "bestPoint"));
  EXPECT_EQ(countIn(*page(0), "topMedal"), 3u) << "three medals over an empty list";
  EXPECT_EQ(countIn(*page(1), "star"), 3u);
  ASSERT_TRUE(in(*page(1), "bestPoint"));
  EXPECT_EQ(std::static_pointer_cast<pf::Image>(in(*page(1), "stagePicture"))->file, "Images/home/icon360/2.png");
  // Page 4 is stage 5, which is still locked in a fresh record.
  EXPECT_TRUE(in(*page(4), "lock"));
  std::vector<std::string> names;
  // Gathers the names of page 1 alone, top entry first. "Alexandria-the-Great" is cut to its first
  // 8 bytes, "Alexandr".
  for (auto o : hl::findAllByName("topName"))
    for (auto* p = o->parent(); p; p = p->parent())
      if (p == page(1).get()) names.push_back(std::static_pointer_cast<pf::Text>(o)->text());
  EXPECT_EQ(names, (std::vector<std::string>{"Alexandr", "Anna"}));  // 8 bytes
  for (auto o : hl::findAllByName("topName")) {
    auto t = std::static_pointer_cast<pf::Text>(o);
    // "Anna" is the player's name set by the fixture, and her entry is drawn with red at 1 where
    // the other has 0.
    if (t->text() == "Anna") EXPECT_FLOAT_EQ(t->color.r, 1);
    else EXPECT_FLOAT_EQ(t->color.r, 0);
  }
  // A later answer does not change an open browser.
  G.topServer[1].Lst.clear();
  // The browser keeps its own copy of the lists, so its two entries outlive the clearing of G's.
  EXPECT_EQ(b->lists[1].Lst.size(), 2u);
}

TEST_F(HubExtras, BrowserPlayGoesToOpenStagesAndTheCompanionPage) {
  auto hub = enterHub();
  ASSERT_TRUE(hub);
  // Done after the hub is built, so page 4 can only be playable if the browser takes the record as
  // it stands when opened.
  hub->unlockOneLevel(5);  // opened by a win since start-up
  // A value that matches none of the stages played below. The check at the end of the loop shows
  // that playing from the browser leaves curStage alone, unlike the hub's own stage buttons.
  G.curStage = 3;
  struct Case {
    int page;
    bool acts;
  };
  // The pages stand for stage 6, which is locked, stage 1, which is open from the start, and stage
  // 5, which was opened above.
  for (const Case& c : {Case{5, false}, Case{0, true}, Case{4, true}}) {
    pf::scene::gotoScene("Home.Home");
    hl::step(2);
    hl::tapObject(hl::findByName("btnRank"));
    hl::step(20);
    auto b = std::static_pointer_cast<Browser>(hl::findByName("popupRank"));
    ASSERT_TRUE(b);
    // Only the number is changed and the content stays where it is, since the play button goes by
    // page.
    b->page = c.page;
    // Read after the browser has opened, so the comparison covers the play button alone.
    const size_t clicks = static_cast<size_t>(plays("Sound/global/blop.mp3"));
    hl::tapObject(hl::findByName("btnPlay"));
    hl::step(14);
    if (!c.acts) {
      EXPECT_FALSE(b->isRemoved()) << "a locked stage's page";
      EXPECT_EQ(static_cast<size_t>(plays("Sound/global/blop.mp3")), clicks) << "not even a sound";
      b->removeSelf();
      continue;
    }
    EXPECT_TRUE(b->isRemoved());
    // At this point the button has been released and the scene change is running. The browser is
    // already gone, and eight more frames complete the change.
    EXPECT_TRUE(pf::scene::isChanging());
    hl::step(8);
    EXPECT_EQ(pf::scene::getCurrentSceneName(), "Stage" + std::to_string(c.page + 1) + ".Stage" +
                                                   std::to_string(c.page + 1) + "Intro");
    EXPECT_EQ(G.curStage, 3);
  }
  (void)hub;
  auto b = game::Home::popupRank::make();
  pf::display::stage().insert(b);
  // Page 18 follows the eighteen stage pages and has no stage behind it, so play opens the
  // companion address from the settings instead of a scene.
  b->page = 18;
  b->onPlay();
  EXPECT_TRUE(b->isRemoved());
  EXPECT_EQ(pf::system::record().openedUrls.back(), pf::settings::get("companionPage"));
}

TEST_F(HubExtras, CompanionPictureOpensOnATapAndPagesOnADrag) {
  auto b = game::Home::popupRank::make();
  pf::display::stage().insert(b);
  b->page = 18;
  // The content has to be moved along with the page number, or the picture would not be on the
  // screen at the point where it is tapped.
  b->scroll->scrollToPosition(b->scroll->withinLimits({-320.f * 18, 0}).x, 0.f, 0);
  hl::step();
  auto dovrin = hl::findByName("viewDovrin");
  auto c = hl::centreOf(dovrin);
  hl::tapAt(c.x, c.y);
  ASSERT_EQ(pf::system::record().openedUrls.size(), 1u);
  hl::touch(1, "began", c.x, c.y);
  hl::step();
  // Four moves of 20 add up to 80 to the right, beyond the threshold of 50, so the picture must
  // give up the touch to the scroll view and the page goes from 18 to 17.
  for (int i = 1; i <= 4; ++i) {
    hl::touch(1, "moved", c.x + 20.f * i, c.y);
    hl::step();
  }
  hl::touch(1, "ended", c.x + 80, c.y);
  hl::step(12);
  EXPECT_EQ(pf::system::record().openedUrls.size(), 1u) << "a drag opens nothing";
  EXPECT_EQ(b->page, 17);
}

TEST_F(HubExtras, OlderBrowserHasEighteenPagesWholeNamesAndAMedalPerEntry) {
  G.topServer[0].Lst = {TopEntry{"Alexandria-the-Great", 50, 5, 0, Json::object()},
                        TopEntry{"Bao", 40, 3, 0, Json::object()}};
  auto b = game::popup::popupRank::make();
  pf::display::stage().insert(b);
  // This form does not make the arrow at all, so the pointer is null, where the newer browser has
  // an arrow that is merely invisible on page 0.
  EXPECT_FALSE(b->previousArrow);
  EXPECT_FALSE(hl::findByName("viewDovrin"));
  // With eighteen pages the last is 17, so a drag that would turn any earlier page stays here. The
  // helper works for both forms because they share the Browser type.
  drag(*b, 17, -60);
  EXPECT_EQ(b->page, 17);
  auto page0 = std::static_pointer_cast<pf::Group>(b->scroll->content()->child(0));
  // Two entries give two medals; the newer browser shows three even over an empty list.
  EXPECT_EQ(countIn(*page0, "topMedal"), 2u);
  EXPECT_TRUE(hl::findByText("Alexandria-the-Great"));
  EXPECT_FLOAT_EQ(std::static_pointer_cast<pf::Image>(in(*page0, "bgStage"))->x, 0);
  // The stage is opened in the browser's own record and not in G's, which shows that onPlay
  // decides by the copy it holds.
  b->record.LstState[17].UnLock = 1;
  b->page = 17;
  b->onPlay();
  hl::step(8);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Stage18.Stage18Intro");
}

TEST_F(HubExtras, SharePanelShowsItsFixedScoreAndBackSlidesItOut) {
  auto hub = enterHub();
  hub->shareFacebook();
  hl::step(10);
  auto panel = hl::findByName("popupFacebook");
  ASSERT_TRUE(panel);
  EXPECT_EQ(hl::findAllByName("star").size(), 5u);
  ASSERT_TRUE(hl::findByText("20000000"));
  hl::step(10);
  shoot("hub_share_panel");
  hl::tapObject(hl::findByName("btnNext"));
  hl::step(20);
  // The next button leaves the panel open even after its release has had time to run, so the back
  // button is what closes it.
  EXPECT_FALSE(panel->isRemoved());
  hl::tapObject(hl::findByName("btnBack"));
  hl::step(13);  // the release spring
  // Closing has two parts. The panel is still there when the button's spring has ended and is
  // removed only once the slide is over, so the two step counts must not be merged.
  EXPECT_FALSE(panel->isRemoved());
  hl::step(4);  // the 100 ms slide
  EXPECT_TRUE(panel->isRemoved());
}

// --- the other-games list ---

std::string answerOf(int n, const std::string& iconBase = "http://icons.test/") {
  // Each item carries its number in its name, description, icon and links, so a test can tell from
  // any of them which item it has. answerOf(3) gives icons ending in 1.png, 2.png and 3.png.
  Json items = Json::array();
  for (int i = 1; i <= n; ++i)
    items.push_back(Json{{"Name", "Game " + std::to_string(i)},
                         {"Description", "About game " + std::to_string(i)},
                         {"Icon", iconBase + std::to_string(i) + ".png"},
                         {"UrlDownloadIos", "https://store.test/ios/" + std::to_string(i)},
                         {"UrlDownloadAndroid", "https://store.test/android/" + std::to_string(i)}});
  return pf::json::dump(items);
}

// A PNG file of w × h pixels, or (whole false) only its signature and header with junk behind.
std::string pngOf(int w, int h, bool whole) {
  if (whole) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 250, 120, 20, 255));
    auto bytes = pf::png::encode(s).value_or("");
    SDL_FreeSurface(s);
    return bytes;
  }
  std::string b = "\x89PNG\r\n\x1a\n";
  b += std::string("\0\0\0\x0dIHDR", 8);
  for (int v : {w, h})
    for (int shift : {24, 16, 8, 0}) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5) + std::string(400, 'x');
  return b;
}

class OtherGames : public HubExtras {
 protected:
  // Answers GetMoreGame with `answer` and icon i after delays[i - 1] frames (negative: a failure).
  // Icon i's body is bodies[i - 1] when given.
  void script(std::string answer, std::vector<int> delays, std::vector<std::string> bodies = {}) {
    pf::network::setInterceptor([answer, delays, bodies, this](const std::string& url) -> std::optional<pf::network::Scripted> {
      urls.push_back(url);
      pf::network::Scripted s;
      if (url.find("GetMoreGame") != std::string::npos) {
        s.response = answer;
        return s;
      }
      const auto slash = url.rfind('/');
      const int i = std::atoi(url.c_str() + slash + 1);
      if (i >= 1 && i <= static_cast<int>(delays.size())) {
        s.isError = delays[static_cast<size_t>(i - 1)] < 0;
        s.status = s.isError ? 0 : 200;
        s.afterFrames = std::abs(delays[static_cast<size_t>(i - 1)]);
        s.response = i <= static_cast<int>(bodies.size()) ? bodies[static_cast<size_t>(i - 1)] : "icon " + std::to_string(i);
        return s;
      }
      return std::nullopt;
    });
  }
  std::vector<int> rowsTopDown(const pf::Group& content) {
    std::vector<std::pair<float, int>> rows;
    for (const auto& c : content.children())
      if (c->name.rfind("adRow", 0) == 0) rows.push_back({c->y, std::stoi(c->name.substr(5))});
    std::sort(rows.begin(), rows.end());
    std::vector<int> out;
    for (auto& r : rows) out.push_back(r.second);
    return out;
  }
};

TEST_F(OtherGames, RowsComeInTheOrderIconsArriveAndEachOpensItsOwnPage) {
  // Icon 3 arrives first, after 3 frames, then icon 1 after 6 and icon 2 after 9, so the rows must
  // read 3, 1, 2. The 15 frames stepped below cover the longest wait.
  script(answerOf(3), {6, 9, 3});
  auto hub = enterHub();
  hl::tapObject(hl::findByName("moreGame"));
  auto panel = std::static_pointer_cast<popup::popupAd::Panel>(hl::findByName("popupAd"));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->parent(), &pf::display::stage()) << "over everything, outside the hub's view";
  hl::step(15);
  EXPECT_EQ(rowsTopDown(*panel->scroll->content()), (std::vector<int>{3, 1, 2}));
  EXPECT_FLOAT_EQ(panel->scroll->content()->child(0)->y, 15);
  // Each name opens its own item's page; the description opens nothing.
  for (int i : {3, 1, 2}) {
    // The labels of all rows share one name, so the row's own name picks the right one. Tapping
    // the top row has to open item 3, which would go wrong if links were chosen by position.
    for (auto o : hl::findAllByName("adName"))
      if (o->parent()->name == "adRow" + std::to_string(i)) {
        auto c = hl::centreOf(o);
        hl::tapAt(c.x, c.y);
      }
    EXPECT_EQ(pf::system::record().openedUrls.back(), "https://store.test/android/" + std::to_string(i));
  }
  const size_t opened = pf::system::record().openedUrls.size();
  auto d = hl::findByName("adDescription");
  auto c = hl::centreOf(d);
  hl::tapAt(c.x, c.y);
  EXPECT_EQ(pf::system::record().openedUrls.size(), opened);
  (void)hub;
}

TEST_F(OtherGames, LinkByPlatform) {
  for (auto [name, link] : std::vector<std::pair<std::string, std::string>>{
           {"iPhone OS", "https://store.test/ios/1"}, {"Android", "https://store.test/android/1"},
           {"Win", "https://store.test/android/1"}, {"Linux", ""}, {"", ""}}) {
    // The panel is made without make(), so nothing is requested. Its platform and its opening are
    // filled in by hand, as linkOf needs both.
    popup::popupAd::Panel p;
    p.platform = name;
    p.opening = std::make_shared<popup::popupAd::Opening>();
    p.opening->res = popup::popupAd::readItems(*pf::json::parse(answerOf(1)));
    // Platforms without a link give an empty optional, which value_or turns into "" for the
    // comparison.
    EXPECT_EQ(p.linkOf(1).value_or(""), link) << name;
  }
}

TEST_F(OtherGames, FailuresAndOddAnswersLeaveAClosablePanel) {
  pf::setLogCapture(true);
  // The middle icon fails after two frames. Its row is left out, and rows 1 and 3 still come.
  script(answerOf(3), {2, -2, 2});
  auto panel = popup::popupAd::make();
  pf::display::stage().insert(panel);
  hl::step(6);
  EXPECT_EQ(rowsTopDown(*panel->scroll->content()), (std::vector<int>{1, 3}));
  auto log = pf::capturedLog();
  // The item's number is joined to the message without a space, which is why the text ends in
  // "failed2".
  EXPECT_NE(std::find(log.begin(), log.end(), "Network error - download failed2"), log.end());

  // Text that does not parse, an object instead of a list, an empty list, and a list whose items
  // are a number, one with a name of the wrong type and one with an icon address that is not http.
  for (const char* odd : {"not json", "{}", "[]", "[1, {\"Name\": 5}, {\"Icon\": \"ftp://x/1.png\"}]"}) {
    // The icons would arrive after one frame, so a download wrongly started would have produced
    // its row within the four frames stepped below.
    script(odd, {1, 1, 1});
    auto p = popup::popupAd::make();
    pf::display::stage().insert(p);
    hl::step(4);
    EXPECT_TRUE(rowsTopDown(*p->scroll->content()).empty()) << odd;
    p->close();
  }
  pf::setLogCapture(false);
}

TEST_F(OtherGames, AClosedPanelGetsNoRowsAndAReopenedOneOnlyItsOwnIcons) {
  script(answerOf(2), {8, 8}, {pngOf(8, 8, true), pngOf(8, 8, true)});
  auto first = popup::popupAd::make();
  pf::display::stage().insert(first);
  hl::step(2);  // the answer is in, the downloads run
  first->close();
  auto second = popup::popupAd::make();
  pf::display::stage().insert(second);
  hl::step(12);
  EXPECT_TRUE(rowsTopDown(*first->scroll->content()).empty());
  EXPECT_EQ(rowsTopDown(*second->scroll->content()), (std::vector<int>{1, 2}));
  EXPECT_EQ(hl::findAllByName("adIcon").size(), 2u);
  for (auto o : hl::findAllByName("adIcon")) {
    auto file = std::static_pointer_cast<pf::Image>(o)->file;
    EXPECT_EQ(file.rfind("ad" + std::to_string(second->opening->number) + "-", 0), 0u) << file;
  }
  // The closed opening's files are gone.
  EXPECT_FALSE(pf::files::exists(temp.file(popup::popupAd::iconFile(first->opening->number, 1))));

  // Closed before the answer: the downloads still run, no row anywhere, nothing breaks.
  script(answerOf(2), {2, 2});
  auto third = popup::popupAd::make();
  pf::display::stage().insert(third);
  third->close();
  hl::step(8);
  EXPECT_EQ(hl::findAllByName("adRow1").size(), 1u) << "only the second panel's";
}

std::set<std::string> iconPictures(int opening) {
  std::set<std::string> out;
  for (const auto& key : pf::screenshotCachedPictures())
    if (key.find(":ad" + std::to_string(opening) + "-") != std::string::npos) out.insert(key);
  return out;
}

TEST_F(OtherGames, IconsAboveTheBoundGoUndecodedAndAClosedPanelLeavesNoPicture) {
  pf::setLogCapture(true);
  const int big = static_cast<int>(popup::popupAd::kIconMaxPixels);
  script(answerOf(5), {2, 2, 2, 2, 2},
         {pngOf(64, 48, true), pngOf(20000, 20000, false), pngOf(big, big, true), pngOf(big + 1, 16, false),
          pngOf(16, big + 1, false)});
  auto hub = enterHub();
  hl::tapObject(hl::findByName("moreGame"));
  auto panel = std::static_pointer_cast<popup::popupAd::Panel>(hl::findByName("popupAd"));
  ASSERT_TRUE(panel);
  hl::step(6);
  EXPECT_EQ(rowsTopDown(*panel->scroll->content()).size(), 5u) << "every game keeps its row";
  std::map<std::string, float> widths;
  for (auto o : hl::findAllByName("adIcon")) widths[o->parent()->name] = o->width;
  EXPECT_EQ(widths, (std::map<std::string, float>{{"adRow1", 64.f}, {"adRow3", float(big)}}));
  auto log = pf::capturedLog();
  pf::setLogCapture(false);
  const std::string refused = "other games: icon 2 (" + popup::popupAd::iconFile(panel->opening->number, 2) +
                              "): 20000 x 20000 pixels, above the " + std::to_string(big) + " x " +
                              std::to_string(big) + " of a downloaded picture; its row goes without it";
  EXPECT_EQ(std::count(log.begin(), log.end(), refused), 1);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("other games: icon", 0) == 0; }),
            3);

  pf::screenshot(temp.file("open.png"));
  const int number = panel->opening->number;
  EXPECT_EQ(iconPictures(number).size(), 2u);
  const auto hubPictures = pf::screenshotCachedPictures().size() - 2;
  panel->close();
  hl::step(1);
  pf::screenshot(temp.file("closed.png"));
  EXPECT_TRUE(iconPictures(number).empty());
  EXPECT_GE(pf::screenshotCachedPictures().size(), hubPictures) << "the hub's pictures stay";
  (void)hub;
}

TEST_F(OtherGames, ScrolledRowsAreClippedToTheMaskInsideThePanelsBorder) {
  script(answerOf(8), std::vector<int>(8, 2), std::vector<std::string>(8, pngOf(120, 90, true)));
  auto hub = enterHub();
  hl::tapObject(hl::findByName("moreGame"));
  auto panel = std::static_pointer_cast<popup::popupAd::Panel>(hl::findByName("popupAd"));
  ASSERT_TRUE(panel);
  hl::step(6);
  // The mask (256 x 356) is centred on the 290 x 390 view: 17 units of the view on every side stay hidden.
  const pf::Bounds clip = *panel->scroll->clip;
  EXPECT_FLOAT_EQ(clip.xMin, 17);
  EXPECT_FLOAT_EQ(clip.yMin, 17);
  EXPECT_FLOAT_EQ(clip.xMax, 273);
  EXPECT_FLOAT_EQ(clip.yMax, 373);
  // Scrolled so that rows run across the view's top and bottom edges.
  panel->scroll->scrollToPosition(std::nullopt, -30.f, 0);
  hl::step(1);
  auto withRows = testsupport::shootPicture(temp, "hub_other_games_scrolled");
  panel->scroll->content()->isVisible = false;
  auto without = testsupport::shootPicture(temp, "hub_other_games_no_rows");
  ASSERT_TRUE(withRows && without);
  // Pixels of a view-local box: how many differ between the two pictures.
  auto differing = [&](float x0, float y0, float x1, float y1) {
    const float k = withRows.width() / pf::display::contentWidth();
    const float oy = (withRows.height() - pf::display::contentHeight() * k) / 2;
    const pf::Point origin = panel->scroll->localToContent(0, 0);
    int n = 0;
    for (float y = y0; y < y1; y += 1)
      for (float x = x0; x < x1; x += 1) {
        const int px = static_cast<int>((origin.x + x) * k), py = static_cast<int>((origin.y + y) * k + oy);
        auto a = withRows.pixel(px, py), b = without.pixel(px, py);
        n += a && b && (a->r != b->r || a->g != b->g || a->b != b->b);
      }
    return n;
  };
  EXPECT_GT(differing(20, 20, 140, 60), 1000) << "rows show inside the mask";
  EXPECT_EQ(differing(0, 0, 290, 16), 0) << "above the mask";
  EXPECT_EQ(differing(0, 374, 290, 390), 0) << "below the mask";
  EXPECT_EQ(differing(0, 0, 16, 390), 0) << "left of the mask";
  // What the mask hides takes no touch either.
  const pf::Point hidden = panel->scroll->localToContent(60, 8);
  for (auto o : pf::display::hitList(hidden.x, hidden.y)) EXPECT_NE(o->name, "adIcon");
  (void)hub;
}

TEST_F(OtherGames, AgainstTheLocalServiceWithRealIcons) {
  gs::LocalService service;
  auto ports = service.start({});
  ASSERT_TRUE(ports);
  G.zethBank = "http://127.0.0.1:" + std::to_string(ports->maker) + "/";
  // The requests reach the local service, and the interceptor goes on logging their addresses,
  // which are printed if the icons do not come.
  interceptAll = false;
  auto hub = enterHub();
  hl::tapObject(hl::findByName("moreGame"));
  auto panel = std::static_pointer_cast<popup::popupAd::Panel>(hl::findByName("popupAd"));
  pf::setLogCapture(true);
  // Runs in real time because the list and then the three icons travel over a loopback connection.
  // The log is captured meanwhile so that a timeout can say what went wrong.
  const bool all = runUntilReal([&] { return hl::findAllByName("adIcon").size() == 3; }, 10000);
  auto log = pf::capturedLog();
  pf::setLogCapture(false);
  std::string seen;
  for (const auto& l : log) seen += l + "\n";
  for (const auto& u : urls) seen += u + "\n";
  ASSERT_TRUE(all) << seen;
  for (auto o : hl::findAllByName("adIcon")) EXPECT_GT(o->width, 0) << "drawn at the icon's own size";
  hl::step(2);
  shoot("hub_other_games");
  panel->close();
  service.stop();
  (void)hub;
}

// --- the win popup's social posts ---

class SocialPosts : public HubExtras {};

TEST_F(SocialPosts, EachStagePostsItsAchievementAndItsStoryOrDialog) {
  for (int stage = 1; stage <= kStageCount; ++stage) {
    // The recorded calls add up over the run, so this marks where the current stage's calls begin.
    const size_t before = pf::social::calls().size();
    popupWin::login(stage);
    hl::step(2);
    std::vector<std::string> what;
    for (size_t i = before; i < pf::social::calls().size(); ++i) {
      const auto& c = pf::social::calls()[i];
      // The login comes first for every stage and is not a post, so it is left out of the
      // comparison.
      if (c.kind == "login") continue;
      what.push_back(c.kind + " " + c.path);
      if (c.path == "me/achievements") {
        EXPECT_EQ(c.params.at("achievement"), "http://" + pf::settings::get("achievementHost") + ":2400/acm/acm" +
                                                   std::to_string(stage) + ".html");
      }
      if (c.path == "me/feed") {
        const char* const keys[] = {"fbPictureStages1To6", "fbPictureStages7To12", "fbPictureStages13To18"};
        // Six stages share a picture: stage 12 gives 11 / 6 = 1, the second key, and stage 13
        // gives 2, the third.
        EXPECT_EQ(c.params.at("picture"), pf::settings::get(keys[(stage - 1) / 6])) << stage;
      }
    }
    // Every stage posts its achievement first. Stages 1, 6, 12 and 18 add a story, 2, 8 and 16 a
    // dialog, and the remaining eleven nothing more; the order counts in the comparison.
    std::vector<std::string> expected{"request me/achievements"};
    if (stage == 1 || stage == 6 || stage == 12 || stage == 18) expected.push_back("request me/feed");
    if (stage == 2 || stage == 8 || stage == 16) expected.push_back("dialog apprequests");
    EXPECT_EQ(what, expected) << "stage " << stage;
  }
  EXPECT_TRUE(G.configs.isLogIn);
  auto saved = common::load("config");
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["isLogIn"], true);
}

TEST_F(SocialPosts, TheFeedStoryAndTheDialogFieldByField) {
  auto story = popupWin::feedStory(12);
  EXPECT_EQ(story.at("message"), "B\xe1\xbb\x93 ch\xc6\xb0" "a c\xc3\xb3 nh\xc6\xb0ng ch\xc3\xb3 th\xc3\xac "
                                 "ph\xe1\xba\xa3i nu\xc3\xb4i #Tessivo #Miralune");
  EXPECT_EQ(story.at("name"), "Miralune!");
  EXPECT_EQ(story.at("caption"), "Tessivo");
  EXPECT_EQ(story.at("link"), pf::settings::get("storePage"));
  EXPECT_EQ(story.at("description"),
            "Let's join and experience daily life of a Miralune, through 18 funny and exciting mini games.");
  EXPECT_EQ(story.at("actions"), "[{\"link\":\"" + pf::settings::get("storeFront") + "\",\"name\":\"Play Now\"}]");
  // The seventh field is the picture, which the test before this one compares for each stage that
  // posts a story.
  EXPECT_EQ(story.size(), 7u);
  popupWin::login(16);
  hl::step(2);
  // The dialog is opened after the achievement is posted, so it is the last call on record.
  const auto& dialog = pf::social::calls().back();
  EXPECT_EQ(dialog.path, "apprequests");
  EXPECT_EQ(dialog.params, (pf::social::Params{{"message", "Enjoy Miralune now!!!"}, {"to", ""}}));
}

TEST_F(SocialPosts, OnlyAReportedLoginPostsAndLateEventsStillPostForTheirStage) {
  G.configs.isLogIn = false;
  // Each pass sends a session event with the wrong phase and an event of another type with the
  // phase "login". Neither may post, so the type and the phase must both match.
  for (const char* phase : {"loginFailed", "loginCancelled", "logout"}) {
    pf::social::SocialEvent session, request;
    session.type = "session";
    session.phase = phase;
    request.type = "request";
    request.phase = "login";
    popupWin::listener(6, session);
    popupWin::listener(6, request);
  }
  EXPECT_TRUE(pf::social::calls().empty());
  EXPECT_FALSE(G.configs.isLogIn);
  // Applies to the next login. That login is still recorded as a call, so one call in all means
  // that nothing was posted.
  pf::social::queueLoginOutcome(pf::social::Outcome::Cancelled);
  popupWin::login(3);
  hl::step(2);
  EXPECT_EQ(pf::social::calls().size(), 1u) << "the login alone";
  EXPECT_FALSE(G.configs.isLogIn);

  // The popup that started a login has gone when the login is reported: the posts are still its stage's.
  popupWin::login(18);
  pf::scene::gotoScene("Home.Home");
  hl::step(3);
  EXPECT_EQ(pf::social::calls().back().path, "me/feed");
  // Stage 18 posts its achievement and then its story, so the achievement is the last call but
  // one.
  EXPECT_EQ(pf::social::calls()[pf::social::calls().size() - 2].params.at("achievement").find("acm18.html") !=
                std::string::npos,
            true);
}

TEST_F(HubExtras, BrowserScreenshotsOnAStagePageAndTheLastPage) {
  // Set before the browser is opened, since it copies the record and the lists at that moment.
  G.results.LstState[0].Point = 42;
  G.results.LstState[0].Star = 3;
  G.topServer[0].Lst = {TopEntry{"Mai", 60, 5, 0, Json::object()}, TopEntry{"Anna", 42, 3, 1, Json::object()},
                        TopEntry{"Tuan", 30, 2, 0, Json::object()}};
  auto hub = enterHub();
  hl::tapObject(hl::findByName("btnRank"));
  hl::step(30);
  shoot("hub_rank_stage_page");
  auto b = std::static_pointer_cast<Browser>(hl::findByName("popupRank"));
  b->page = 18;
  b->scroll->scrollToPosition(b->scroll->withinLimits({-320.f * 18, 0}).x, 0.f, 0);
  // The page was changed by hand and not by a drag, so the arrows have to be brought up to date
  // before the picture is taken.
  b->showArrows();
  hl::step(3);
  shoot("hub_rank_last_page");
  (void)hub;
}


// The hub's screens as a first-time player opens them: the home page, the settings, a stage card and
// its help, the leaderboard browser. MIRALUNE_TEST_OUTPUT keeps them as contact_hub.png.
TEST_F(HubExtras, ContactSheetOfTheHubScreens) {
  auto hub = enterHub();
  const int w = rt->options().pixelWidth, h = rt->options().pixelHeight;
  testsupport::ContactSheet sheet;
  hl::step(20);
  sheet.shoot("home", w, h);

  hl::tapObject(hl::findByName("btnSetting"));
  hl::step(24);
  ASSERT_TRUE(hl::findByName("popupSetting"));
  sheet.shoot("settings", w, h);
  hl::tapObject(hl::findByName("btnExit"));
  hl::step(30);

  hl::tapObject(hl::findByName("stage1"));
  ASSERT_TRUE(hl::runUntil([] { return pf::scene::getCurrentSceneName() == "Stage1.Stage1Intro" && !pf::scene::isChanging(); }, 90));
  hl::step(10);
  sheet.shoot("card", w, h);
  hl::tapObject(hl::findByName("bgStage"));
  hl::step(12);
  ASSERT_TRUE(hl::findByName("helpOverlay"));
  sheet.shoot("card help", w, h);

  pf::scene::gotoScene("Home.Home");
  hl::step(30);
  hl::tapObject(hl::findByName("btnRank"));
  hl::step(30);
  ASSERT_TRUE(hl::findByName("popupRank"));
  sheet.shoot("ranks", w, h);
  sheet.write("contact_hub", 5);
  (void)hub;
}

}  // namespace
