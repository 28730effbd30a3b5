#include "game/Stage11/Stage11Home.hpp"

#include <cmath>

#include "game/Stage11/sfx.hpp"
#include "game/global1.hpp"
#include "game/ui.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"

namespace game::Stage11 {

namespace {
int bandSlot(rules::Band b) {
  switch (b) {
    case rules::Band::Right30: return 0;
    case rules::Band::FellRight: return 1;
    case rules::Band::Left30: return 2;
    case rules::Band::FellLeft: return 3;
    case rules::Band::Upright: break;
  }
  return -1;
}
}  // namespace

Stage11Home::Stage11Home() : Stage(11), gui_(Stage11HomeGui::make()) {}

int64_t Stage11Home::nowMs() const {
  return static_cast<int64_t>(std::floor(clock ? clock() : pf::getTimer()));
}

void Stage11Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  layout::image(view, FrameGui::bg(11), "bg");
  layout::SpriteOptions wo;
  wo.sequence = "way";
  wo.time = 750;
  wo.xScale = wo.yScale = gui_.wayScale;
  wo.play = false;  // standing still until the play starts
  way = layout::sprite(view, gui_.spWay, gui_.wayX, gui_.wayY, wo, "spWay");

  buttonLayer_ = pf::display::newGroup(&view);
  points_ = makePoints(view, buttonLayer_);
  buttonLayer_->toFront();  // over `pts`; the digit row is drawn in it later
  left_ = layout::image(*buttonLayer_, gui_.leftButton, "leftButton");
  right_ = layout::image(*buttonLayer_, gui_.rightButton, "rightButton");

  walkerLayer_ = pf::display::newGroup(&view);
  pauseButton = makePauseButton(view, frame.pauseButton);
  replayButton = makeReplayButton(view, frame.replayButton);
  goImage_ = layout::image(view, frame.goImage, "goImage");
  goImage_->isVisible = false;

  const float bw = gui_.buttonPosition.w, bh = gui_.buttonPosition.h;
  addControl(left_, bw, bh, [this](const pf::TouchEvent& e) { onTouchButton(1, e); });
  addControl(right_, bw, bh, [this](const pf::TouchEvent& e) { onTouchButton(2, e); });
}

void Stage11Home::setButtonsActive(bool on) {
  for (auto& b : {pauseButton, replayButton})
    if (b) b->isActive = on;
}

void Stage11Home::init() {
  playScene::stopAllSound();
  walkChannel = 0;
  points_.hide();
  drift = {};
  playFlag = false;
  fallen = false;
  frameHeldByPause = false;
  finalTime = 0;
  result = -1;
  points = 0;
  playScene::playEffect(sfx::table().actionSound);
  startTheme(sfx::table().themeMusic);
  goImage_->isVisible = true;
  setButtonsActive(true);
  startLeadIn([this] {
    goImage_->isVisible = false;
    // Play start.
    generatePeople();
    lean = 0;
    bandTurn = {};
    attachControls();
    addFrameHandler(kFrameHandler, [this](const pf::FrameEvent&) { onEnterFrame(); });
    playFlag = true;
    playStart = nowMs();
    pausedTotal = 0;
    walkChannel = playScene::playEffect(sfx::table().walk, {-1});
    way->setSequence("way");
    way->play();
    timerTotal = every(10, [this](const pf::TimerEvent&) { manageTotalTimer(); });
  });
}

std::shared_ptr<pf::Sprite> Stage11Home::makeWalker(const layout::Sheet& sheet, const std::string& seq,
                                                    const std::string& name) {
  layout::SpriteOptions o;
  o.sequence = seq;
  o.time = 1000;
  o.xScale = o.yScale = gui_.walkerScale;
  return layout::sprite(*walkerLayer_, sheet, gui_.walkerX, gui_.walkerY, o, name);
}

void Stage11Home::generatePeople() {
  removePeople();
  walkers[0] = makeWalker(gui_.miralune, "people", "miralune");
  walkers[1] = makeWalker(gui_.miralune30, "people2", "miralune30");
  walkers[2] = makeWalker(gui_.miralune60, "people3", "miralune60");
  walkers[3] = makeWalker(gui_.miralune150, "people5", "miralune150");
  walkers[4] = makeWalker(gui_.miralune120, "people4", "miralune120");
  for (size_t i = 1; i < walkers.size(); ++i) walkers[i]->isVisible = false;
}

std::shared_ptr<pf::Sprite> Stage11Home::walkerFor(rules::Band b) const {
  switch (b) {
    case rules::Band::Upright: return walkers[0];
    case rules::Band::Right30: return walkers[1];
    case rules::Band::FellRight: return walkers[2];
    case rules::Band::Left30: return walkers[3];
    case rules::Band::FellLeft: return walkers[4];
  }
  return nullptr;
}

void Stage11Home::turnBand(rules::Band b, int units) {
  int slot = bandSlot(b);
  if (slot < 0) return;
  bandTurn[static_cast<size_t>(slot)] += units;
  if (auto w = walkerFor(b)) w->rotation = rules::degrees(bandTurn[static_cast<size_t>(slot)]);
}

void Stage11Home::manageTotalTimer() {
  auto step = drift.tick(lean);
  if (!step.stepped) return;
  if (walkers[0]) walkers[0]->rotation = rules::degrees(lean);
  turnBand(step.turnedBand, step.delta);
}

void Stage11Home::onTouchButton(int id, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began) return;
  const int units = id == 1 ? -rules::kPressUnits : rules::kPressUnits;
  lean += units;
  if (walkers[0]) walkers[0]->rotation = rules::degrees(lean);
  // Whichever band picture shows at this moment turns with the press.
  for (rules::Band b : {rules::Band::Right30, rules::Band::FellRight, rules::Band::Left30, rules::Band::FellLeft}) {
    auto w = walkerFor(b);
    if (w && w->isVisible) turnBand(b, units);
  }
}

void Stage11Home::onEnterFrame() {
  const int64_t t = playTime();
  points = static_cast<int>(rules::shownPoints(t));
  points_.show(points);
  const rules::Band shown = rules::bandOf(lean);
  for (rules::Band b : {rules::Band::Upright, rules::Band::Right30, rules::Band::FellRight, rules::Band::Left30, rules::Band::FellLeft})
    if (auto w = walkerFor(b)) w->isVisible = b == shown;
  if (rules::isFall(lean)) {
    finalTime = rules::finalHundredths(t);
    fall();
  }
}

void Stage11Home::fall() {
  fallen = true;
  cancelTimer(timerTotal);
  setButtonsActive(false);
  removeFrameHandler(kFrameHandler);
  detachControls();
  auto fallenPicture = walkerFor(lean > 0 ? rules::Band::FellRight : rules::Band::FellLeft);
  if (fallenPicture) {
    pf::TweenParams p;
    p.time = 100;
    p.rotation = lean > 0 ? 30.0f : -30.0f;
    move(fallenPicture, p);
  }
  fallCount = 500;
  timerFall = every(100, [this](const pf::TimerEvent&) {
    fallCount -= 100;
    if (fallCount >= 0) return;
    cancelTimer(timerFall);
    onFinishedGame();
  });
}

void Stage11Home::removePeople() {
  for (auto& w : walkers) {
    if (w) w->removeSelf();
    w = nullptr;
  }
}

void Stage11Home::onFinishedGame() {
  removePeople();
  finishedGame();
}

void Stage11Home::finishedGame() {
  playScene::stopAllSound();
  result = static_cast<int>(finalTime / 10);
  finishWin(result);
}

void Stage11Home::pauseFunction() {
  if (walkChannel > 0 && G.configs.sound) pf::audio::pause(walkChannel);
  pauseStart = nowMs();
  // Only a handler the pause takes off comes back at the resume, so a fall never runs twice.
  frameHeldByPause = hasFrameHandler(kFrameHandler);
  if (frameHeldByPause) playFlag = false;
  GameTickScene::pauseFunction();
}

void Stage11Home::resumeFunction() {
  if (walkChannel > 0 && G.configs.sound) pf::audio::resume(walkChannel);
  // Each pause gives back 10 ms of play time.
  pausedTotal += nowMs() - pauseStart - 10;
  if (frameHeldByPause) playFlag = true;
  frameHeldByPause = false;
  GameTickScene::resumeFunction();
}

void Stage11Home::clearGame() {
  playFlag = false;
  if (way) way->pause();
  removePeople();
  points_.hide();
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage11Home>(); }

}  // namespace game::Stage11
