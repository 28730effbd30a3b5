#include "game/Stage4/Stage4Home.hpp"

#include "game/Stage4/sfx.hpp"
#include "game/content.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

namespace game::Stage4 {

namespace r = rules;

Stage4Home::Stage4Home() : Stage(4), gui_(Stage4HomeGui::make()) {
  // Several answer buttons may be held at once; the switch stays on for the rest of the run.
  pf::Runtime::current().setMultitouch(true);
}

void Stage4Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  themeMusic = sfx::table().themeMusic;
  actionSound = sfx::table().actionSound;
  game_ = pf::display::newGroup(&view);
  top_ = pf::display::newGroup(&view);
  // The cells lie beneath the background.
  for (int c = 1; c <= r::kCells; ++c) {
    auto cell = layout::image(*game_, gui_.map, "map");
    cell->x = r::cellX(c);
    cell->y = r::cellY(c, contentSize().Y);
    cell->alpha = 0.2f;
    cells_[static_cast<size_t>(c - 1)] = cell;
  }
  layout::image(*game_, FrameGui::bg(4), "bg");
  clock = makeClock(*game_, gui_.txtTime, {});
  list();
  clock.text->toFront();
  ratings = makeRatings(*game_, gui_.ratingAt, gui_.ratingAt, gui_.ratingAt);
  goImage = layout::image(*game_, gui_.go, "go");
  goImage->isVisible = false;
  board = layout::image(*game_, frame.cutBoard, "cutBoard");
  board->isVisible = false;
  makePauseButton(*top_, frame.btnPause);
  makeReplayButton(*top_, frame.btnReplayPlain);
}

void Stage4Home::list() {
  // Templates: every deal draws new pictures with their files and sizes.
  for (size_t i = 0; i < 6; ++i) {
    layout::image(*game_, gui_.garments[i])->isVisible = false;
    layout::image(*game_, gui_.buttons[i])->isVisible = false;
  }
  // Only x is set, to 55, 160 and 265: buttons[0] already carries the y of the answer row.
  for (int s = 1; s <= 3; ++s) {
    auto mark = layout::image(*game_, gui_.buttons[0]);
    mark->x = r::slotX(s);
    mark->isVisible = false;
  }
}

void Stage4Home::resetGame() {
  n = 3;
  roundsDone = total = mean = 0;
  counts = {};
  clearDeal();
}

// Controls and held touches go with the pictures, so a finger still down from the old deal cannot
// count in the next one. Answer buttons are null before the first deal, hence their check.
void Stage4Home::clearDeal() {
  clearControls();
  touches_.clear();
  for (auto& b : answerButtons)
    if (b) b->removeSelf();
  answerButtons = {};
  for (auto& g : garmentPictures) g->removeSelf();
  garmentPictures.clear();
  current = {};
}

void Stage4Home::dealRound() { ViewCloset(); }

void Stage4Home::ViewCloset() {
  clearDeal();
  state = ReadyState::Play;
  randomClother();
  for (int c = 0; c < r::kCells; ++c) {
    const int g = current.cells[static_cast<size_t>(c)];
    if (g == 0) continue;
    auto pic = layout::image(*game_, gui_.garments[static_cast<size_t>(g - 1)], "garment");
    pic->x = r::cellX(c + 1);
    pic->y = r::cellY(c + 1, contentSize().Y);
    garmentPictures.push_back(pic);
  }
  for (size_t s = 0; s < 3; ++s) {
    auto b = layout::image(*game_, gui_.buttons[static_cast<size_t>(current.buttons[s] - 1)], "answerButton");
    b->x = r::slotX(static_cast<int>(s) + 1);
    b->y = gui_.buttons[0].y;
    answerButtons[s] = b;
    addControl(b, 90, 90, [this, s](const pf::TouchEvent& e) { onTouchButton(static_cast<int>(s), e); },
               Vibrate::OnEveryEvent);
  }
  counts = current.counts;
}

void Stage4Home::randomClother() { current = r::deal(n); }

void Stage4Home::onTouchButton(int, const pf::TouchEvent& e) {
  if (!touches_.endsHeld(e)) return;
  // The tap counts for the button it ends on (its full layout size: a pressed one stands shrunk).
  int slot = -1;
  const auto& b = gui_.buttons[0];
  for (int k = 0; k < 3; ++k) {
    // Boxes are 90 wide and 105 apart, as 10 to 100 and 115 to 205, so at most one slot matches.
    const pf::Bounds box{r::slotX(k + 1) - b.w / 2, b.y - b.h / 2, r::slotX(k + 1) + b.w / 2, b.y + b.h / 2};
    if (box.contains(e.x, e.y)) slot = k;
  }
  if (slot < 0) return;
  int& count = counts[static_cast<size_t>(slot)];
  --count;
  playScene::playEffect(count >= 0 ? sfx::table().click : sfx::table().wrong);
  checkWin();
  if (counts[0] < 0 || counts[1] < 0 || counts[2] < 0) loseRound();
}

void Stage4Home::checkWin() {
  if (counts[0] != 0 || counts[1] != 0 || counts[2] != 0) return;
  const int time = solveRound();
  ++roundsDone;
  total += time;
  pf::log("timeTotalScore = " + std::to_string(total));
  // The cast keeps the half for rounding: 2000 and 2501 give 2250.5, where whole division would
  // drop it.
  mean = playScene::roundHalfUp(static_cast<double>(total) / roundsDone);
  ratings.show(Ratings::rate(time, 2000, 3500));
  if (roundsDone < r::kRounds) {
    nextRound(roundsDone + 1, game_.get());
    // n runs 3, 5, 7, 8, 9, 10, 11, 12 and then stays at 12, the number of cells.
    n = r::grow(n);
  } else {
    timefinish = after(300, [this] { finishedGame(); });
  }
}

// Replaces the mean before the base handler runs, since gameOver passes on whatever mean holds. A
// round lost by a wrong tap keeps the mean of the solved rounds, or 0 if there are none.
void Stage4Home::onClockOut() {
  mean = r::kTimeOutMean;
  ReadyTickScene::onClockOut();
}

void Stage4Home::finishedGame() { finishWin(mean); }

void Stage4Home::gameOver() { finishFail(mean); }

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage4Home>(); }

}  // namespace game::Stage4
