#include "game/popup/popupWin.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "game/common.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/popup/sfx.hpp"
#include "game/requests.hpp"
#include "game/stages.hpp"
#include "game/sfx.hpp"
#include "game/textProcess.hpp"
#include "game/topThree.hpp"
#include "game/ui.hpp"
#include "platform/audio.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/social.hpp"
#include "platform/system.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "game/sceneNames.hpp"

namespace game::popupWin {

namespace {

struct ModuleState {
  std::weak_ptr<Popup> newest;
  std::function<void(Popup&)> facebookLogin = [](Popup& p) { login(p.stageNumber); };
};
ModuleState& state() { return pf::Runtime::current().service<ModuleState>(); }

constexpr double kStarTickMs = 700;
// A countdown unit, not a time: timeStar falls by 500 on each 700 ms tick.
constexpr int kStarStep = 500;
constexpr double kPassDelayMs = 200;
constexpr double kHomeFadeMs = 10;

// A label as its decimal text: whole values without a fraction.
std::string labelText(double v) {
  // 3.0 becomes "3" and 2.5 stays "2.5". The finite test and the bound come before the cast
  // because NaN, infinity and values beyond long long have no valid conversion.
  if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

}  // namespace

// ---- rules ----

int checkScore(int stage) { return isTimeStage(stage) ? 2 : 1; }

// A stored 0 stands for no result yet, so whatever is scored counts as better. Otherwise a time
// must be lower and points higher, and a tie is no improvement: on a time stage with 900 stored,
// 850 gives 1 and 900 gives 0.
int checkUpdate(int stage, double value, double stored) {
  if (stored == 0) return 1;
  if (checkScore(stage) == 2) return value < stored ? 1 : 0;
  return value > stored ? 1 : 0;
}

// Sorts in place, highest first for kind 1 and lowest first otherwise. With kind 1, 5 9 7 becomes
// 9 5 7 after the first pass and 9 7 5 after the second.
std::vector<TopEntry>& sortData(std::vector<TopEntry>& list, int kind) {
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i; j < list.size(); ++j) {
      const bool better = kind == 1 ? list[j].Point > list[i].Point : list[j].Point < list[i].Point;
      if (better) std::swap(list[i], list[j]);
    }
  }
  return list;
}

// Keeps the first entry of each name, so the list must already be sorted for a player's best one
// to survive.
std::vector<TopEntry>& removeDuplicate(std::vector<TopEntry>& list) {
  std::vector<TopEntry> kept;
  for (auto& e : list) {
    const bool seen =
        std::any_of(kept.begin(), kept.end(), [&](const TopEntry& k) { return k.UserName == e.UserName; });
    if (!seen) kept.push_back(std::move(e));
  }
  list = std::move(kept);
  return list;
}

void mergeEntry(std::vector<TopEntry>& list, int stage, double value, int stars, const std::string& userName) {
  // Without a star the player's value is not entered, but the list is still sorted, cleared of
  // repeats and cut.
  if (stars > 0) {
    TopEntry own;
    own.UserName = userName;
    own.Point = value;
    own.Star = stars;
    own.IsMe = 1;
    list.push_back(std::move(own));
  }
  // The order matters: sorting puts a player's best first, and cutting before the repeats are gone
  // could leave fewer than three names. On a points stage A 9, B 7, C 5 with a new B 8 becomes A
  // 9, B 8, B 7, C 5 and ends as A 9, B 8, C 5.
  sortData(list, checkScore(stage));
  removeDuplicate(list);
  if (list.size() > 3) list.resize(3);
}

// A is a new best with stars, B a new best without any, C no improvement.
Way chooseWay(bool better, int stars) {
  if (!better) return Way::C;
  return stars > 0 ? Way::A : Way::B;
}

// ---- the popup ----

bool Popup::gone() const {
  // An expired handle and a group taken off the display both count as gone.
  auto c = content.lock();
  auto g = group.lock();
  return !c || !g || c->isRemoved() || g->isRemoved();
}

void Popup::animationStar(int k) {
  auto c = content.lock();
  if (!c) return;
  pf::SheetOptions sheet;
  sheet.file = "Images/gui/animationStar.png";
  sheet.frameWidth = 80;
  sheet.frameHeight = 80;
  sheet.numFrames = 7;
  pf::SpriteSequence seq;
  seq.name = "star";
  seq.start = 1;
  seq.count = 7;
  // One run lasts 800 ms against a 700 ms tick, so a star is still finishing when the next begins.
  seq.time = 800;
  seq.loopCount = 1;
  auto s = pf::display::newSprite(c.get(), sheet, {seq});
  s->name = "animationStar";
  // The same spacing as the empty slots in make(), with k counted from 1, so star k covers slot k.
  s->x = gui.noStar.x + gui.starStep * static_cast<float>(k - 1);
  s->y = gui.noStar.y;
  s->xScale = s->yScale = 0.5f;
  s->play();
  popup::sfx::play(popup::sfx::table().star);
}

void Popup::timeViewStar() {
  timeStar -= kStarStep;
  if (timeStar == 0) {
    unlocked = true;
    if (stars > 0) {
      pf::timer::performWithDelay(owner, kPassDelayMs,
                                  [](const pf::TimerEvent&) { popup::sfx::play(popup::sfx::table().pass); });
    }
    pf::timer::cancel(starTimer);
  } else {
    for (int k = 1; k <= 5; ++k)
      if (timeStar == (stars - k + 1) * kStarStep) animationStar(k);
  }
  if (unlocked) {
    if (auto b = btnHome.lock()) b->isVisible = true;
    if (auto b = btnReplay.lock()) b->isVisible = true;
    if (recorded && !G.configs.isLogIn && stars > 0)
      if (auto b = btnShareFace.lock()) b->isVisible = true;
  }
}

int Popup::checkUpdate() const {
  const size_t i = static_cast<size_t>(stageNumber - 1);
  // Reads the copy taken at opening, so the result saved by this popup cannot be compared with
  // itself. A missing entry reads as 0, meaning no result yet.
  const double stored = i < record.LstState.size() ? record.LstState[i].Point : 0;
  return popupWin::checkUpdate(stageNumber, value, stored);
}

StageState Popup::newStageElement() const {
  StageState s;
  s.Point = value;
  s.Star = stars;
  s.StateId = stageNumber;
  s.UnLock = 1;
  return s;
}

void Popup::updateScore() {
  way = chooseWay(checkUpdate() == 1, stars);
  auto self = shared_from_this();
  switch (way) {
    case Way::A: {
      popup::sfx::play(popup::sfx::table().newRank);
      // The saved record, or, when it cannot be read, the one in memory: a fresh record here would
      // wipe the name, the opened stages and every other best.
      PlayerRecord rec = G.results;
      if (auto j = common::load("dataSave"))
        if (auto r = PlayerRecord::fromJson(*j); r && r->LstState.size() == kStageCount) rec = std::move(*r);
      if (rec.LstState.size() != kStageCount) rec = PlayerRecord::makeNew(deviceId);
      rec.LstState[static_cast<size_t>(stageNumber - 1)] = newStageElement();
      G.results = rec;
      common::save("dataSave", G.results.toJson());
      requests::send(requests::gameAddress("SentResult", requests::sentResultText(deviceId, stageNumber, value, stars)),
                     [self](const pf::network::Response& r) { self->onSendResult(r); });
      if (G.configs.isLogIn && facebookLogin()) facebookLogin()(*this);
      break;
    }
    case Way::B:
      requests::send(requests::gameAddress("SentResult", requests::sentResultText(deviceId, stageNumber, value, 0)),
                     [self](const pf::network::Response& r) { self->onSendFail(r); });
      break;
    case Way::C:
      sendTopServer();
      break;
  }
}

void Popup::sendTopServer() {
  auto self = shared_from_this();
  requests::send(requests::gameAddress("GetTopServer", requests::getTopServerText(deviceId, 1, stageNumber)),
                 [self](const pf::network::Response& r) { self->GetTopServer(r); });
}

// Neither the error flag nor the answer is looked at.
void Popup::onSendResult(const pf::network::Response&) { sendTopServer(); }

void Popup::saveNewStageIntoCurrentResults() {
  // A record without one entry per stage is left untouched rather than indexed.
  if (G.results.LstState.size() != kStageCount) return;
  G.results.LstState[static_cast<size_t>(stageNumber - 1)] = newStageElement();
  common::save("dataSave", G.results.toJson());
}

// Handles the answer to a new best without stars, which updateScore sent but did not save; on
// failure it is stored locally and the top lists are not requested.
void Popup::onSendFail(const pf::network::Response& event) {
  if (event.isError) {
    saveNewStageIntoCurrentResults();
    return;
  }
  // Undecodable, or decoded to nothing: nothing more. Any other value without the mark (an array or a
  // text among them) asks for the top lists.
  auto j = requests::decode(event);
  if (!j || j->is_null()) return;
  const pf::json::Json* mark = pf::json::field(*j, "isError");
  // The mark means failure unless it is absent, null or false, so true, 0 and a text all count as
  // one.
  if (mark && !mark->is_null() && !(mark->is_boolean() && !mark->get<bool>())) {
    saveNewStageIntoCurrentResults();
    return;
  }
  sendTopServer();
}

void Popup::merge() {
  std::optional<TopServer> stored;
  if (auto j = common::load("topServer")) stored = topServerFromJson(*j);
  // Starts from the last stored lists, or from empty ones when nothing usable was stored.
  G.topServer = stored ? std::move(*stored) : emptyTopServer();
  auto& lst = G.topServer[static_cast<size_t>(stageNumber - 1)].Lst;
  mergeEntry(lst, stageNumber, value, stars, G.results.UserName);
}

// Lists from the service replace the stored ones as they stand. An error, an undecodable answer or
// one of another shape falls through to merge(), which puts the player's result into the local
// lists; both paths save and then draw.
void Popup::GetTopServer(const pf::network::Response& event) {
  if (!event.isError) {
    if (auto j = requests::decode(event)) {
      if (auto lists = topServerFromJson(*j)) {
        common::save("topServer", topServerToJson(*lists));
        G.topServer = std::move(*lists);
        viewTopServer();
        return;
      }
    }
  }
  merge();
  common::save("topServer", topServerToJson(G.topServer));
  viewTopServer();
}

void Popup::viewTopServer() {
  // At most one strip is drawn for a popup, and none after its close.
  if (stripDrawn || gone()) return;
  const size_t i = static_cast<size_t>(stageNumber - 1);
  if (i >= G.topServer.size()) return;
  // Set only after the checks above, so a call that draws nothing does not block a later one.
  stripDrawn = true;
  auto c = content.lock();
  auto strip = topThree::draw(c.get(), G.topServer[i], topThree::winPopup());
  strip->name = "winTopThree";
}

void Popup::shareFacebook() {
  if (recorded && facebookLogin()) facebookLogin()(*this);
}

std::function<void(Popup&)>& facebookLogin() { return state().facebookLogin; }

std::shared_ptr<Popup> latest() { return state().newest.lock(); }

std::shared_ptr<pf::Group> make(int stageNumber, int value, int stars, std::vector<double> labels,
                                std::function<void()> onReplay) {
  auto p = std::make_shared<Popup>();
  p->stageNumber = stageNumber;
  p->recorded = stageNumber >= 1 && stageNumber <= kStageCount;
  if (!p->recorded)
    pf::log("popupWin: stage " + std::to_string(stageNumber) + " has no place in the record (stages 1 to " +
            std::to_string(kStageCount) + "); its result is shown but neither saved nor sent");
  p->value = value;
  p->stars = std::clamp(stars, 0, 5);
  p->labels = std::move(labels);
  p->onReplay = std::move(onReplay);
  p->record = G.results;
  p->deviceId = pf::system::deviceId();
  p->owner = pf::Runtime::current().newOwner("popup.popupWin");
  state().newest = p;

  // 1. Layout, groups, backdrop, background, title.
  p->gui = popupWinGui::make();
  const popupWinGui& gui = p->gui;
  auto g = std::make_shared<popup::PopupGroup>(p->owner);  // not inserted: the caller places it
  g->name = kGroupName;
  auto content = std::make_shared<pf::Group>();
  content->name = "popupWinContent";
  g->insert(content);
  p->group = g;
  p->content = content;
  popup::modalBackdrop(content.get());
  popup::image(content.get(), gui.bg)->name = "bg";
  popup::image(content.get(), gui.yourScore)->name = "yourScore";

  // 2. Silence.
  pf::audio::stop(0);

  // 3. The five empty slots.
  for (int k = 0; k < 5; ++k) {
    auto slot = popup::image(content.get(), gui.noStar);
    slot->name = "noStar";
    slot->x = gui.noStar.x + gui.starStep * static_cast<float>(k);
  }

  // 4. The units and the value.
  const bool time = checkScore(p->stageNumber) == 2;
  auto pts = popup::image(content.get(), gui.pts);
  pts->name = "pts";
  pts->isVisible = !time;
  auto ms = popup::image(content.get(), gui.ms);
  ms->name = "ms";
  ms->isVisible = time;
  auto row = textProcess::exchange(p->value);
  content->insert(row);
  row->name = "value";
  row->x = -160;
  row->y = 90;

  // 5. A lost game.
  if (p->stars == 0) popup::sfx::play(popup::sfx::table().fail);

  // 6. The next stage.
  if (p->recorded && p->stars > 0 && p->stageNumber < kStageCount) {
    const size_t next = static_cast<size_t>(p->stageNumber);  // index of stage stageNumber + 1
    if (next < p->record.LstState.size() && p->record.LstState[next].UnLock == 0 && G.unlockOneLevel)
      G.unlockOneLevel(p->stageNumber + 1);
  }

  // 7. The five labels.
  for (size_t k = 0; k < 5; ++k) {
    const std::string text = k < p->labels.size() ? labelText(p->labels[k]) : "";
    auto t = pf::display::newText(content.get(), text, gui.txtLevel.x + gui.starStep * static_cast<float>(k),
                                  gui.labelY, gui.txtLevel.font, gui.txtLevel.size);
    t->color = gui.txtLevel.color;
    t->name = "txtLevel";
  }

  // 8. The strip plate.
  popup::image(content.get(), gui.bgFriend)->name = "bgFriend";

  // 9. The buttons, hidden until the unlock.
  // The buttons keep the popup alive while it is shown; it keeps only weak handles on its objects.
  auto home = popup::imageButton(content.get(), gui.btnHome, p->owner, [self = p](const pf::TouchEvent&) {
    sfx::playEffect(sfx::table().click);
    if (!self->unlocked) return;
    // The content goes at once, and the popup group it leaves empty with it.
    if (auto g = self->group.lock()) g->removeSelf();
    pf::scene::gotoScene(scenes::kHome, pf::scene::Change::fade(kHomeFadeMs));
  });
  home->name = "btnHome";
  home->isVisible = false;
  auto replay = popup::imageButton(content.get(), gui.btnReplay, p->owner, [self = p](const pf::TouchEvent&) {
    sfx::playEffect(sfx::table().click);
    if (!self->unlocked) return;
    if (auto g = self->group.lock()) {
      std::weak_ptr<pf::Group> wg = g;
      popup::slideOut(self->owner, g, [wg] {
        if (auto gg = wg.lock()) gg->removeSelf();
      });
    }
    if (self->onReplay) self->onReplay();
  });
  replay->name = "btnReplay";
  replay->isVisible = false;
  auto share = popup::imageButton(content.get(), gui.btnShareFace, p->owner,
                           [self = p](const pf::TouchEvent&) { self->shareFacebook(); });
  share->name = "btnShareFace";
  share->isVisible = false;
  p->btnHome = home;
  p->btnReplay = replay;
  p->btnShareFace = share;

  // 10. The star animation.
  p->timeStar = (p->stars + 1) * kStarStep;
  p->starTimer = pf::timer::performWithDelay(
      p->owner, kStarTickMs, [p](const pf::TimerEvent&) { p->timeViewStar(); }, 0);

  // 11. Result recording.
  if (p->recorded) p->updateScore();

  // 12.
  return g;
}

void login(int stageNumber) {
  // The callback carries only the stage number, so a login may finish after the popup has closed.
  pf::social::login(pf::settings::fbAppId(), {"publish_stream"},
                    [stageNumber](const pf::social::SocialEvent& e) { listener(stageNumber, e); });
}

std::string achievementAddress(int stageNumber) {
  return "http://" + pf::settings::get("achievementHost") + ":2400/acm/acm" + std::to_string(stageNumber) + ".html";
}

pf::social::Params feedStory(int stageNumber) {
  static constexpr const char* kPictures[] = {"fbPictureStages1To6", "fbPictureStages7To12", "fbPictureStages13To18"};
  constexpr int kStagesPerPicture = 6;
  constexpr int kGroups = static_cast<int>(std::size(kPictures));
  static_assert(kGroups * kStagesPerPicture == kStageCount, "a feed picture for every six stages");
  const int group = std::clamp((stageNumber - 1) / kStagesPerPicture, 0, kGroups - 1);
  const Json actions = Json::array({Json{{"name", "Play Now"}, {"link", pf::settings::get("storeFront")}}});
  return {{"message", "Bồ chưa có nhưng chó thì phải nuôi #Tessivo #Miralune"},
          {"name", "Miralune!"},
          {"link", pf::settings::get("storePage")},
          {"caption", "Tessivo"},
          {"description", "Let's join and experience daily life of a Miralune, through 18 funny and exciting mini games."},
          {"picture", pf::settings::get(kPictures[group])},
          {"actions", pf::json::dump(actions)}};
}

void listener(int stageNumber, const pf::social::SocialEvent& e) {
  if (e.type != "session" || e.phase != "login") return;
  G.configs.isLogIn = true;
  common::save("config", G.configs.toJson());
  pf::social::request("me/achievements", "POST", {{"achievement", achievementAddress(stageNumber)}});
  const bool aStage = stageNumber >= 1 && stageNumber <= kStageCount;
  const SocialRule rule = aStage ? stageDescriptor(stageNumber).social : SocialRule::None;
  if (rule == SocialRule::FeedStory)
    pf::social::request("me/feed", "POST", feedStory(stageNumber));
  else if (rule == SocialRule::InviteDialog)
    pf::social::showDialog("apprequests", {{"message", "Enjoy Miralune now!!!"}, {"to", ""}});
}

}  // namespace game::popupWin
