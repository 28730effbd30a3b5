#include "game/Stage1/Stage1Home.hpp"

#include "game/Stage1/sfx.hpp"
#include "platform/random.hpp"

namespace game::Stage1 {

Stage1Home::Stage1Home() : Stage(1), gui_(Stage1HomeGui::make()) {
  // Several hammers may be pressed at once; the switch stays on for the rest of the run.
  pf::Runtime::current().setMultitouch(true);
}

void Stage1Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  layout::image(view, FrameGui::bg(1), "bg");
  const std::pair<const layout::Image*, const char*> hammers[] = {
      {&gui_.redHammer, "red"}, {&gui_.yellowHammer, "yellow"}, {&gui_.greenHammer, "green"}};
  for (auto [entry, id] : hammers) {
    auto hammer = layout::image(view, *entry, std::string(id) + "Hammer");
    addControl(hammer, entry->w, entry->h, [this, id = id](const pf::TouchEvent& e) { onTouch(id, e); });
  }
  auto style = frame.timer;
  style.color = gui_.score.color;
  clock_ = makeClock(view, style, sfx::table().timeOut);
  points_ = makePoints(view);
  watchLayer_ = pf::display::newGroup(&view);
  crackLayer_ = pf::display::newGroup(&view);
  points_.layer->toFront();
  goImage_ = layout::image(view, frame.goImage, "goImage");
  goImage_->isVisible = false;
  makePauseButton(view, frame.pauseButton);
  makeReplayButton(view, frame.replayButton);
}

void Stage1Home::init() {
  playScene::stopAllSound();
  startTheme(sfx::table().themeMusic);
  points_.pts->isVisible = false;
  goImage_->isVisible = false;
  clock_.reset();
  detachControls();
  playScene::resetState<Stage1State>(*this);
  count = rules::kStartCount;
  cancelTimer(gameTick);
  gameTick = every(10, [this](const pf::TimerEvent&) { manageTotalTime(); });
}

void Stage1Home::manageTotalTime() {
  count -= rules::kStep;
  if (count > rules::kGoFrom) return;
  if (count > rules::kPlayFrom) {
    if (!goShown) {
      goShown = true;
      goImage_->isVisible = true;
      playScene::playEffect(sfx::table().actionSound);
    }
    return;
  }
  if (count < 0) {
    // The end: the clock ran out.
    playScene::playEffect(sfx::table().timeStop);
    cancelTimer(gameTick);
    detachControls();
    removeWatch();
    cancelTimer(_tempTimer);
    clock_.showOut();
    finishedGame();
    return;
  }
  clock_.box->isVisible = true;
  goImage_->isVisible = false;
  clock_.show(count);
  if (!firstPlaced) {
    firstPlaced = true;
    windowMark = count;
    random1Position();
    penalty = 1;
    attachControls();
  }
  if (windowMark - count >= rules::kAnswerWindow) detachControls();
  if (windowMark != 0 && windowMark - count >= rules::kRingOut) {
    // The alarm clock timed out.
    windowMark = count;
    removeWatch();
    points = rules::lose(points, penalty);
    points_.show(points);
    startWait(true);
  }
}

void Stage1Home::startWait(bool answerAgain) {
  cancelTimer(_tempTimer);
  _tempTimer = countdown(rules::kWaitFrom, rules::kWaitStep, rules::kWaitEveryMs, [this, answerAgain] {
    _tempTimer = {};
    random1Position();
    if (answerAgain) attachControls();
    windowMark = count;
    penalty = 1;
  });
}

void Stage1Home::onTouch(const std::string& hammerId, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began) return;
  playScene::playEffect(sfx::table().clickSound);
  if (watch && watchId == hammerId) {
    windowMark = count;
    ++points;
    points_.show(points);
    destroyWatch();
    removeWatch();
    startWait(false);
    return;
  }
  if (penalty == 1) {
    points = rules::lose(points, penalty);
    penalty = 0;
  }
  points_.show(points);
}

void Stage1Home::random1Position() {
  float x = 0, y = 0;
  do {
    x = rules::cellX(pf::random::integer(1, 3));
    y = rules::cellY(pf::random::integer(1, 3));
  } while (previousCell && previousCell->first == x && previousCell->second == y);
  previousCell = std::make_pair(x, y);
  generateWatch(x, y);
}

void Stage1Home::generateWatch(float x, float y) {
  removeWatch();
  layout::SpriteOptions o;
  o.sequence = "watch";
  o.count = 2;
  o.time = 250;
  o.xScale = o.yScale = 0.6f;
  watch = layout::sprite(*watchLayer_, gui_.dancer, x, y, o, "watch");
  watchId = rules::hammerAt(x);
}

void Stage1Home::destroyWatch() {
  if (!watch) return;
  auto entry = gui_.crack;
  entry.x = watch->x;
  entry.y = watch->y;
  std::weak_ptr<pf::Image> crack = layout::image(*crackLayer_, entry, "crack");
  // Goes by itself: neither held by a pause nor cancelled by a replay; exit cancels it.
  pf::timer::performWithDelay(cosmeticOwner(), 200, [crack](const pf::TimerEvent&) {
    if (auto c = crack.lock()) c->removeSelf();
  });
}

void Stage1Home::removeWatch() {
  if (watch) watch->removeSelf();
  watch = nullptr;
  watchId.clear();
}

void Stage1Home::finishedGame() {
  finishWin(points);
}

void Stage1Home::clearGame() {
  clock_.box->isVisible = false;
  points_.hide();
  removeWatch();
  clock_.text->isVisible = false;
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage1Home>(); }

}  // namespace game::Stage1
