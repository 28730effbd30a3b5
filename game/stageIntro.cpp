#include "game/stageIntro.hpp"

#include <algorithm>
#include <fstream>
#include <unistd.h>

#include "game/global1.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/sfx.hpp"
#include "game/textProcess.hpp"
#include "game/topThree.hpp"
#include "game/ui.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "game/layout.hpp"
#include "game/sceneNames.hpp"
#include "game/stages.hpp"

namespace game {

namespace introDemo {
Action play(int finger) { return {Action::PlayFinger, finger, {}}; }
Action hide(int finger) { return {Action::HideFinger, finger, {}}; }
Action show(std::string picture) { return {Action::ShowPicture, 0, std::move(picture)}; }
Action conceal(std::string picture) { return {Action::HidePicture, 0, std::move(picture)}; }
}  // namespace introDemo

namespace {

constexpr double kFadeMs = 200;
constexpr float kFingerFrameW = 141, kFingerFrameH = 142;
constexpr float kBestStarStep = 35;

std::shared_ptr<pf::Image> placeImage(pf::Group* parent, const layout::Image& e, const std::string& name) {
  return layout::image(parent ? *parent : pf::display::stage(), e, name);
}

// Resident memory of the process in KB, 0 where it cannot be read.
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  // The second number of statm counts memory pages, not bytes: with pages of 4096 bytes, 300
  // resident pages give 300 * 4 = 1200 KB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Stages count from 1 and the list from 0. A stage with no entry gets a default record, so the
// card can be built without a stored result.
StageState stageState(int stage) {
  if (stage >= 1 && static_cast<size_t>(stage) <= G.results.LstState.size()) return G.results.LstState[stage - 1];
  return StageState{};
}

TopList topList(int stage) {
  if (stage >= 1 && static_cast<size_t>(stage) <= G.topServer.size()) return G.topServer[stage - 1];
  return TopList{};
}

}  // namespace

StageIntro::StageIntro(int stage) : stage_(stage), demo_(stageDescriptor(stage).demo) {}

std::string StageIntro::playSceneName() const {
  return scenes::stageHome(stage_);
}

const StageIntroGui& StageIntro::gui() {
  if (!gui_) gui_ = std::make_unique<StageIntroGui>(StageIntroGui::make(stage_));
  return *gui_;
}

std::shared_ptr<pf::DisplayObject> StageIntro::picture(const std::string& role) const {
  auto it = pictures_.find(role);
  return it == pictures_.end() ? nullptr : it->second;
}

std::vector<pf::TimerHandle> StageIntro::pendingSteps() const {
  std::vector<pf::TimerHandle> live;
  for (auto h : steps_)
    if (pf::timer::isLive(h)) live.push_back(h);
  return live;
}

void StageIntro::click() { sfx::playEffect(sfx::table().click); }

void StageIntro::create(pf::SceneEvent&) {
  const StageIntroGui& L = gui();
  pf::Group* v = view.get();
  pictures_.clear();
  fingers_.clear();
  steps_.clear();

  // 1. The help overlay: an invisible catcher over the whole screen and the two help pictures.
  overlay_ = pf::display::newGroup(v);
  overlay_->name = "helpOverlay";
  auto catcher = pf::display::newRect(overlay_.get(), G.X, G.Y, G.W, G.H);
  catcher->name = "helpCatcher";
  catcher->setFillColor(0, 0, 0, 0);
  std::weak_ptr<pf::Group> weakOverlay = overlay_;
  catcher->onTap = [weakOverlay](const pf::TapEvent&) {
    if (auto o = weakOverlay.lock()) o->alpha = 0;
    return true;
  };
  catcher->onTouch = [](const pf::TouchEvent&) { return true; };
  introText_ = placeImage(overlay_.get(), L.introText, "introText");
  introTextVn_ = placeImage(overlay_.get(), L.introTextVn, "introTextVn");

  // 2. The modal backdrop keeps every tap and touch off the overlay while it lies beneath.
  auto backdrop = popup::modalBackdrop(v);
  backdrop->x = G.X;
  backdrop->y = G.Y;

  // 3. Background and frame.
  placeImage(v, L.bg, "bg");
  auto frame = placeImage(v, L.bgStage, "bgStage");

  // 4. The stage picture (or pictures), each opening the help on a tap.
  auto opensHelp = [this](const pf::TapEvent&) {
    viewHelp();
    return true;
  };
  if (L.pictures == CardPictures::Pair) {
    auto a = placeImage(v, L.intro1, "intro1");
    auto b = placeImage(v, L.intro2, "intro2");
    b->alpha = 0;
    a->onTap = opensHelp;
    b->onTap = opensHelp;
    pictures_["intro1"] = a;
    pictures_["intro2"] = b;
  } else if (L.pictures == CardPictures::Dog) {
    frame->onTap = opensHelp;
    auto lie = placeImage(v, L.dogLie, "dogLie");
    auto sit = placeImage(v, L.dogSit, "dogSit");
    auto stand = placeImage(v, L.dogStand, "dogStand");
    for (auto* d : {sit.get(), stand.get()}) {
      d->x = lie->x;
      d->y = lie->y;
      d->alpha = 0;
    }
    pictures_["dogLie"] = lie;
    pictures_["dogSit"] = sit;
    pictures_["dogStand"] = stand;
    pictures_["btn"] = placeImage(v, L.btn, "btn");
  } else {
    auto intro = placeImage(v, L.intro, "intro");
    intro->onTap = opensHelp;
    pictures_["intro"] = intro;
  }

  // 5. The fingers, all made now; the demonstration starts with the card.
  for (const introDemo::Finger& f : demo_.fingers) {
    pf::SheetOptions sheet;
    sheet.file = L.finger.fn;
    sheet.frameWidth = kFingerFrameW;
    sheet.frameHeight = kFingerFrameH;
    sheet.numFrames = 2;
    pf::SpriteSequence seq;
    seq.name = "finger";
    seq.start = 1;
    seq.count = 2;
    seq.time = f.timeMs;
    seq.loopCount = f.loops;
    auto s = pf::display::newSprite(v, sheet, {seq});
    s->name = "finger";
    s->setSequence("finger");
    s->x = L.finger.x + f.dx;
    s->y = L.finger.y + f.dy;
    s->xScale = s->yScale = f.scale;
    s->alpha = 0;
    fingers_.push_back(s);
  }
  for (int i : demo_.shownAtBuild)
    if (i >= 0 && static_cast<size_t>(i) < fingers_.size()) fingers_[i]->alpha = 1;
  startDemo(false);

  // 6. Best stars: five empty slots, the first Star of them filled.
  const StageState st = stageState(stage_);
  const int stars = std::clamp(st.Star, 0, 5);
  for (int k = 0; k < 5; ++k) {
    auto slot = placeImage(v, L.noStar, "bestNoStar");
    slot->x = L.noStar.x + kBestStarStep * static_cast<float>(k);
  }
  for (int k = 0; k < stars; ++k) {
    auto s = placeImage(v, L.star, "bestStar");
    s->x = L.noStar.x + kBestStarStep * static_cast<float>(k);
    s->y = L.noStar.y;
  }

  // 7. Best value, centred at x = 156.5 on the 320-unit width; no unit beside it.
  auto best = textProcess::exchange(st.Point);
  v->insert(best);
  best->name = "bestPoint";
  best->x = -155 + best->sizeWidth() / 2;
  best->y = G.Y + 15;

  // 8, 9. Friends panel and the stage's top three.
  placeImage(v, L.bgFriend, "bgFriend");
  viewTopServer();

  // 10. Buttons.
  auto help = popup::imageButton(v, L.btnHelp, owner(), [this](const pf::TouchEvent&) { viewHelp(); });
  help->name = "btnHelp";
  // The help button answers touches; its tap stops here so it never also reaches the picture beneath.
  help->onTap = [](const pf::TapEvent&) { return true; };
  auto home = popup::imageButton(v, L.btnHome, owner(), [this](const pf::TouchEvent&) {
    click();
    pf::scene::gotoScene(scenes::kHome, pf::scene::Change::fade(kFadeMs));
  });
  home->name = "btnHome";
  auto play = popup::imageButton(v, L.btnPlay, owner(), [this](const pf::TouchEvent&) {
    click();
    pf::scene::gotoScene(playSceneName(), pf::scene::Change::fade(kFadeMs));
  });
  play->name = "btnPlay";
}

void StageIntro::enter(pf::SceneEvent& e) {
  pf::audio::stop(0);
  pf::log(e.name + ": memory in use " + std::to_string(residentKb()) + " KB");
}

void StageIntro::exit(pf::SceneEvent&) {
  cancelSteps();
  // A button spring still running would call back into a card that is gone.
  pf::transition::cancelAll(owner());
}

void StageIntro::viewTopServer() {
  if (!view) return;
  auto strip = topThree::draw(view.get(), topList(stage_), topThree::stageCard());
  strip->name = "topThree";
}

// The reset comes before the start, since the start plays its fingers at once and a later reset
// could hide them again. Bringing the overlay to the front lifts it above the backdrop, which
// otherwise keeps taps from its catcher. A language other than "vn" gets `introText`.
void StageIntro::viewHelp() {
  if (!view || !overlay_) return;
  click();
  overlay_->alpha = 1;
  const bool vn = G.configs.language == "vn";
  introText_->alpha = vn ? 0 : 1;
  introTextVn_->alpha = vn ? 1 : 0;
  for (const auto& a : demo_.reset) apply(a);
  startDemo(true);
  overlay_->toFront();
}

void StageIntro::startDemo(bool fromHelp) {
  if (!fromHelp || demo_.replayOnHelp)
    for (int i : demo_.playAtStart) apply(introDemo::play(i));
  // At least one step is timed from the start, and never more than exist. With four steps and
  // `stepsAtStart` 2, steps 0 and 1 get timers here with their full times; with no steps nothing
  // is timed.
  const size_t first = std::min(demo_.steps.size(), static_cast<size_t>(std::max(demo_.stepsAtStart, 1)));
  for (size_t k = 0; k < first; ++k) scheduleStep(k, demo_.steps[k].atMs);
}

void StageIntro::scheduleStep(size_t index, double delayMs) {
  // Handles of timers that have run are dropped here, so reopening the help many times does not
  // make the list grow without end.
  std::erase_if(steps_, [](pf::TimerHandle h) { return !pf::timer::isLive(h); });
  steps_.push_back(pf::timer::performWithDelay(owner(), delayMs, [this, index](const pf::TimerEvent&) { runStep(index); }));
}

void StageIntro::runStep(size_t index) {
  if (!view || index >= demo_.steps.size()) return;
  for (const auto& a : demo_.steps[index].actions) apply(a);
  const size_t next = index + 1;
  // Steps below `stepsAtStart` already have timers and must not be started twice. With times 500,
  // 1000 and 1800 and `stepsAtStart` 2, step 0 starts nothing, and step 1 starts step 2 after 1800
  // - 1000 = 800 ms.
  if (next < demo_.steps.size() && next >= static_cast<size_t>(std::max(demo_.stepsAtStart, 1)))
    scheduleStep(next, demo_.steps[next].atMs - demo_.steps[index].atMs);
}

// A finger index out of range or a role this card has no picture for does nothing. Playing a
// finger also makes it visible, so no separate action is needed to show it.
void StageIntro::apply(const introDemo::Action& a) {
  using K = introDemo::Action::Kind;
  if (a.kind == K::PlayFinger || a.kind == K::HideFinger) {
    if (a.finger < 0 || static_cast<size_t>(a.finger) >= fingers_.size()) return;
    auto& f = fingers_[a.finger];
    if (a.kind == K::HideFinger) {
      f->alpha = 0;
    } else {
      f->alpha = 1;
      f->play();
    }
    return;
  }
  if (auto p = picture(a.picture)) p->alpha = a.kind == K::ShowPicture ? 1 : 0;
}

void StageIntro::cancelSteps() {
  for (auto h : steps_) pf::timer::cancel(h);
  steps_.clear();
}

}  // namespace game
