#include "game/Stage10/Stage10Home.hpp"

#include "game/Stage10/rules.hpp"
#include "game/Stage10/sfx.hpp"
#include "platform/random.hpp"

namespace game::Stage10 {

Stage10Home::Stage10Home() : Stage(10), gui_(Stage10HomeGui::make()) {}

void Stage10Home::buildView(pf::Group& view) {
  clearControls();
  dogs_ = {};
  themeMusic = sfx::table().themeMusic;
  actionSound = sfx::table().actionSound;
  layout::image(view, gui_.bg, "bg");
  clock = makeClock(view, gui_.txtTimePlay, {}, gui_.bgroundTime);
  clock.text->name = "txtTimePlay";
  for (const auto* t : {&gui_.dogLie, &gui_.dogSit, &gui_.dogStand}) layout::image(view, *t)->isVisible = false;

  ControlOptions opts;
  opts.vibrate = Vibrate::OnEveryEvent;
  opts.followFinger = true;  // a touch that ends on another horn honks that one
  opts.keepShrunk = true;    // and the first horn stays shrunk until a touch ends on it
  for (int i = 0; i < 3; ++i) {
    auto h = layout::image(view, gui_.horn[static_cast<size_t>(i)], "horn" + std::to_string(i + 1));
    h->isVisible = false;
    horns_[static_cast<size_t>(i)] = h;
    addControl(h, 90, 90, [this, id = i + 1](const pf::TouchEvent& e) { onTouchButton(id, e); }, opts);
  }
  ratings = makeRatings(view, {gui_.iconPerfect.x, gui_.iconPerfect.y}, {gui_.iconGood.x, gui_.iconGood.y},
                        {gui_.iconOk.x, gui_.iconOk.y});
  clock.text->toFront();
  makePauseButton(view, gui_.btnPause);
  makeReplayButton(view, gui_.btnReplay);
  goImage = layout::image(view, gui_.go, "go");
  goImage->isVisible = false;
  board = layout::image(view, gui_.cutBoard, "cutBoard");
  board->isVisible = false;
  dogLayer_ = pf::display::newGroup(&view);
}

void Stage10Home::resetGame() {
  removeDogs();
  playScene::resetState<Stage10State>(*this);
  for (auto& h : horns_)
    if (h) h->isVisible = false;
}

void Stage10Home::viewDog() {
  playScene::playEffect(sfx::table().soundDog, {pf::random::integer(1, 3), 1});
  for (auto& h : horns_) h->isVisible = true;
  clock.box->isVisible = true;
  clock.text->isVisible = true;
  auto postures = rules::deal([](int lo, int hi) { return pf::random::integer(lo, hi); });
  for (size_t i = 0; i < 3; ++i) due[i] = rules::honksDue(postures[i]);
  honkTouches.clear();
  drawDogs();
}

// Rebuilds the whole row after every honk, because a dog's posture follows the honks it still has
// due.
void Stage10Home::drawDogs() {
  removeDogs();
  for (size_t i = 0; i < 3; ++i) {
    const layout::Image* pic = &gui_.dogStand;
    switch (rules::pictureFor(due[i])) {
      case rules::Picture::Lying: pic = &gui_.dogLie; break;
      case rules::Picture::Sitting: pic = &gui_.dogSit; break;
      case rules::Picture::Standing: break;
    }
    layout::Image e = *pic;
    e.x = rules::kDogX[i];
    // All postures take the lying picture's height on the screen, so the row stays level.
    e.y = gui_.dogLie.y;
    dogs_[i] = layout::image(*dogLayer_, e, "dog" + std::to_string(i + 1));
  }
}

void Stage10Home::removeDogs() {
  for (auto& d : dogs_) {
    if (d) d->removeSelf();
    d = nullptr;
  }
}

// hornId runs from 1 to 3 and due from 0. With 2, 0, 1 due, horn 3 leaves 2, 0, 0, while horn 2
// makes its count -1 and loses the round.
void Stage10Home::onTouchButton(int hornId, const pf::TouchEvent& e) {
  if (!honkTouches.endsHeld(e)) return;

  auto& d = due[static_cast<size_t>(hornId - 1)];
  d -= 1;
  playScene::playEffect(d >= 0 ? sfx::table().soundHorn : sfx::table().wrong);
  drawDogs();
  checkWin();
  for (int v : due) {
    if (v < 0) {
      loseRound();
      return;
    }
  }
}

void Stage10Home::checkWin() {
  for (int v : due)
    if (v != 0) return;
  const int t = solveRound();
  // Stored before solved goes up, so the first round's time lands at index 0.
  times[static_cast<size_t>(solved)] = t;
  ++solved;
  sum += t;
  // Kept current after each round, so a later failure still reports the mean of the rounds solved.
  mean = rules::mean(sum, solved);
  aa = after(500, [this, t] {
    removeDogs();
    if (solved < rules::kRounds) {
      // Shown only between rounds; the last one goes on to the finish, 500 + 100 ms after it was
      // solved.
      ratings.show(Ratings::rate(t, 600, 900, 1200));
      limit = rules::roundLimit(solved + 1);
      nextRound(solved + 1);
    } else {
      timefinish = after(100, [this] { finishedGame(); });
    }
  });
}

void Stage10Home::finishedGame() { finishWin(mean); }

void Stage10Home::gameOver() { finishFail(mean); }

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage10Home>(); }

}  // namespace game::Stage10
