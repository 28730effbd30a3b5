#include "game/Stage1/Stage1Home.hpp"

#include "game/Stage1/sfx.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"

namespace game::Stage1 {

namespace {
std::shared_ptr<pf::Image> picture(pf::Group& parent, const Stage1HomeGui::Picture& p) {
  auto img = pf::display::newImage(&parent, p.fn, p.w, p.h);
  img->x = p.x;
  img->y = p.y;
  return img;
}
}  // namespace

Stage1Home::Stage1Home() : GameTickScene(1), gui_(Stage1HomeGui::make()) {
  // Several hammers may be pressed at once; the switch stays on for the rest of the run.
  pf::Runtime::current().setMultitouch(true);
}

void Stage1Home::buildView(pf::Group& view) {
  clearControls();
  watch = nullptr;
  picture(view, gui_.bg)->name = "bg";
  redHammer_ = picture(view, gui_.redHammer);
  redHammer_->name = "redHammer";
  yellowHammer_ = picture(view, gui_.yellowHammer);
  yellowHammer_->name = "yellowHammer";
  greenHammer_ = picture(view, gui_.greenHammer);
  greenHammer_->name = "greenHammer";

  clock_ = {};
  clock_.box = picture(view, gui_.bgroundTime);
  clock_.box->isVisible = false;
  clock_.text = pf::display::newText(&view, gui_.timer.text, gui_.timer.x, gui_.timer.y, gui_.timer.font,
                                     gui_.timer.size);
  clock_.text->name = "timer";
  clock_.normal = gui_.timer.color;
  clock_.text->color = clock_.normal;
  clock_.text->isVisible = false;
  clock_.warnBelow = 5000;
  clock_.warnSound = sfx::table().timeOut;

  points_ = {};
  points_.pts = picture(view, gui_.pts);
  points_.pts->isVisible = false;

  watchLayer_ = pf::display::newGroup(&view);
  crackLayer_ = pf::display::newGroup(&view);
  points_.layer = pf::display::newGroup(&view);

  goImage_ = picture(view, gui_.goImage);
  goImage_->name = "goImage";
  goImage_->isVisible = false;

  const auto& p = gui_.pauseButton;
  makePauseButton(view, {p.fn, p.w, p.h, p.overW, p.overH, std::nullopt, std::nullopt, p.x, p.y});
  const auto& r = gui_.replayButton;
  makeReplayButton(view, {r.fn, r.w, r.h, r.overW, r.overH, std::nullopt, std::nullopt, r.x, r.y});

  addControl(redHammer_, 90, 90, [this](const pf::TouchEvent& e) { onTouch("red", e); });
  addControl(yellowHammer_, 90, 90, [this](const pf::TouchEvent& e) { onTouch("yellow", e); });
  addControl(greenHammer_, 90, 90, [this](const pf::TouchEvent& e) { onTouch("green", e); });
}

void Stage1Home::init() {
  playScene::stopAllSound();
  startTheme(sfx::table().themeMusic);
  points_.pts->isVisible = false;
  goImage_->isVisible = false;
  clock_.reset();
  goShown = false;
  detachControls();
  bounds = kBounds;
  windowMark = 0;
  penalty = 0;
  firstPlaced = false;
  points = 0;
  count = kStartCount;
  cancelTimer(gameTick);
  gameTick = every(10, [this](const pf::TimerEvent&) { manageTotalTime(); });
}

void Stage1Home::manageTotalTime() {
  count -= kStep;
  if (count > 21000) return;
  if (count > 20000) {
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
  if (windowMark - count >= 900) detachControls();
  if (windowMark != 0 && windowMark - count >= 1000) {
    // The alarm clock timed out.
    windowMark = count;
    removeWatch();
    if (points > 0) points -= penalty;
    points_.show(points);
    startWait(true);
  }
}

void Stage1Home::startWait(bool answerAgain) {
  cancelTimer(_tempTimer);
  auto left = std::make_shared<int>(50);
  _tempTimer = every(10, [this, left, answerAgain](const pf::TimerEvent&) {
    *left -= 10;
    if (*left >= 0) return;
    cancelTimer(_tempTimer);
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
    penalty = 0;
    if (points > 0) --points;
  }
  points_.show(points);
}

void Stage1Home::random1Position() {
  float x = 0, y = 0;
  do {
    int c = pf::random::integer(1, 3);
    int r = pf::random::integer(1, 3);
    x = 50.0f + 110.0f * static_cast<float>(c - 1);
    y = 40.0f + 80.0f * static_cast<float>(r);
  } while (previousCell && previousCell->first == x && previousCell->second == y);
  previousCell = std::make_pair(x, y);
  generateWatch(x, y);
}

void Stage1Home::generateWatch(float x, float y) {
  removeWatch();
  pf::SheetOptions sheet;
  sheet.file = gui_.dancer.fn;
  sheet.frameWidth = gui_.dancer.frameW;
  sheet.frameHeight = gui_.dancer.frameH;
  sheet.numFrames = gui_.dancer.f;
  pf::SpriteSequence seq;
  seq.name = "watch";
  seq.start = 1;
  seq.count = 2;
  seq.time = 250;
  seq.loopCount = 0;
  watch = pf::display::newSprite(watchLayer_.get(), sheet, {seq});
  watch->name = "watch";
  watch->setSequence("watch");
  watch->play();
  watch->xScale = watch->yScale = 0.6f;
  watch->x = x;
  watch->y = y;
  watchId = x == 50 ? "red" : x == 160 ? "yellow" : "green";
}

void Stage1Home::destroyWatch() {
  if (!watch) return;
  auto crack = pf::display::newImage(crackLayer_.get(), "Images/Stage1/crack.png", 180, 180);
  crack->name = "crack";
  crack->x = watch->x;
  crack->y = watch->y;
  std::weak_ptr<pf::Image> wc = crack;
  // Cosmetic: not held by a pause, not cancelled by a replay; exit cancels it with the scene's owner.
  pf::timer::performWithDelay(owner(), 200, [wc](const pf::TimerEvent&) {
    if (auto c = wc.lock()) c->removeSelf();
  });
}

void Stage1Home::removeWatch() {
  if (watch) watch->removeSelf();
  watch = nullptr;
  watchId.clear();
}

void Stage1Home::finishedGame() {
  finishWin(points, playScene::starsForPoints(points, bounds), bounds);
}

void Stage1Home::clearGame() {
  clock_.box->isVisible = false;
  points_.hide();
  removeWatch();
  clock_.text->isVisible = false;
}

}  // namespace game::Stage1
