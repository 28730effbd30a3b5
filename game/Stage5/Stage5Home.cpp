#include "game/Stage5/Stage5Home.hpp"

#include <cmath>
#include <string>

#include "game/Stage5/sfx.hpp"

namespace game::Stage5 {

Stage5Home::Stage5Home() : ReadyTickScene(5), gui_(Stage5HomeGui::make()) {}

void Stage5Home::buildView(pf::Group& view) {
  clearControls();
  slotButtons = {};
  touchesOnDeal_.clear();
  themeMusic = sfx::table().themeMusic;
  actionSound = sfx::table().actionSound;
  goThreshold = 500;

  layout::image(view, gui_.bg, "bg");
  clock = {};
  clock.box = layout::image(view, gui_.bgroundTime, "bgroundTime");
  clock.box->isVisible = false;
  makePauseButton(view, {gui_.btnPause.fn, 50, 50, 50, 50, gui_.btnPause.overAlpha, gui_.btnPause.overScale,
                         gui_.btnPause.x, gui_.btnPause.y});
  makeReplayButton(view, {gui_.btnReplay.fn, 50, 50, 50, 50, gui_.btnReplay.overAlpha, gui_.btnReplay.overScale,
                          gui_.btnReplay.x, gui_.btnReplay.y});
  clock.text = layout::text(view, gui_.txtTimePlay, "txtTimePlay");
  clock.normal = gui_.txtTimePlay.color;
  clock.text->isVisible = false;
  goImage = layout::image(view, gui_.go, "go");
  goImage->isVisible = false;
  ratings.perfect = layout::image(view, gui_.iconPerfect, "iconPerfect");
  ratings.good = layout::image(view, gui_.iconGood, "iconGood");
  ratings.ok = layout::image(view, gui_.iconOk, "iconOk");
  ratings.hideAll();
  board = layout::image(view, gui_.cutBoard, "cutBoard");
  board->isVisible = false;
  listColor(view);
}

void Stage5Home::listColor(pf::Group& view) {
  static const char* names[] = {"blue", "green", "purple", "red", "yellow"};
  for (int i = 0; i < 5; ++i) {
    figures_[i] = layout::image(view, gui_.figure[i], names[i]);
    figures_[i]->isVisible = false;
  }
  for (int s = 0; s < 3; ++s) {
    auto p = layout::image(view, {gui_.button[0].fn, 90, 90, gui_.slotX[s], gui_.button[0].y},
                           "placeholder" + std::to_string(s + 1));
    p->alpha = 0.5f;
    placeholders[s] = p;
  }
  buttonLayer_ = pf::display::newGroup(&view);
}

void Stage5Home::removeSlotButtons() {
  clearControls();
  for (auto& b : slotButtons)
    if (b) b->removeSelf();
  slotButtons = {};
  touchesOnDeal_.clear();
}

void Stage5Home::viewColor() {
  for (auto& f : figures_) f->isVisible = false;
  removeSlotButtons();
  state = "play";
  deal = dealColours();
  figures_[deal.random1 - 1]->isVisible = true;
  counts = deal.owed;
  for (int s = 0; s < 3; ++s) {
    auto b = pf::display::newImage(buttonLayer_.get(), gui_.button[deal.colour[s] - 1].fn, 90, 90);
    b->x = gui_.slotX[s];
    b->y = gui_.button[0].y;
    b->name = "slot" + std::to_string(s + 1);
    slotButtons[s] = b;
    addControl(b, 90, 90, [this, s](const pf::TouchEvent& e) { onTouchButton(s + 1, e); }, Vibrate::OnEveryEvent);
  }
}

int Stage5Home::slotAt(float x, float y) const {
  for (int s = 0; s < 3; ++s) {
    if (slotButtons[s] && std::fabs(x - gui_.slotX[s]) <= 45 && std::fabs(y - gui_.button[0].y) <= 45) return s + 1;
  }
  return 0;
}

void Stage5Home::onTouchButton(int slot, const pf::TouchEvent& e) {
  if (e.phase == "began") {
    touchesOnDeal_.insert(e.id);
    return;
  }
  if (e.phase != "ended") {
    if (e.phase == "cancelled") touchesOnDeal_.erase(e.id);
    return;
  }
  // The end counts for the button it ends on, and only for a touch begun on this deal's buttons.
  if (!touchesOnDeal_.erase(e.id)) return;
  int on = slotAt(e.x, e.y);
  if (on == 0) return;
  int& c = counts[on - 1];
  --c;
  playScene::playEffect(c >= 0 ? sfx::table().okSound : sfx::table().wrong);
  checkWin();
  if (counts[0] < 0 || counts[1] < 0 || counts[2] < 0) loseRound();
}

void Stage5Home::checkWin() {
  if (counts != std::array<int, 3>{0, 0, 0}) return;
  ++roundsDone;
  int time = solveRound();
  touchesOnDeal_.clear();
  total += time;
  mean = playScene::roundHalfUp(static_cast<double>(total) / roundsDone);
  if (roundsDone < kRounds) {
    ratings.show(Ratings::rate(time, 600, 900, 1200));
    const auto& r = gui_.round[roundsDone];
    nextRound(r.fn, gui_.round[0].x, gui_.round[0].y, r.w, r.h);
  } else {
    timefinish = after(300, [this] { finishedGame(); });
  }
}

void Stage5Home::resetGame() {
  counts = {};
  roundsDone = total = mean = 0;
  removeSlotButtons();
  for (auto& f : figures_)
    if (f) f->isVisible = false;
}

void Stage5Home::gameOver() { finishFail(mean); }

void Stage5Home::finishedGame() { finishWin(mean, playScene::starsForTime(mean, kBounds), kBounds); }

}  // namespace game::Stage5
