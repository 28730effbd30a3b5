#include "game/Home/Home.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Home/popupFacebook.hpp"
#include "game/Home/popupRank.hpp"
#include "game/Home/popupSetting.hpp"
#include "game/popup/popupAd.hpp"
#include "game/common.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/requests.hpp"
#include "game/sfx.hpp"
#include "game/textProcess.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "platform/system.hpp"
#include "game/sceneNames.hpp"
#include "game/layout.hpp"

namespace game::Home {
namespace {

constexpr int kNameBytes = 8;

struct DanceSheet {
  const char* file;
  double frameW;
  int frames;
  double ms;
};
constexpr std::array<DanceSheet, kPages> kDance{{{"Images/home/sp-dance-1.png", 200, 8, 1500},
                                                 {"Images/home/sp-dance-2.png", 160, 9, 1500},
                                                 {"Images/home/sp-dance-3.png", 214, 9, 1000}}};
static_assert(kDance.back().file != nullptr, "a dance sheet for every page");

std::shared_ptr<pf::Sprite> loopingSprite(pf::Group* parent, const std::string& file, double frameW, double frameH,
                                          int frames, double ms, float x, float y, float scale) {
  pf::SheetOptions sheet{file, frameW, frameH, frames};
  pf::SpriteSequence seq;
  seq.name = file;
  seq.start = 1;
  seq.count = frames;
  seq.time = ms;
  seq.loopCount = 0;
  auto s = pf::display::newSprite(parent, sheet, {seq});
  s->x = x;
  s->y = y;
  s->xScale = s->yScale = scale;
  s->play();
  return s;
}

std::shared_ptr<pf::Image> picture(pf::Group* parent, const layout::Image& e) {
  return layout::image(parent ? *parent : pf::display::stage(), e);
}

std::shared_ptr<ui::Button> imageButton(pf::Group* parent, const std::string& file, float w, float h, float x,
                                        float y, pf::Owner owner) {
  ui::ButtonOptions o;
  o.defaultSrc = file;
  o.defaultX = w;
  o.defaultY = h;
  o.overSrc = file;
  o.overX = w;
  o.overY = h;
  o.x = x;
  o.y = y;
  o.owner = owner;
  auto b = ui::newButton(std::move(o));
  parent->insert(b);
  return b;
}

int openingPage(int curStage) { return std::clamp(pageOf(curStage), 0, kLastPage); }

}  // namespace

std::shared_ptr<Home> hub() { return std::dynamic_pointer_cast<Home>(pf::scene::get(scenes::kHome)); }

void Home::create(pf::SceneEvent&) {
  pf::system::setStatusBarHidden(true);
  gui = HomeGui::make();
  pf::Group* v = view.get();
  page = 0;
  dragStart = 0;
  startClick = false;
  slotOpen.fill(false);

  picture(v, gui.bg)->name = "bg";
  picture(v, gui.bgName)->name = "bgName";

  // Settings read back; when the file cannot be read, the record start-up made stays.
  std::optional<SettingsRecord> read;
  if (auto j = common::load("config")) read = SettingsRecord::fromJson(*j);
  if (read) G.configs = *read;
  game::sfx::playHubMusic(game::sfx::table().themeMusic, read);

  G.unlockOneLevel = [](int s) {
    if (auto h = hub()) h->unlockOneLevel(s);
  };

  struct Bottom {
    const layout::Button* e;
    const char* name;
    ui::TouchCallback fn;
  };
  for (const Bottom& b : {Bottom{&gui.btnRank, "btnRank", [this](const pf::TouchEvent&) { viewRank(); }},
                          Bottom{&gui.btnFacebook, "btnFacebook",
                                 [this](const pf::TouchEvent& e) { onFbButtonClick(e); }},
                          Bottom{&gui.btnSetting, "btnSetting", [this](const pf::TouchEvent&) { setting(); }}}) {
    auto btn = popup::imageButton(v, *b.e, owner(), b.fn);
    btn->name = b.name;
  }

  pf::ScrollViewOptions so;
  so.left = gui.scrvGame.l;
  so.top = gui.scrvGame.t;
  so.width = gui.scrvGame.w;
  so.height = gui.scrvGame.h;
  so.friction = gui.scrvGame.friction;
  so.verticalScrollDisabled = true;
  so.hideBackground = true;
  so.hideScrollBar = true;
  so.maskFile = gui.scrvGame.mask;
  so.listener = [this](const pf::ScrollEvent& e) { return scrollListener(e); };
  scrollView = pf::display::newScrollView(v, std::move(so));
  scrollView->name = "scrvGame";

  for (int p = 0; p < kPages; ++p) {
    auto g = pf::display::newGroup(scrollView->content());
    g->name = "page" + std::to_string(p);
    g->x = kPageStep * static_cast<float>(p) - 20;
    g->y = -(gui.ar * 100 / 1.5f);
    pages[static_cast<size_t>(p)] = g;
    picture(g.get(), gui.circle)->name = "circle";
    const DanceSheet& d = kDance[static_cast<size_t>(p)];
    loopingSprite(g.get(), d.file, d.frameW, 340, d.frames, d.ms, G.X, G.Y, 0.5f)->name = "dance" + std::to_string(p);
  }

  for (int s = 1; s <= kStageCount; ++s) putButton(s, false);

  nameText = pf::display::newText(v, "", 160, 30, "Forte", 25);
  nameText->setFillColor(4 / 255.f, 127 / 255.f, 170 / 255.f);
  nameText->name = "nameText";
  auto more = picture(v, gui.moreGame);
  more->name = "moreGame";
  more->onTouch = [this](const pf::TouchEvent& e) { return onTouchMoreGame(e); };
  nameText->setText(textProcess::cutBytes(G.results.UserName, kNameBytes));

  for (int s = 1; s <= kStageCount && s <= static_cast<int>(G.results.LstState.size()); ++s)
    if (G.results.LstState[static_cast<size_t>(s - 1)].UnLock == 1) putButton(s, true);

  page = openingPage(G.curStage);
  if (page > 0) scrollView->scrollToPosition(-kPageStep * static_cast<float>(page), std::nullopt, 0);
  makeArrows();
}

void Home::enter(pf::SceneEvent&) {
  std::string previous = pf::scene::getPrevious();
  // The scene just left is purged to free it; the name test keeps the hub from purging itself when
  // it was also the previous scene.
  if (!previous.empty() && previous != sceneName()) pf::scene::purgeScene(previous);
  std::string device = pf::system::deviceId();
  requests::send(requests::makerAddress("UserDevice", requests::userDeviceText(device, pf::system::deviceModel())),
                 [](const pf::network::Response&) {});
}

void Home::putButton(int s, bool open) {
  const size_t i = static_cast<size_t>(s - 1);
  if (slots[i]) slots[i]->removeSelf();
  pf::Group* g = pages[static_cast<size_t>(pageOf(s))].get();
  const layout::Image at = gui.stage[i];
  const std::string& file = open ? at.fn : gui.buttonTouch.fn;
  auto b = imageButton(g, file, at.w, at.h, at.x, at.y, owner());
  b->_onMove = [this](const pf::TouchEvent& e) {
    if (scrollView) scrollView->takeFocus(e);
  };
  if (open) b->_onRelease = [this, s](const pf::TouchEvent&) { onTouchPlay(s); };
  b->name = (open ? "stage" : "lock") + std::to_string(s);
  slots[i] = b;
  slotOpen[i] = open;
}

void Home::onTouchPlay(int s) {
  if (G.configs.sound && !startClick) {
    // Never cleared here, so further taps during the 200 ms fade do not sound the click again;
    // create resets it.
    startClick = true;
    game::sfx::playEffect(game::sfx::table().click);
  }
  G.curStage = s;
  pf::scene::gotoScene(scenes::stageIntro(s), pf::scene::Change::fade(200));
}

void Home::unlockOneLevel(int s) {
  // Rejects stages outside 1 to 18 and those the record has no entry for, before anything is
  // indexed or saved.
  if (s < 1 || s > kStageCount || static_cast<int>(G.results.LstState.size()) < s) return;
  StageState& st = G.results.LstState[static_cast<size_t>(s - 1)];
  if (st.UnLock == 1) return;
  st.UnLock = 1;
  common::save("dataSave", G.results.toJson());
  // Without a view or page only the record changes, and the next create shows the stage as open.
  if (view && pages[static_cast<size_t>(pageOf(s))]) putButton(s, true);
}

void Home::viewRank() {
  game::sfx::playEffect(game::sfx::table().popBanner);
  requests::send(requests::gameAddress("GetTopServer", requests::getTopServerText(pf::system::deviceId(), 1, 1)),
                 [](const pf::network::Response& r) { GetTopServer(r); });
  if (view) popup::dropIn(view.get(), popupRank::make(), kDropInMs);
}

void Home::GetTopServer(const pf::network::Response& response) {
  if (response.isError) {
    // On a failed request the lists saved by an earlier answer are used; if those are missing or
    // unreadable, G.topServer stays as it was.
    if (auto j = common::load("topServer"))
      if (auto lists = topServerFromJson(*j)) G.topServer = std::move(*lists);
    return;
  }
  auto lists = requests::topServerAnswer(response);
  if (!lists) return;
  // Saved before the move on the next line, which leaves lists without its contents.
  common::save("topServer", topServerToJson(*lists));
  G.topServer = std::move(*lists);
}

void Home::setting() {
  game::sfx::playEffect(game::sfx::table().popBanner);
  popup::dropIn(view.get(), popupSetting::make(), kDropInMs);
}

bool Home::onTouchMoreGame(const pf::TouchEvent& e) {
  if (e.phase == pf::TouchPhase::Began) {
    // Over everything, outside the hub's view; its backdrop takes the rest of this touch.
    auto panel = popup::popupAd::make();
    pf::display::stage().insert(panel);
    panel->x = 0;
    panel->y = 0;
  }
  return true;
}

void Home::shareFacebook() {
  if (view) popup::dropIn(view.get(), popupFacebook::make(), kDropInMs);
}

void Home::onFbButtonClick(const pf::TouchEvent& e) {
  // Other phases are dropped here, so one press gives one login or logout.
  if (e.phase != pf::TouchPhase::Ended) return;
  game::sfx::playEffect(game::sfx::table().popBanner);
  if (!G.configs.isLogIn)
    pf::social::login(pf::settings::fbAppId(), {"publish_stream"}, &Home::listener);
  else
    pf::social::logout(&Home::listener);  // the logout's event comes here, whoever logged in
}

void Home::listener(const pf::social::SocialEvent& e) {
  if (e.type != "session") return;
  if (e.phase == "login") {
    G.configs.isLogIn = true;
  } else if (e.phase == "logout") {
    G.configs.isLogIn = false;
    pf::system::showAlert("Ok", "Signed out facebook", {"Ok"});
  }
  common::save("config", G.configs.toJson());
}

bool Home::scrollListener(const pf::ScrollEvent& e) {
  if (e.phase == "began") {
    dragStart = scrollView->getContentPosition().x;
  } else if (e.phase == "ended") {
    const float x = scrollView->getContentPosition().x;
    const float d = x - dragStart;
    if (d != 0) {
      if (d < -kPageTurn && page < kLastPage)
        ++page;
      else if (d > kPageTurn && page > 0)
        --page;
      scrollToPage();
    } else if (x != -kPageStep * static_cast<float>(page)) {
      // A tap that stopped the page scroll midway leaves the view between two pages: finish it.
      scrollToPage();
    }
    dragStart = 0;
  }
  makeArrows();
  return true;
}

void Home::scrollToPage() {
  scrollView->scrollToPosition(-kPageStep * static_cast<float>(page), 0.f, kPageScrollMs);
}

// The old arrows are removed and forgotten before the view is tested, so no stale pointer remains.
// They are children of the view, not of the scroll content, and stay still while pages slide: page
// 0 shows next, page 1 both, page 2 previous.
void Home::makeArrows() {
  if (nextArrow) nextArrow->removeSelf();
  if (previousArrow) previousArrow->removeSelf();
  nextArrow.reset();
  previousArrow.reset();
  if (!view) return;
  if (page < kLastPage) {
    nextArrow = loopingSprite(view.get(), "Images/gui/next1.png", 40, 80, 5, 800, 310, G.Y, 0.5f);
    nextArrow->name = "nextArrow";
  }
  if (page > 0) {
    previousArrow = loopingSprite(view.get(), "Images/gui/previous1.png", 40, 80, 5, 800, 10, G.Y, 0.5f);
    previousArrow->name = "previousArrow";
  }
}

}  // namespace game::Home
