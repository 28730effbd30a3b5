#include "game/Stage7/Stage7Home.hpp"

#include <cmath>
#include <string>

#include "game/Stage7/sfx.hpp"

namespace game::Stage7 {

Stage7Home::Stage7Home() : ReadyTickScene(7), gui_(Stage7HomeGui::make()) {}

void Stage7Home::buildView(pf::Group& view) {
  clearControls();
  tiles = {};
  operand1_ = operand2_ = nullptr;
  touchesOnDeal_.clear();
  themeMusic = sfx::table().themeMusic;
  actionSound = sfx::table().actionSound;

  layout::image(view, gui_.bg, "bg");
  clock = {};
  clock.box = layout::image(view, gui_.bgroundTime, "bgroundTime");
  clock.box->isVisible = false;
  for (int s = 0; s < 3; ++s)
    slots[s] = layout::image(view, {gui_.btnButton.fn, 90, 90, gui_.slotX[s], gui_.btnButton.y},
                             "slot" + std::to_string(s + 1));
  goImage = layout::image(view, gui_.go, "go");
  goImage->isVisible = false;
  clock.text = layout::text(view, gui_.txtTimePlay, "txtTimePlay");
  clock.normal = gui_.txtTimePlay.color;
  clock.text->isVisible = false;
  ratings.perfect = layout::image(view, gui_.iconPerfect, "iconPerfect");
  ratings.good = layout::image(view, gui_.iconGood, "iconGood");
  ratings.ok = layout::image(view, gui_.iconOk, "iconOk");
  ratings.hideAll();
  sum_ = layout::image(view, gui_.sum, "sum");
  sub_ = layout::image(view, gui_.sub, "sub");
  equal_ = layout::image(view, gui_.equal, "equal");
  sum_->isVisible = sub_->isVisible = equal_->isVisible = false;
  pieceLayer_ = pf::display::newGroup(&view);
  makePauseButton(view, {gui_.btnPause.fn, 50, 50, 50, 50, gui_.btnPause.overAlpha, gui_.btnPause.overScale,
                         gui_.btnPause.x, gui_.btnPause.y});
  makeReplayButton(view, {gui_.btnReplay.fn, 50, 50, 50, 50, gui_.btnReplay.overAlpha, gui_.btnReplay.overScale,
                          gui_.btnReplay.x, gui_.btnReplay.y});
  board = layout::image(view, gui_.cutBoard, "cutBoard");
  board->isVisible = false;
}

void Stage7Home::removePieces() {
  clearControls();
  for (auto& t : tiles)
    if (t) t->removeSelf();
  tiles = {};
  if (operand1_) operand1_->removeSelf();
  if (operand2_) operand2_->removeSelf();
  operand1_ = operand2_ = nullptr;
  touchesOnDeal_.clear();
}

void Stage7Home::ViewBoard() {
  removePieces();
  sum_->isVisible = sub_->isVisible = equal_->isVisible = false;
  state = "play";
  question = dealQuestion();
  (question.operation == 1 ? sum_ : sub_)->isVisible = true;
  const auto& da = gui_.digit[question.a];
  const auto& db = gui_.digit[question.b];
  operand1_ = layout::image(*pieceLayer_, {da.fn, da.w, da.h, gui_.argument1.x, gui_.argument1.y}, "argument1");
  operand2_ = layout::image(*pieceLayer_, {db.fn, db.w, db.h, gui_.argument2.x, gui_.argument2.y}, "argument2");
  equal_->isVisible = true;
  counts = question.owed;
  for (int s = 0; s < 3; ++s) {
    const auto& t = gui_.tile[question.tile[s]];
    auto img = layout::image(*pieceLayer_, {t.fn, t.w, t.h, gui_.slotX[s], gui_.btnButton.y},
                             "tile" + std::to_string(s + 1));
    tiles[s] = img;
    addControl(img, t.w, t.h, [this, s](const pf::TouchEvent& e) { onTouchButton(s + 1, e); }, Vibrate::OnEveryEvent);
  }
  for (auto& s : slots) s->isVisible = false;
}

int Stage7Home::slotAt(float x, float y) const {
  for (int s = 0; s < 3; ++s)
    if (tiles[s] && std::fabs(x - gui_.slotX[s]) <= 45 && std::fabs(y - gui_.btnButton.y) <= 45) return s + 1;
  return 0;
}

void Stage7Home::onTouchButton(int slot, const pf::TouchEvent& e) {
  if (e.phase == "began") {
    touchesOnDeal_.insert(e.id);
    return;
  }
  if (e.phase != "ended") {
    if (e.phase == "cancelled") touchesOnDeal_.erase(e.id);
    return;
  }
  // The end counts for the tile it ends on, and only for a touch begun on this deal's tiles.
  if (!touchesOnDeal_.erase(e.id)) return;
  int on = slotAt(e.x, e.y);
  if (on == 0) return;
  int& c = counts[on - 1];
  --c;
  playScene::playEffect(c >= 0 ? sfx::table().click : sfx::table().wrong);
  checkWin();
  if (counts[0] < 0 || counts[1] < 0 || counts[2] < 0) loseRound();
}

void Stage7Home::checkWin() {
  if (counts != std::array<int, 3>{0, 0, 0}) return;
  ++roundsDone;
  int time = solveRound();
  touchesOnDeal_.clear();
  total += time;
  mean = playScene::roundHalfUp(static_cast<double>(total) / roundsDone);
  if (roundsDone < kRounds) {
    const auto& r = gui_.round[roundsDone];
    nextRound(r.fn, gui_.round[0].x, gui_.round[0].y, r.w, r.h);
    ratings.show(Ratings::rate(time, 600, 900, 1200));
  } else {
    timefinish = after(300, [this] { finishedGame(); });
  }
}

void Stage7Home::resetGame() {
  for (auto& s : slots)
    if (s) s->isVisible = true;
  counts = {};
  roundsDone = total = mean = 0;
  if (sum_) sum_->isVisible = sub_->isVisible = equal_->isVisible = false;
  removePieces();
}

void Stage7Home::gameOver() { finishFail(mean); }

void Stage7Home::finishedGame() { finishWin(mean, playScene::starsForTime(mean, kBounds), kBounds); }

}  // namespace game::Stage7
