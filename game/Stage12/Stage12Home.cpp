#include "game/Stage12/Stage12Home.hpp"

#include <cmath>

#include "game/Stage12/sfx.hpp"
#include "game/content.hpp"
#include "game/textProcess.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"

namespace game::Stage12 {

namespace {
constexpr float kTopY = -150;  // half the note's height and 100 more above the top
}  // namespace

Stage12Home::Stage12Home() : Stage(12), gui_(Stage12HomeGui::make()) {}

double Stage12Home::now() const { return clock ? clock() : pf::getTimer(); }

void Stage12Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  layout::image(view, FrameGui::bg(12), "bg");
  clockBox_ = layout::image(view, frame.bgroundTime, "bgroundTime");
  clockBox_->isVisible = false;  // the stage shows no clock
  for (size_t i = 0; i < 3; ++i) buttons_[i] = layout::image(view, gui_.Button[i], "Button" + std::to_string(i + 1));
  for (size_t i = 0; i < 3; ++i) {
    smallNotes_[i] = layout::image(
        view, {gui_.money.fn, gui_.smallW, gui_.smallH, rules::laneX(static_cast<int>(i) + 1), gui_.smallY},
        "smallNote" + std::to_string(i + 1));
    smallNotes_[i]->isVisible = false;
  }
  flightLayer_ = pf::display::newGroup(&view);
  for (size_t i = 0; i < 3; ++i) wallets_[i] = layout::image(view, gui_.wallet[i], "wallet");
  ratings_ = makeRatings(view, gui_.ratingAt, gui_.ratingAt, gui_.ratingAt);
  gameOverText_ = layout::text(view, gui_.score, "gameOverText");
  gameOverText_->isVisible = false;
  makePauseButton(view, frame.pauseButton);
  makeReplayButton(view, frame.replayButton);
  goImage_ = layout::image(view, frame.goImage, "goImage");
  goImage_->isVisible = false;

  for (int k = 1; k <= 3; ++k)
    addControl(buttons_[static_cast<size_t>(k - 1)], gui_.buttonPosition.w, gui_.buttonPosition.h,
               [this, k](const pf::TouchEvent& e) { onTouchButton(k, e); });
}

void Stage12Home::init() {
  playScene::stopAllSound();
  onceFlag = false;
  sum = 0;
  escaped = false;
  caught = false;
  catchable = false;
  reactions.assign(kNotes + 1, 0.0);
  for (auto& n : smallNotes_) n->isVisible = true;
  gameOverText_->isVisible = false;
  ratings_.hideAll();
  // Presses count from the lead-in on: one now loses the game.
  attachControls();
  // 1000 down by 100 goes below 0 on the 11th tick, so the first note is launched 1100 ms after
  // this point.
  leadInCount = 1000;
  cancelTimer(timerLeadIn);
  timerLeadIn = every(100, [this](const pf::TimerEvent&) {
    if (!onceFlag) {
      onceFlag = true;
      playScene::playEffect(sfx::table().actionSound);
      startTheme(sfx::table().themeMusic);
      goImage_->isVisible = true;
    }
    leadInCount -= 100;
    if (leadInCount >= 0) return;
    cancelTimer(timerLeadIn);
    addFrameHandler(kFrameHandler, [this](const pf::FrameEvent&) { onEnterFrame(); });
    goImage_->isVisible = false;
    gap = pf::random::integer(500, 1000);
    timerTotal = every(100, [this](const pf::TimerEvent&) { manageTotalTimer(); });
    ++notes;
    launch(pf::random::integer(1, 3));
  });
}

void Stage12Home::launch(int laneNumber) { lane = generateMoney(rules::laneX(laneNumber), rules::kFlightMs); }

int Stage12Home::generateMoney(float x, double time) {
  ratings_.hideAll();
  const int k = rules::laneOf(x);
  if (note) note->removeSelf();
  note = layout::image(*flightLayer_, {gui_.money.fn, gui_.money.w, gui_.money.h, x, contentSize().Y + 30}, "money");
  for (int i = 1; i <= 3; ++i) smallNotes_[static_cast<size_t>(i - 1)]->isVisible = i != k;
  pf::TweenParams p;
  p.time = time;
  p.y = kTopY;
  p.onStart = [this](const std::shared_ptr<pf::DisplayObject>&) { onStartTransition(); };
  p.onComplete = [this](const std::shared_ptr<pf::DisplayObject>&) { onCompleteTransition(); };
  // A pause stops the flight keeping the time it had; the resume flies it on over that time (at once
  // when none is left, so the escape still comes), its start running again: the reaction clock of a
  // resumed flight starts at the resume. A caught or removed note is not flown on.
  flight = move(note, std::move(p), MoveStart::Again);
  return k;
}

void Stage12Home::stopFlight() { cancelMove(flight); }

void Stage12Home::onStartTransition() {
  escaped = false;
  caught = false;
  catchable = true;
  lastStart = reactionStart = now();
}

void Stage12Home::onCompleteTransition() {
  escaped = true;
  catchable = false;
  flight = {};
  for (auto& n : smallNotes_) n->isVisible = true;
}

void Stage12Home::manageTotalTimer() {
  // Each small note climbs from its wallet until it is 20 to 40 above it, then drops back. With a
  // wallet at y 400 and draws of 30 and 18 each time, it goes 400, 382, 364 and back to 400. This
  // runs during a flight too, as it comes before the catchable check.
  for (size_t i = 0; i < 3; ++i) {
    const int a = pf::random::integer(20, 40);
    const int b = pf::random::integer(15, 20);
    auto& n = smallNotes_[i];
    if (n->y > wallets_[i]->y - static_cast<float>(a)) {
      n->x += 1;
      n->y -= static_cast<float>(b);
    } else {
      n->x = wallets_[i]->x;
      n->y = wallets_[i]->y;
    }
  }
  // The gap stands still from the start of a flight until the note escapes or the catch timer
  // clears it. A gap of 730 takes eight ticks, the last one bringing it from 30 to -70.
  if (catchable) return;
  gap -= 100;
  if (gap >= 0) return;
  if (notes < kNotes) {
    const int k = pf::random::integer(1, 3);
    ++notes;
    launch(k);
    // Renewed in the same tick as the launch, so a tick that comes before onStartTransition()
    // counts down a fresh gap instead of launching again.
    gap = pf::random::integer(500, 1000);
  } else {
    finishedGame();
  }
}

void Stage12Home::onTouchButton(int id, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began) return;
  playScene::playEffect(sfx::table().clickSound);
  if (!catchable) {
    gameOver();
    return;
  }
  // While a note flies, a press in a wrong lane costs nothing, and after the catch further presses
  // are ignored until the note is cleared.
  if (id != lane || caught) return;
  caught = true;
  const double t = now() - reactionStart;
  if (notes >= 1 && notes <= kNotes) reactions[static_cast<size_t>(notes)] = t;
  // The sum takes the unrounded time; rounding is only for the number shown.
  sum += t;
  if (timerText) timerText->removeSelf();
  timerText = textProcess::exchange(playScene::roundHalfUp(t));
  view->insert(timerText);  // on top of the scene's pieces
  timerText->name = "timerText";
  timerText->x = -20;
  timerText->y = 30;
  showImageResult(t);
  // Otherwise the caught note could still reach the top before it is cleared and be marked as
  // escaped.
  stopFlight();
  // 500 down by 100 every 100 ms: the caught note goes on the 6th tick, 600 ms later.
  cancelTimer(timerCatch);
  timerCatch = countdown(500, 100, 100, [this] {
    timerCatch = {};
    // From here a press loses again, and the timer goes on counting the gap.
    catchable = false;
    if (note) note->removeSelf();
    note = nullptr;
    ratings_.hideAll();
  });
}

void Stage12Home::showImageResult(double t) {
  switch (rules::rate(t)) {
    case rules::Rating::Perfect: ratings_.show(Ratings::Kind::Perfect); break;
    case rules::Rating::Good: ratings_.show(Ratings::Kind::Good); break;
    case rules::Rating::Ok: ratings_.show(Ratings::Kind::Ok); break;
  }
}

void Stage12Home::onEnterFrame() {
  if (escaped && !checkWin()) {
    removeFrameHandler(kFrameHandler);
    gameOver();
  }
}

void Stage12Home::gameOver() {
  playScene::stopAllSound();
  if (hasEnded()) return;
  cancelTimer(timerTotal);
  // A press during the lead-in ends up here too; a lead-in left running would still launch the
  // first note after the loss.
  cancelTimer(timerLeadIn);
  gameOverText_->isVisible = true;
  gameOverText_->toFront();
  stopFlight();
  detachControls();
  // Passes the number of launches before the current one, so a loss on the third note gives 2.
  finishFail(notes - 1);
}

void Stage12Home::finishedGame() {
  playScene::stopAllSound();
  detachControls();
  cancelTimer(timerTotal);
  const int value = rules::valueOf(sum);
  finishWin(value);
}

void Stage12Home::clearGame() {
  removeFrameHandler(kFrameHandler);
  if (timerText) timerText->isVisible = false;
  stopFlight();
  if (note) note->removeSelf();
  note = nullptr;
  catchable = false;
  // init() does not reset notes, so a game started after this counts from the 0 set here.
  notes = 0;
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage12Home>(); }

}  // namespace game::Stage12
