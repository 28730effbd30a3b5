#include "game/Stage5/Stage5Home.hpp"

#include <cmath>
#include <string>

#include "game/Stage5/sfx.hpp"

namespace game::Stage5 {

Stage5Home::Stage5Home() : OwedTapsScene(5), gui_(Stage5HomeGui::make()) {
  goThreshold = 500;
  roundReadyStart = 800;
}

void Stage5Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  // With the slots empty, slotAt finds no button until viewColor has dealt.
  slotButtons = {};
  touchesOnDeal_.clear();
  themeMusic = sfx::table().themeMusic;
  actionSound = sfx::table().actionSound;

  layout::image(view, FrameGui::bg(5), "bg");
  clock = makeClock(view, frame.timer, {});
  makePauseButton(view, frame.btnPause);
  makeReplayButton(view, frame.btnReplay);
  clock.text->toFront();
  auto go = frame.go;
  go.x = gui_.go.x;
  go.y = gui_.go.y;
  goImage = layout::image(view, go, "go");
  goImage->isVisible = false;
  ratings = makeRatings(view, gui_.rating, gui_.rating, gui_.rating);
  board = layout::image(view, frame.cutBoard, "cutBoard");
  board->isVisible = false;
  listColor(view);
}

void Stage5Home::listColor(pf::Group& view) {
  static const char* names[] = {"blue", "green", "purple", "red", "yellow"};
  for (int i = 0; i < 5; ++i) {
    figures_[i] = layout::image(view, gui_.figure[i], names[i]);
    figures_[i]->isVisible = false;
  }
  // Placeholders under the slot buttons, for the scene's whole life.
  for (int s = 0; s < 3; ++s) {
    auto p = layout::image(view, {gui_.button[0].fn, 90, 90, gui_.slotX[s], gui_.button[0].y},
                           "placeholder" + std::to_string(s + 1));
    p->alpha = 0.5f;
    placeholders[s] = p;
  }
  // Made last, so the slot buttons of every deal cover the placeholders.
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
  state = ReadyState::Play;
  deal = rules::dealColours();
  figures_[deal.random1 - 1]->isVisible = true;
  counts = deal.owed;
  for (int s = 0; s < 3; ++s) {
    auto b = layout::image(*buttonLayer_,
                           {gui_.button[deal.colour[s] - 1].fn, 90, 90, gui_.slotX[s], gui_.button[0].y},
                           "slot" + std::to_string(s + 1));
    slotButtons[s] = b;
    addControl(b, 90, 90, [this](const pf::TouchEvent& e) { onTouchButton(0, e); }, Vibrate::OnEveryEvent);
  }
}

// Returns slots 1 to 3, or 0 when the point is on no button: x 100 is still slot 1, while 107
// falls in the gap before slot 2, which starts at 115.
int Stage5Home::slotAt(float x, float y) const {
  for (int s = 0; s < 3; ++s)
    if (slotButtons[s] && std::fabs(x - gui_.slotX[s]) <= 45 && std::fabs(y - gui_.button[0].y) <= 45) return s + 1;
  return 0;
}

// A touch is held by the button it began on; its end counts for the button under the finger, and only
// when it began on a button of this deal while the buttons answered.
void Stage5Home::onTouchButton(int, const pf::TouchEvent& e) {
  if (touchesOnDeal_.endsHeld(e)) tapSlot(slotAt(e.x, e.y), sfx::table().okSound, sfx::table().wrong);
}

// Buttons go together with the counts they were dealt for, so no old button can be tapped against
// the reset state. The figure check allows for a view not yet built.
void Stage5Home::resetGame() {
  playScene::resetState<Stage5State>(*this);
  removeSlotButtons();
  for (auto& f : figures_)
    if (f) f->isVisible = false;
}

void Stage5Home::gameOver() { finishFail(mean); }

void Stage5Home::finishedGame() { finishWin(mean); }

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage5Home>(); }

}  // namespace game::Stage5
