#include "game/Stage6/Stage6Home.hpp"

#include <string>

#include "game/Stage6/sfx.hpp"
#include "game/ui.hpp"
#include "platform/runtime.hpp"

namespace game::Stage6 {

namespace {
double now() { return pf::Runtime::current().getTimer(); }
}  // namespace

Stage6Home::Stage6Home() : Stage(6), gui_(Stage6HomeGui::make()) {}

void Stage6Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  roundNumber_ = nullptr;

  backLayer_ = pf::display::newGroup(&view);
  layout::image(*backLayer_, FrameGui::bg(6), "bg");
  clock_ = makeClock(*backLayer_, gui_.timer, {});
  buttonLayer_ = pf::display::newGroup(&view);
  points_ = makePoints(*backLayer_, buttonLayer_);
  board_ = layout::image(*buttonLayer_, gui_.action, "action");
  board_->xScale = board_->yScale = gui_.actionScale;
  board_->isVisible = false;

  overlayLayer_ = pf::display::newGroup(&view);
  ratings_ = makeRatings(*overlayLayer_, gui_.rating, gui_.rating, gui_.rating);

  foodRow = pf::display::newGroup(&view);
  foodRow->name = "foodRow";

  replayButton_ = makeReplayButton(view, frame.replayButton);
  pauseButton_ = makePauseButton(view, frame.pauseButton);
  goImage_ = layout::image(view, frame.goImage, "goImage");
  goImage_->isVisible = false;
  actionImage_ = layout::image(view, gui_.actionImage, "actionImage");
  actionImage_->rotation = gui_.actionImageRotation;
  actionImage_->isVisible = false;
}

// Resets the round's part only; rowLength, roundsWon and leadIn carry over. Sound is stopped just
// before a game's first round, so the theme started there plays on through the later ones.
void Stage6Home::init() {
  if (!leadIn) playScene::stopAllSound();
  count = 0;
  t = 0;
  pauseButton_->isVisible = replayButton_->isVisible = true;
  counts = {};
  removeRoundNumber();
  auto r = frameGui().round;
  // The round about to start is one more than those won: with 0 won this is the picture for round
  // 1.
  r.fn = FrameGui::roundFile(roundsWon + 1);
  roundNumber_ = layout::image(*overlayLayer_, r, "round");
  roundNumber_->isVisible = false;
  // A timer left running beside the new one would lower t twice per interval and rush the phases.
  cancelTimer(roundTimer);
  roundTimer = every(100, [this](const pf::TimerEvent&) { roundTick(); });
}

void Stage6Home::roundTick() {
  t -= 100;
  const int k = -t / 100;
  const int n = rowLength;
  switch (rules::phaseAt(k, n)) {
    case rules::Phase::LeadIn:
      if (k == 1) {
        if (!leadIn) {
          playScene::playEffect(sfx::table().actionSound);
          startTheme(sfx::table().themeMusic);
          leadIn = true;
          ratings_.hideAll();
          goImage_->isVisible = true;
        }
        generateButton();
      }
      break;
    case rules::Phase::Pass:
      goImage_->isVisible = false;
      if (k == 11) generateImage(n);
      break;
    case rules::Phase::Window:
      count += 100;
      clock_.show(3000 - (count - 100));
      if (count < 800) {
        board_->isVisible = actionImage_->isVisible = true;
        if (roundNumber_) roundNumber_->isVisible = true;
      } else {
        removeRoundNumber();
        board_->isVisible = actionImage_->isVisible = false;
      }
      break;
    case rules::Phase::Lost:
      clock_.hide();
      hideWindowPieces();
      cancelTimer(roundTimer);
      gameOver();
      break;
  }
}

void Stage6Home::generateButton() {
  removeButtons();
  kinds = rules::dealButtons();
  for (int i = 0; i < 3; ++i) {
    const auto& face = gui_.image[kinds[i] - 1];
    auto b = layout::image(*buttonLayer_, {face.fn, gui_.buttonPosition.w, gui_.buttonPosition.h, gui_.buttonX[i],
                                           gui_.buttonPosition.y},
                           "button" + std::to_string(i + 1));
    buttons[i] = b;
    ControlOptions o;
    // While the row slides a press is ignored whole: no sound, no vibration, no shrink.
    o.refuses = [this](const pf::TouchEvent&) { return tapsBlocked; };
    addControl(b, gui_.buttonPosition.w, gui_.buttonPosition.h,
               [this, i](const pf::TouchEvent& e) { onTouchButton(i, e); }, std::move(o));
  }
  attachControls();
}

void Stage6Home::generateImage(int n) {
  removeFoods();
  row = rules::dealRow(kinds, n);
  for (int i = 1; i <= n; ++i) {
    const auto& f = gui_.food[row[i - 1] - 1];
    layout::image(*foodRow, {f.fn, f.w, f.h, rules::foodX(i, gui_.displayWidth), f.y}, "food" + std::to_string(i));
  }
  counts = rules::owedPresses(kinds, row);
  foodRow->x = rules::rowStartX(n, gui_.displayWidth);
  // Taps are blocked from the moment the slide is made, before any press can be judged.
  tapsBlocked = true;
  tFormer = now();
  pf::TweenParams p;
  p.time = rules::slideMs(n);
  p.x = rules::rowEndX(gui_.displayWidth);
  p.onStart = [this](const std::shared_ptr<pf::DisplayObject>&) { onStartGenerateItems(); };
  p.onComplete = [this](const std::shared_ptr<pf::DisplayObject>&) { onFinishGenerateItems(); };
  slide = move(foodRow, std::move(p));
}

void Stage6Home::onStartGenerateItems() { tapsBlocked = true; }

// Answering opens here, and the clock for the reaction restarts, so the time the row took to pass
// is not held against the player.
void Stage6Home::onFinishGenerateItems() {
  tapsBlocked = false;
  tFormer = now();
}

void Stage6Home::onTouchButton(int index, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began) return;
  playScene::playEffect(sfx::table().clickSound);
  // Counts go by kind, not by button, and index 0 stays unused. Nothing raises a count during a
  // round, so one press too many leaves -1 and the round can no longer be won.
  --counts[kinds[index]];
  if (checkWinTurn()) winRound();
}

bool Stage6Home::checkWinTurn() const {
  for (int k = 1; k <= rules::kKinds; ++k)
    if (counts[k] != 0) return false;
  return true;
}

void Stage6Home::winRound() {
  ++roundsWon;
  goImage_->isVisible = false;
  hideWindowPieces();
  cancelTimer(roundTimer);
  detachControls();
  removeFoods();
  double reaction = now() - tFormer;
  lastReaction = reaction;
  points_.show(roundsWon);
  clock_.hide();
  showImageResult(reaction);
  removeRoundNumber();
  auto left = std::make_shared<int>(1000);
  cancelTimer(waitTimer);
  waitTimer = every(100, [this, left](const pf::TimerEvent&) {
    *left -= 100;
    if (*left > 0) return;
    ratings_.hideAll();
    cancelTimer(waitTimer);
    rowLength = rules::nextRowLength(rowLength);
    if (roundsWon < rules::kRounds)
      init();
    else
      finishedGame();
  });
}

void Stage6Home::showImageResult(double reaction) {
  switch (rules::rate(reaction)) {
    case rules::Rating::Perfect: ratings_.show(Ratings::Kind::Perfect); break;
    case rules::Rating::Good: ratings_.show(Ratings::Kind::Good); break;
    case rules::Rating::Ok: ratings_.show(Ratings::Kind::Ok); break;
  }
}

void Stage6Home::gameOver() {
  playScene::stopAllSound();
  cancelMove(slide);
  removeFoods();
  detachControls();
  cancelTimer(roundTimer);
  pauseButton_->isVisible = replayButton_->isVisible = false;
  auto end = rules::endFor(roundsWon);
  if (end.win)
    finishWin(end.value, end.stars);
  else
    finishFail(end.value);
}

void Stage6Home::finishedGame() {
  playScene::stopAllSound();
  finishWin(rules::kRounds, 5);
}

void Stage6Home::removeFoods() {
  if (!foodRow) return;
  foodRow->removeAll();
}

void Stage6Home::removeButtons() {
  clearControls();
  for (auto& b : buttons)
    if (b) b->removeSelf();
  buttons = {};
}

// Clearing the pointer makes repeated calls harmless and lets roundTick see that the picture is
// gone.
void Stage6Home::removeRoundNumber() {
  if (roundNumber_) roundNumber_->removeSelf();
  roundNumber_ = nullptr;
}

void Stage6Home::hideWindowPieces() {
  goImage_->isVisible = false;
  board_->isVisible = false;
  actionImage_->isVisible = false;
}

// Resetting Stage6State also clears leadIn, so the next init stops the sound and the first round
// gets its Go and music again.
void Stage6Home::clearGame() {
  removeRoundNumber();
  clock_.hide();
  hideWindowPieces();
  playScene::resetState<Stage6State>(*this);
  tapsBlocked = false;
  removeButtons();
  removeFoods();
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage6Home>(); }

}  // namespace game::Stage6
