#include "game/Home/popupRank.hpp"

#include <algorithm>

#include "game/Home/popupRankGui.hpp"
#include "game/layout.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/sceneNames.hpp"
#include "game/sfx.hpp"
#include "game/textProcess.hpp"
#include "game/topThree.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/system.hpp"

namespace game::Home::popupRank {
namespace {

void openCompanionPage() { pf::system::openURL(pf::settings::get("companionPage")); }

// Takes the entry by value, so the shared layout stays unchanged while each page places its own
// copy.
layout::Image at(layout::Image e, float x, float y) {
  e.x = x;
  e.y = y;
  return e;
}

// Stage page p (stage p + 1) in its own group at x = 320 p of the scroll content. The current form
// places everything from the page's anchor (132, 130); the older form from (0, 0).
void buildStagePage(pf::Group& content, int p, const Browser& b, const popupRankGui& gui) {
  const float ax = b.form == Form::Current ? 132 : 0, ay = b.form == Form::Current ? 130 : 0;
  auto page = pf::display::newGroup(&content);
  page->name = "rankPage" + std::to_string(p);
  page->x = kPageStep * static_cast<float>(p);
  const int stage = p + 1;  // the page, never a record's StateId, names the picture
  // Indexed unchecked here and again for the lists below; build limits p to the shorter of the
  // two.
  const StageState& st = b.record.LstState[static_cast<size_t>(p)];

  layout::image(*page, at(gui.bgStage, ax + gui.bgStage.x, ay + gui.bgStage.y), "bgStage");
  layout::image(*page, at(gui.bgFriend, ax + gui.bgFriend.x, ay + gui.bgFriend.y), "bgFriend");
  if (st.UnLock == 1)
    layout::image(*page, {"Images/home/icon360/" + std::to_string(stage) + ".png", 160, 160, ax, ay - 20}, "stagePicture");
  else
    layout::image(*page, {"Images/home/khoa.png", 190, 190, ax, ay - 20}, "lock");
  // Keeps a record's star count within the five places: 7 draws five and -1 draws none. The filled
  // stars are drawn after the empty ones so that they cover them.
  const int stars = std::clamp(st.Star, 0, 5);
  for (int j = 0; j < 5; ++j)
    layout::image(*page, at(gui.noStar, ax + gui.noStar.x + 35.f * j, ay + gui.noStar.y), "noStar");
  for (int j = 0; j < stars; ++j) layout::image(*page, at(gui.star, ax + gui.star.x + 35.f * j, ay + gui.star.y), "star");
  // A stage with no points yet gets no score row at all, rather than a 0.
  if (st.Point > 0) {
    auto row = textProcess::exchange(st.Point);
    page->insert(row);
    row->name = "bestPoint";
    row->x = row->sizeWidth() / 2 - 310 + ax;
    row->y = 105 + ay;
  }
  auto placement = b.form == Form::Current ? topThree::rankPage() : topThree::olderRankPage();
  topThree::draw(page.get(), b.lists[static_cast<size_t>(p)], placement)->name = "rankTopThree";
}

}  // namespace

std::shared_ptr<Browser> build(Form form) {
  const auto gui = popupRankGui::make();
  auto b = std::make_shared<Browser>();
  b->name = form == Form::Current ? "popupRank" : "olderPopupRank";
  b->form = form;
  b->record = G.results;
  b->lists = G.topServer;
  b->owner = pf::Runtime::current().newOwner(form == Form::Current ? "Home.popupRank" : "popup.popupRank");
  // The handlers are kept by the browser's own children, so they hold it weakly; a strong pointer
  // would stop it from ever being freed.
  std::weak_ptr<Browser> weak = b;

  popup::modalBackdrop(b.get());
  layout::image(*b, gui.bg, "bg");
  layout::image(*b, gui.miralune, "miralune");
  layout::button(*b, gui.btnHome, b->owner, {nullptr, [weak](const pf::TouchEvent&) {
                                               if (auto s = weak.lock()) s->onHome();
                                             }},
                 "btnHome");
  layout::button(*b, gui.btnPlay, b->owner, {nullptr, [weak](const pf::TouchEvent&) {
                                               if (auto s = weak.lock()) s->onPlay();
                                             }},
                 "btnPlay");

  pf::ScrollViewOptions so;
  so.left = gui.scrvRank.l;
  so.top = gui.scrvRank.t;
  so.width = gui.scrvRank.w;
  so.height = gui.scrvRank.h;
  so.friction = gui.scrvRank.friction;
  so.verticalScrollDisabled = true;
  so.hideBackground = true;
  so.maskFile = gui.scrvRank.mask;
  so.listener = [weak](const pf::ScrollEvent& e) {
    auto s = weak.lock();
    // A scroll event that comes after the browser has gone is still reported as handled.
    return s ? s->scrollListener(e) : true;
  };
  b->scroll = pf::display::newScrollView(b.get(), so);
  b->scroll->name = "scrvRank";

  // The record and lists hold every stage once start-up has settled them; a shorter one shows what it has.
  const int pages = static_cast<int>(std::min({b->record.LstState.size(), b->lists.size(), size_t(kStageCount)}));
  for (int p = 0; p < pages; ++p) buildStagePage(*b->scroll->content(), p, *b, gui);
  if (form == Form::Current) {
    auto dovrin = layout::image(*b->scroll->content(), gui.viewDovrin, "viewDovrin");
    dovrin->onTouch = [weak](const pf::TouchEvent& e) {
      auto s = weak.lock();
      return s ? viewFacebookDovrin(s, e) : true;
    };
    layout::SpriteOptions dance;
    dance.sequence = "sp-dance-2";
    dance.time = 1500;
    dance.xScale = dance.yScale = 0.4f;
    layout::sprite(*b->scroll->content(), {"Images/home/sp-dance-2.png", 160, 340, 9}, 5690, 70, dance, "dance");
    layout::SpriteOptions arrow;
    arrow.time = 800;
    arrow.xScale = arrow.yScale = 0.5f;
    b->previousArrow = layout::sprite(*b, {"Images/gui/previous1.png", 40, 80, 5}, 10, 240, arrow, "previousArrow");
    b->nextArrow = layout::sprite(*b, {"Images/gui/next1.png", 40, 80, 5}, 310, 240, arrow, "nextArrow");
    // Called once both arrows exist, as showArrows does nothing while either is missing; this
    // hides the previous arrow on page 0.
    b->showArrows();
  }
  return b;
}

std::shared_ptr<Browser> make() { return build(Form::Current); }

void Browser::showArrows() {
  // The older form never makes arrows, so this return is its normal path.
  if (!previousArrow || !nextArrow) return;
  previousArrow->isVisible = page > 0;
  nextArrow->isVisible = page < lastPage();
}

bool Browser::scrollListener(const pf::ScrollEvent& e) {
  if (e.phase == "began") {
    dragStart = scroll->getContentPosition().x;
  } else if (e.phase == "ended") {
    const float d = scroll->getContentPosition().x - dragStart;
    if (d != 0) {
      // As on the hub, a shift beyond kPageTurn turns one page at most and a smaller one slides
      // back; the ends are 0 and lastPage().
      if (d < -kPageTurn && page < lastPage()) ++page;
      else if (d > kPageTurn && page > 0) --page;
      // The last page stops where the content ends, with the companion picture in view.
      const float x = scroll->withinLimits({-kPageStep * static_cast<float>(page), 0}).x;
      scroll->scrollToPosition(x, 0.f, kPageScrollMs);
    }
    dragStart = 0;
  }
  showArrows();
  return true;
}

void Browser::onHome() {
  sfx::playEffect(sfx::table().click);
  removeSelf();
}

void Browser::onPlay() {
  auto keep = shared_from_this();
  if (form == Form::Current && page == kCompanionPage) {
    removeSelf();
    onTouchPlay(kCompanionPage + 1);
    return;
  }
  if (page < 0 || page >= static_cast<int>(record.LstState.size()) || record.LstState[static_cast<size_t>(page)].UnLock != 1)
    return;
  removeSelf();
  if (form == Form::Older) {
    if (!clickPlayed) sfx::playEffect(sfx::table().click);
    clickPlayed = true;
    pf::scene::gotoScene(scenes::stageIntro(page + 1), pf::scene::Change::fade(200));
    return;
  }
  onTouchPlay(page + 1);
}

void onTouchPlay(int k) {
  sfx::playEffect(sfx::table().click);
  if (k >= 1 && k <= kStageCount) pf::scene::gotoScene(scenes::stageIntro(k), pf::scene::Change::fade(200));
  else if (k == kCompanionPage + 1) openCompanionPage();
}

// Tells a tap from a swipe by touch focus. Began claims the touch, and later phases count only
// while the picture still holds it, so a finger that slides in from elsewhere cannot open the
// page.
bool viewFacebookDovrin(const std::shared_ptr<Browser>& browser, const pf::TouchEvent& e) {
  auto target = e.target;
  if (!target) return true;
  if (e.phase == pf::TouchPhase::Began) {
    pf::display::setFocus(target, e.id);
  } else if (pf::display::focusOf(e.id) == target) {
    if (e.phase == pf::TouchPhase::Moved) {
      // The first move, however small, ends the tap. The picture's focus is cleared before the
      // scroll view takes the touch; the other order would wipe out the focus just given to it.
      pf::display::setFocus(nullptr, e.id);
      browser->scroll->takeFocus(e);
    } else if (e.phase == pf::TouchPhase::Ended) {
      pf::display::setFocus(nullptr, e.id);
      openCompanionPage();
    } else {
      // Any other phase, such as a cancelled touch, releases the focus without opening the page.
      pf::display::setFocus(nullptr, e.id);
    }
  }
  return true;
}

}  // namespace game::Home::popupRank

namespace game::popup::popupRank {

std::shared_ptr<Home::popupRank::Browser> make() { return Home::popupRank::build(Home::popupRank::Form::Older); }

}  // namespace game::popup::popupRank
