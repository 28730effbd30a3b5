#include "game/Stage17/Stage17Home.hpp"

#include <string>

#include "game/Stage17/sfx.hpp"
#include "game/content.hpp"
#include "game/textProcess.hpp"

namespace game::Stage17 {

Stage17Home::Stage17Home() : Stage(17), gui_(Stage17HomeGui::make()) {
  // Two buttons may be pressed at once; the switch stays on for the rest of the run.
  pf::Runtime::current().setMultitouch(true);
}

void Stage17Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();

  bgLayer_ = pf::display::newGroup(&view);
  layout::image(*bgLayer_, FrameGui::bg(17), "bg");
  layout::image(*bgLayer_, frame.bgroundTime, "bgroundTime")->isVisible = false;
  layout::image(*bgLayer_, frame.pts, "pts")->isVisible = false;
  ms = layout::image(*bgLayer_, frame.ms, "ms");
  ms->isVisible = false;

  buttonLayer_ = pf::display::newGroup(&view);
  board = layout::image(*buttonLayer_, gui_.action, "board");
  board->xScale = board->yScale = gui_.actionScale;
  board->isVisible = false;

  overlayLayer_ = pf::display::newGroup(&view);
  spotlight = layout::image(*overlayLayer_, gui_.transparentImage, "spotlight");
  spotlight->isVisible = false;
  ratings_.perfect = layout::image(*overlayLayer_, gui_.perfectImage, "perfect");
  ratings_.good = layout::image(*overlayLayer_, gui_.goodImage, "good");
  ratings_.ok = layout::image(*overlayLayer_, gui_.okImage, "ok");
  ratings_.hideAll();

  rowsLayer_ = pf::display::newGroup(&view);
  makeReplayButton(view, frame.replayButton);
  makePauseButton(view, frame.pauseButton);
  goImage_ = layout::image(view, frame.goImage, "goImage");
  goImage_->isVisible = false;
  layout::text(view, gui_.spriteText, "spriteText")->isVisible = false;
}

void Stage17Home::init() {
  // Sound is cut only ahead of a game's first round; after that themeStarted lets the music play
  // on across rounds.
  if (!themeStarted) playScene::stopAllSound();
  ms->isVisible = false;
  playScene::resetState<Stage17Round>(*this);
  goImage_->isVisible = false;
  // clearGame leaves r at 0, so the first round is 1. n is raised in endRound instead, which makes
  // it r + 7 while a round runs.
  ++r;
  ratings_.hideAll();
  auto entry = gui_.round;
  entry.fn = FrameGui::roundFile(r);
  if (round) round->removeSelf();
  round = layout::image(*overlayLayer_, entry, "round");
  round->isVisible = false;
  roundTimer = every(100, [this](const pf::TimerEvent&) { roundTick(); });
}

void Stage17Home::roundTick() {
  t -= 100;
  switch (rules::tickPhase(t, n)) {
    case rules::TickPhase::LeadIn:
      ratings_.hideAll();
      // True on the first tick alone, as t starts at 0 and falls by 100. The buttons are dealt one
      // second ahead of the rows, and a press in that second loses, since no target is open yet.
      if (t == -100) {
        goImage_->isVisible = true;
        playScene::playEffect(sfx::table().actionSound);
        if (!themeStarted) {
          themeStarted = true;
          startTheme(sfx::table().themeMusic);
        }
        generateButton();
      }
      break;
    case rules::TickPhase::Pass:
      goImage_->isVisible = false;
      // Tick 11, the first of the pass phase; the equality keeps the rows from being made again on
      // the ticks after it.
      if (t == -1100) {
        spotlight->isVisible = true;
        generateItem(n);
      }
      break;
    case rules::TickPhase::End:
      endRound();
      break;
  }
}

void Stage17Home::generateButton() {
  auto kinds = rules::dealButtons();
  const auto& pos = gui_.buttonPosition;
  for (int b = 0; b < 3; ++b) {
    // Kinds count from 1, the pictures from 0.
    layout::Image e{gui_.buttonImage[kinds[b] - 1], pos.w, pos.h, pos.x[b], pos.y};
    buttons[b] = {layout::image(*buttonLayer_, e, "button" + std::to_string(b + 1)), kinds[b]};
    addControl(buttons[b].image, pos.w, pos.h, [this, b](const pf::TouchEvent& ev) { onButtonTouch(b, ev); });
  }
  attachControls();
  buttonsDealt = true;
}

void Stage17Home::generateItem(int rowLength) {
  rows = pf::display::newGroup(rowsLayer_.get());
  rows->name = "rows";
  auto makeRow = [&](std::vector<Piece>& row, float y, const char* name) {
    row.clear();
    for (int i = 1; i <= rowLength; ++i) {
      int kind = rules::drawFood();
      layout::Image e{gui_.foodImage[kind - 1], gui_.foodSize, gui_.foodSize, rules::foodX(i, gui_.displayWidth), y};
      auto img = layout::image(*rows, e, std::string(name) + std::to_string(i));
      img->alpha = 0.5f;
      row.push_back({img, kind});
    }
  };
  makeRow(lower, contentSize().Y + 50, "lower");
  makeRow(upper, contentSize().Y - 50, "upper");
  rows->x = rules::slideFromX(rowLength, gui_.displayWidth);
  pf::TweenParams p;
  p.time = rules::slideTime(rowLength);
  p.x = rules::slideToX(contentSize().X);
  p.onStart = [this](const std::shared_ptr<pf::DisplayObject>&) { onStartGenerateItems(); };
  p.onComplete = [this](const std::shared_ptr<pf::DisplayObject>&) { onFinishGenerateItems(); };
  _tran = move(rows, p);
  rowsMade = true;
}

void Stage17Home::onStartGenerateItems() {
  addFrameHandler(kFrameKey, [this](const pf::FrameEvent&) { onEnterFrame(); });
}

void Stage17Home::onFinishGenerateItems() { spotlight->isVisible = false; }

float Stage17Home::screenX(const Piece& food) const { return rows->x + food.image->x; }

// The alpha is state as well as looks: exactly 1.0 means lit, and onEnterFrame relies on it to
// notice a change of pair. Another alpha for lit foods would break that.
int Stage17Home::checkLightItem() const {
  for (size_t i = 0; i < lower.size(); ++i)
    if (lower[i].image->alpha == 1.0f) return static_cast<int>(i) + 1;
  return 0;
}

std::array<int, 3> Stage17Home::buttonKinds() const { return {buttons[0].kind, buttons[1].kind, buttons[2].kind}; }

// Also runs again for a pair already cleared, which reopens its targets. A further matching press
// then does not lose, and pairCleared keeps it from adding a second reaction.
void Stage17Home::countItem() {
  targets = rules::countItem(litLower, litUpper, buttonKinds());
  targetsDue = false;
}

void Stage17Home::onEnterFrame() {
  if (hasEnded() || !rows) return;
  const double now = pf::getTimer();
  // Until a food is lit this runs on each frame and holds the reaction clock at now. The first
  // pair is taken up one frame after it lights, because the alphas are set further down.
  if (currentPair == 0) {
    currentPair = checkLightItem();
    reactionStart = now;
    countItem();
  }
  if (targetsDue) countItem();

  // Blinks 15 frames on, 15 off. It is only for show: the lit zone is reckoned from the layout,
  // whether the spotlight is visible or not.
  if (spotlight->isVisible) {
    if (++blinkShown >= 15) {
      spotlight->isVisible = false;
      blinkShown = 0;
    }
  } else if (++blinkHidden >= 15) {
    spotlight->isVisible = true;
    blinkHidden = 0;
  }

  // Foods 100 apart in a zone 100 wide: on a frame where one stands on each edge, both are lit, and the
  // lit kinds are the lower-numbered one's, the food the pair is changing to.
  const auto& zone = gui_.transparentImage;
  bool lowerTaken = false, upperTaken = false;
  for (auto& food : lower) {
    if (!rules::inLitZone(screenX(food), zone.x, zone.w)) {
      food.image->alpha = 0.5f;
      continue;
    }
    // Foods not yet visited still have the last frame's alpha. When food 5 enters as food 6
    // leaves, the answer here is 6, then 5 lights up and 6 dims; on the next frame the answer is 5
    // and the pair changes.
    int lit = checkLightItem();
    if (lit != currentPair) {
      ratings_.hideAll();
      // The count waits for the next frame or touch, as litUpper may still be the old pair's until
      // the loop below has run.
      targetsDue = true;
      currentPair = lit;
      // targets still holds what the leaving pair left open. A pair whose kinds are on no button
      // has no target and passes without a press.
      if (!pairCleared && targets.open()) {
        gameOver();
        return;
      }
      reactionStart = now;
      pairCleared = false;
    }
    if (!lowerTaken) litLower = rules::litKind(food.kind);
    lowerTaken = true;
    food.image->alpha = 1.0f;
  }
  for (auto& food : upper) {
    if (!rules::inLitZone(screenX(food), zone.x, zone.w)) {
      food.image->alpha = 0.5f;
      continue;
    }
    if (!upperTaken) litUpper = rules::litKind(food.kind);
    upperTaken = true;
    food.image->alpha = 1.0f;
  }
}

void Stage17Home::onButtonTouch(int button, const pf::TouchEvent& e) {
  // A touch can come between two frames, so a due count is made first; otherwise the press would
  // be judged by outdated targets.
  if (targetsDue) countItem();
  if (e.phase != pf::TouchPhase::Began) return;
  playScene::playEffect(sfx::table().clickSound);
  switch (rules::judge(targets, buttons[button].kind)) {
    case rules::Press::ClosedLower:
      // judge has already closed the target that was hit, so the pair is cleared once the other
      // one is closed too.
      if (targets.upper == rules::kNone && currentPair != 0) checkWin();
      break;
    case rules::Press::ClosedUpper:
      if (targets.lower == rules::kNone && currentPair != 0) checkWin();
      break;
    case rules::Press::Wrong:
      gameOver();
      break;
  }
}

void Stage17Home::checkWin() {
  if (!pairCleared) {
    double reaction = pf::getTimer() - reactionStart;
    roundSum += reaction;
    showImageResult(reaction);
    pairCleared = true;
  }
  targetsDue = true;
}

void Stage17Home::showImageResult(double reactionMs) {
  ratings_.show(rules::rate(reactionMs));
  // Runs on under the pause popup; 1100 ms later all three go.
  auto left = std::make_shared<int>(1000);
  pf::timer::performWithDelay(
      runsOnOwner(), 100,
      [this, left](const pf::TimerEvent& ev) {
        *left -= 100;
        if (*left >= 0) return;
        pf::timer::cancel(ev.source);
        ratings_.hideAll();
      },
      0);
}

void Stage17Home::removePieces() {
  clearControls();
  for (auto& b : buttons)
    if (b.image) b.image->removeSelf();
  buttons = {};
  if (rows) rows->removeSelf();
  rows = nullptr;
  lower.clear();
  upper.clear();
}

void Stage17Home::endRound() {
  // The frame handler goes before the pieces, since it walks the rows that removePieces empties.
  removeFrameHandler(kFrameKey);
  spotlight->isVisible = false;
  ratings_.hideAll();
  removePieces();
  cancelTimer(roundTimer);
  // The rows' slide goes with them: nothing of it may run into the wait.
  cancelMove(_tran);
  if (r >= rules::kRounds) {
    finishedGame();
    return;
  }
  if (meanRow) meanRow->removeSelf();
  // A sum of 8400 ms over a row of 8 shows 1050.
  meanRow = textProcess::exchange(rules::roundMean(roundSum, n));
  meanRow->name = "mean";
  buttonLayer_->insert(meanRow);
  meanRow->x = -50;
  meanRow->y = 60;
  ms->isVisible = true;
  buttonLayer_->insert(round);
  round->isVisible = true;
  board->isVisible = true;
  waitTimer = countdown(1000, 100, 100, [this] {
    waitTimer = {};
    // n rises only now, as the mean above needs the finished round's length. The mean row is just
    // hidden here; the next endRound replaces it.
    ++n;
    if (round) round->removeSelf();
    round = nullptr;
    board->isVisible = false;
    meanRow->isVisible = false;
    ms->isVisible = false;
    init();
  });
}

void Stage17Home::finishedGame() {
  playScene::stopAllSound();
  cancelMove(_tran);
  cancelTimer(roundTimer);
  removeFrameHandler(kFrameKey);
  auto res = rules::survived();
  finishWin(res.value, res.stars);
}

void Stage17Home::gameOver() {
  playScene::stopAllSound();
  cancelMove(_tran);
  cancelTimer(roundTimer);
  removeFrameHandler(kFrameKey);
  detachControls();
  auto res = rules::lostIn(r);
  finishWin(res.value, res.stars);
}

// With r at 0 and themeStarted false, the next init counts round 1 again and its first tick
// restarts the theme.
void Stage17Home::clearGame() {
  n = rules::kFirstRow;
  r = 0;
  roundTimer = waitTimer = {};
  _tran = {};
  board->isVisible = false;
  if (round) round->removeSelf();  // a hidden one would stay behind at every replay
  round = nullptr;
  if (meanRow) meanRow->isVisible = false;
  ms->isVisible = false;
  removePieces();
  themeStarted = false;
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage17Home>(); }

}  // namespace game::Stage17
