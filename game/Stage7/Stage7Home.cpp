#include "game/Stage7/Stage7Home.hpp"

#include <cmath>
#include <string>

#include "game/Stage7/sfx.hpp"

namespace game::Stage7 {

Stage7Home::Stage7Home() : OwedTapsScene(7), gui_(Stage7HomeGui::make()) {}

void Stage7Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  // Controls and pointers left from an earlier build are dropped first, so that removePieces never
  // acts on images of an old view.
  tiles = {};
  operand1_ = operand2_ = nullptr;
  touchesOnDeal_.clear();
  themeMusic = sfx::table().themeMusic;
  actionSound = sfx::table().actionSound;

  layout::image(view, FrameGui::bg(7), "bg");
  clock = makeClock(view, frame.timer, {});
  for (int s = 0; s < 3; ++s)
    slots[s] = layout::image(view, {gui_.btnButton.fn, 90, 90, gui_.slotX[s], gui_.btnButton.y},
                             "slot" + std::to_string(s + 1));
  auto go = frame.go;
  go.x = gui_.go.x;
  go.y = gui_.go.y;
  goImage = layout::image(view, go, "go");
  goImage->isVisible = false;
  clock.text->toFront();
  ratings = makeRatings(view, gui_.rating, gui_.rating, gui_.rating);
  sum_ = layout::image(view, gui_.sum, "sum");
  sub_ = layout::image(view, gui_.sub, "sub");
  equal_ = layout::image(view, gui_.equal, "equal");
  sum_->isVisible = sub_->isVisible = equal_->isVisible = false;
  pieceLayer_ = pf::display::newGroup(&view);
  makePauseButton(view, frame.btnPause);
  makeReplayButton(view, frame.btnReplay);
  board = layout::image(view, frame.cutBoard, "cutBoard");
  board->isVisible = false;
}

// Also runs before any deal, when the pointers are still null, hence the checks. Clearing
// touchesOnDeal_ with the tiles keeps a finger that went down on an old tile from counting on the
// next deal.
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
  state = ReadyState::Play;
  question = rules::dealQuestion();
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
    addControl(img, t.w, t.h, [this](const pf::TouchEvent& e) { onTouchButton(0, e); }, Vibrate::OnEveryEvent);
  }
  for (auto& s : slots) s->isVisible = false;
}

// Each tile covers 45 to either side of its centre, edges included. With centres at 60, 160 and
// 260 the bands are 15 to 105, 115 to 205 and 215 to 305, so x = 110 falls in a gap and gives 0,
// meaning no slot.
int Stage7Home::slotAt(float x, float y) const {
  for (int s = 0; s < 3; ++s)
    if (tiles[s] && std::fabs(x - gui_.slotX[s]) <= 45 && std::fabs(y - gui_.btnButton.y) <= 45) return s + 1;
  return 0;
}

// A touch is held by the tile it began on; its end counts for the tile under the finger, and only when
// it began on a tile of this deal while the tiles answered.
void Stage7Home::onTouchButton(int, const pf::TouchEvent& e) {
  if (touchesOnDeal_.endsHeld(e)) tapSlot(slotAt(e.x, e.y), sfx::table().click, sfx::table().wrong);
}

// Brings back the empty slots that ViewBoard hid. The three signs are created together in
// buildView, so testing sum_ alone covers them all.
void Stage7Home::resetGame() {
  for (auto& s : slots)
    if (s) s->isVisible = true;
  playScene::resetState<Stage7State>(*this);
  if (sum_) sum_->isVisible = sub_->isVisible = equal_->isVisible = false;
  removePieces();
}

void Stage7Home::gameOver() { finishFail(mean); }

void Stage7Home::finishedGame() { finishWin(mean); }

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage7Home>(); }

}  // namespace game::Stage7
