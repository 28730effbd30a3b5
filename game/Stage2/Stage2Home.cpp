#include "game/Stage2/Stage2Home.hpp"

#include "game/Stage2/rules.hpp"
#include "game/Stage2/sfx.hpp"

namespace game::Stage2 {

namespace r = rules;

Stage2Home::Stage2Home() : Stage(2), gui_(Stage2HomeGui::make()) {}

void Stage2Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  layout::image(view, FrameGui::bg(2), "bg");
  layout::image(view, gui_.line, "line");
  auto style = gui_.timer;
  style.color = gui_.score.color;
  clock_ = makeClock(view, style, sfx::table().timeOut);
  points_ = makePoints(view);
  auto left = layout::image(view, gui_.leftButton, "leftButton");
  auto right = layout::image(view, gui_.rightButton, "rightButton");
  addControl(left, gui_.leftButton.w, gui_.leftButton.h, [this](const pf::TouchEvent& e) { onArrow(-1, e); });
  addControl(right, gui_.rightButton.w, gui_.rightButton.h, [this](const pf::TouchEvent& e) { onArrow(+1, e); });
  layout::SpriteOptions so;
  so.sequence = "tl";
  so.count = 2;
  so.time = 250;
  so.xScale = so.yScale = 0.5f;
  toilet = layout::sprite(view, gui_.tl, 2 * gui_.tlX, gui_.tlY, so, "toilet");
  paperLayer_ = pf::display::newGroup(&view);
  goImage_ = layout::image(view, frame.goImage, "goImage");
  goImage_->isVisible = false;
  makePauseButton(view, frame.pauseButton);
  makeReplayButton(view, gui_.replayButton);
  clock_.text->toFront();  // the clock text on top of everything
}

void Stage2Home::init() {
  playScene::stopAllSound();
  startTheme(sfx::table().themeMusic);
  clock_.hide();
  points_.hide();
  goImage_->isVisible = true;
  playScene::playEffect(sfx::table().actionSound);
  playScene::resetState<Stage2State>(*this);
  clock_.reset();
  toilet->x = 2 * gui_.tlX;
  toilet->y = gui_.tlY;
  toilet->rotation = 0;
  startLeadIn([this] { startPlay(); });
}

void Stage2Home::startPlay() {
  clock_.box->isVisible = true;
  clock_.text->isVisible = true;
  goImage_->isVisible = false;
  spawnPaper();
  totalTimer = every(10, [this](const pf::TimerEvent&) { manageTotalTime(); });
  playFrame = pf::Runtime::current().frameIndex();
  addFrameHandler("checkCollision", [this](const pf::FrameEvent& e) { checkCollision(e); });
  attachControls();
  playing = true;
}

void Stage2Home::manageTotalTime() {
  count -= r::kStep;
  rateHundredths = r::rateHundredths(count);
  if (count <= 0) {
    // The end by time.
    playScene::stopAllSound();
    playScene::playEffect(sfx::table().timeStop);
    clock_.showOut();
    stopPlay();
    finishWin(points);
    return;
  }
  clock_.show(count);
}

void Stage2Home::stopPlay() {
  cancelTimer(totalTimer);
  removeFrameHandler("checkCollision");
  detachControls();
  playing = false;
  removePapers();
}

void Stage2Home::spawnPaper() {
  const int column = r::drawColumn(previousColumn);
  previousColumn = column;
  auto paper = layout::image(*paperLayer_, gui_.paper, "paper");
  paper->x = r::columnX(column);
  paper->y = 0;
  pf::TweenParams p;
  p.time = r::kFallMs;
  // The fall ends 10 below the toilet's centre height, so a paper that is not caught reaches the
  // loss test before its move is over.
  p.y = gui_.displayHeight - 180;
  move(paper, std::move(p));
  papers.push_back(paper);
}

void Stage2Home::checkCollision(const pf::FrameEvent& e) {
  if (e.frame == playFrame) return;
  if (++frameCounter >= r::spawnFrames(rateHundredths)) {
    frameCounter = 0;
    spawnPaper();
  }
  // Every paper is tested on this frame; the ones that go are dropped after the walk.
  std::vector<std::shared_ptr<pf::Image>> left;
  left.reserve(papers.size());
  for (auto& paper : papers) {
    if (r::lost(paper->y, toilet->y)) {
      paper->removeSelf();
    } else if (checkCordinate(*paper)) {
      paper->removeSelf();
      ++points;
    } else {
      left.push_back(paper);
    }
  }
  papers = std::move(left);
  points_.show(points);
}

bool Stage2Home::checkCordinate(const pf::DisplayObject& paper) const {
  // The x test is exact, so a catch needs the toilet's step gui_.tlX to equal the papers' pitch
  // kPitch. The height margin is 224 × 0.5 / 2 = 56.
  return paper.x == toilet->x && paper.y >= toilet->y - toilet->height * toilet->yScale / 2;
}

void Stage2Home::onArrow(int direction, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began) return;
  playScene::playEffect(sfx::table().clickSound);
  toilet->x += gui_.tlX * static_cast<float>(direction);
  // At a width of 320 the toilet starts at 128, so two presses left (0) or three right (320) make
  // it fall.
  if (r::falls(toilet->x, gui_.displayWidth)) fall(direction);
}

void Stage2Home::fall(int direction) {
  // From its first frame the fall ends the game: the pause does nothing and one popup follows.
  beginEnd();
  falling = true;
  playScene::playEffect(sfx::table().gameOverSound, {.volume = 0.5f});
  // With the clock and arrows stopped, neither a win nor a second fall can start while the toilet
  // tips over.
  stopPlay();
  clock_.text->setText("0");
  pf::TweenParams p;
  p.time = 200;
  p.y = toilet->y + 100;
  p.rotation = direction < 0 ? -30.0f : 30.0f;
  p.onComplete = [this](const std::shared_ptr<pf::DisplayObject>&) { gameOver(); };
  fallMove = move(toilet, std::move(p));
}

void Stage2Home::gameOver() {
  falling = false;
  finishFail(points, -500.0f);
}

// Called from both stopPlay and clearGame; a second call finds the list empty and does nothing.
void Stage2Home::removePapers() {
  for (auto& paper : papers) paper->removeSelf();
  papers.clear();
}

void Stage2Home::clearGame() {
  clock_.box->isVisible = false;
  removePapers();
  points = 0;
  count = r::kStartCount;
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage2Home>(); }

}  // namespace game::Stage2
