#include "game/Stage3/Stage3Home.hpp"

#include "game/Stage3/rules.hpp"
#include "game/Stage3/sfx.hpp"
#include "game/content.hpp"

namespace game::Stage3 {

namespace r = rules;

Stage3Home::Stage3Home() : Stage(3), gui_(Stage3HomeGui::make()) { dealClockText = "20:00"; }

void Stage3Home::buildView(pf::Group& view) {
  clearControls();
  themeMusic = sfx::table().themeMusic;
  actionSound = sfx::table().actionSound;
  layout::image(view, FrameGui::bg(3), "bg");
  clock = makeClock(view, gui_.txtTimer, sfx::table().timeOut);
  points_ = makePoints(view, this->view);  // the row is drawn again in front of everything
  brush = layout::image(view, gui_.toothBrush, "toothBrush");
  brush->isVisible = false;
  goImage = layout::image(view, gui_.go, "go");
  goImage->isVisible = false;
  for (int k = 1; k <= r::kSlots; ++k) {
    auto stain = layout::image(view, gui_.insect, "insect");
    stain->x = r::slotX(k);
    stain->y = r::slotY(k, contentSize().Y);
    stain->isVisible = false;
    stains_[static_cast<size_t>(k)] = stain;
  }
  clock.text->toFront();
  makePauseButton(view, frameGui().btnPause);
  makeReplayButton(view, frameGui().btnReplay);
  auto button = [&](const layout::Button& b, const char* name) {
    auto img = layout::image(view, {b.fn, b.w, b.h, b.x, b.y}, name);
    img->isVisible = false;
    return img;
  };
  left_ = button(gui_.btnLeft, "btnLeft");
  right_ = button(gui_.btnRight, "btnRight");
  addControl(left_, gui_.btnLeft.w, gui_.btnLeft.h, [this](const pf::TouchEvent& e) { onClick(-1, e); },
             Vibrate::OnEveryEvent);
  addControl(right_, gui_.btnRight.w, gui_.btnRight.h, [this](const pf::TouchEvent& e) { onClick(+1, e); },
             Vibrate::OnEveryEvent);
}

void Stage3Home::resetGame() {
  points = 0;
  points_.show(0);
  points_.row->isVisible = false;
  points_.pts->isVisible = false;
  playClock = r::kStartClock;
  // Makes the first frame of play place a stain at once instead of waiting out deltaTime.
  moveMark = true;
  clock.text->setText("20:00");
  clock.text->color = clock.normal;
  clock.text->isVisible = false;
  clock.box->isVisible = false;
  brush->isVisible = left_->isVisible = right_->isVisible = false;
  gameEnded = false;
  for (int k = 1; k <= r::kSlots; ++k) stains_[static_cast<size_t>(k)]->isVisible = false;
  slot = 0;
  brush->x = r::placeX(1);
}

// The whole game is a single round, so its limit is the full clock.
int Stage3Home::roundLimit() const { return r::kStartClock; }

void Stage3Home::dealRound() {
  // The one game begins: the pieces show and the stain starts moving.
  brush->isVisible = left_->isVisible = right_->isVisible = true;
  points_.row->isVisible = true;
  points_.pts->isVisible = true;
  addFrameHandler("changeInsect", [this](const pf::FrameEvent& e) { changeInsect(e); });
}

void Stage3Home::changeInsect(const pf::FrameEvent&) {
  ++frameCount;
  if (moveMark) {
    randomInsect();
    // frameCount is left running, so the periodic move keeps its own beat: a stain placed at count
    // 45 moves again 15 frames later unless it is hit first.
    moveMark = false;
    return;
  }
  if (frameCount >= deltaTime) {
    frameCount = 0;
    randomInsect();
  }
}

void Stage3Home::randomInsect() {
  // The new stain is at least two brush steps away. With the brush at place 4, columns 3 to 6 are
  // barred and 1, 2, 7 and 8 remain; every place on the track leaves some free, so the draw can
  // end.
  slot = r::drawSlot(r::placeOf(brush->x));
  for (int k = 1; k <= r::kSlots; ++k) stains_[static_cast<size_t>(k)]->isVisible = k == slot;
}

void Stage3Home::onClick(int direction, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began) return;
  brush->x += r::kStepX * static_cast<float>(direction);
  // The track runs from 120 to 312. A right step from place 7 gives 344, and a left step from the
  // starting place gives 88; either one loses the game.
  if (r::onTrack(brush->x)) {
    check(brush->x);
    playScene::playEffect(sfx::table().teeth);
    return;
  }
  playScene::playEffect(sfx::table().wrong);
  endPlay();
  timeOver = after(300, [this] { gameOver(); });
}

void Stage3Home::check(float x) {
  if (gameEnded) return;
  // A stain already hit waits for its move on the next frame: it scores once.
  const int place = r::placeOf(x);
  // The brush spans two columns in both rows, so at place 3 it hits slots 3, 4, 11 and 12. Slot 0
  // means no stain has been placed yet.
  if (!moveMark && slot != 0 && r::covers(place, slot)) {
    ++points;
    moveMark = true;
    animationStains(slot);
  }
  points_.show(points);
}

void Stage3Home::animationStains(int k) {
  layout::SpriteOptions o;
  o.sequence = "splash";
  o.time = 600;
  o.loopCount = 1;
  o.xScale = o.yScale = 0.5f;
  layout::sprite(*view, gui_.splash, r::slotX(k), r::slotY(k, contentSize().Y), o, "splash");
}

// Shared by both endings. Everything stops before the 300 ms wait, so no further hit or second
// ending can come in between.
void Stage3Home::endPlay() {
  cancelTimer(timer_countdown);
  gameEnded = true;
  removeFrameHandler("changeInsect");
  detachControls();
}

void Stage3Home::onClockOut() {
  // The clock may run out while a blink has its text hidden.
  clock.text->isVisible = true;
  playScene::playEffect(sfx::table().timeStop);
  endPlay();
  timefinish = after(300, [this] { finishedGame(); });
}

void Stage3Home::finishedGame() { finishWin(points); }

void Stage3Home::gameOver() { finishFail(points); }

void Stage3Home::pauseFunction() {
  // The clock text stands whole through the pause, even in the hidden half of a blink.
  clock.text->isVisible = true;
  pauseStage();
}

// gameEnded keeps the buttons off if reattaching is asked for between endPlay and the result.
bool Stage3Home::mayReattachControls() const { return state == ReadyState::Play && !gameEnded; }

void Stage3Home::clearGame() {
  for (int k = 1; k <= r::kSlots; ++k) stains_[static_cast<size_t>(k)]->isVisible = false;
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage3Home>(); }

}  // namespace game::Stage3
