#include "game/Stage16/Stage16Home.hpp"

#include "game/Stage16/sfx.hpp"
#include "platform/random.hpp"

namespace game::Stage16 {

Stage16Home::Stage16Home() : Stage(16), gui_(Stage16HomeGui::make()) {
  goThreshold = rules::kGoThreshold;
  dealClockText = "20:00";
}

void Stage16Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  const auto& t = sfx::table();
  themeMusic = t.themeMusic;
  actionSound = t.actionSound;
  clearControls();
  layout::image(view, FrameGui::bg(16), "bg");
  points_ = makePoints(view, pf::display::newGroup(nullptr));
  auto boxAt = view.numChildren();
  doorClose_ = layout::image(view, gui_.doorClose, "doorClose");
  doorOpen_ = layout::image(view, gui_.doorOpen, "doorOpen");
  doorOpen_->isVisible = false;
  InitList(view);
  goImage = layout::image(view, gui_.go, "go");
  goImage->isVisible = false;
  clock = makeClock(view, gui_.txtTimePlay, t.timeOut);
  view.insert(boxAt, clock.box);  // the box under the doors, the text over the pieces
  clock.text->setText("20:00");
  makePauseButton(view, frame.btnPause);
  makeReplayButton(view, frame.btnReplay);
  view.insert(points_.layer);
  points_.show(0);
  points_.layer->isVisible = false;
  points_.pts->isVisible = false;
}

// The side buttons, the four side figures and the two visitors, all hidden.
void Stage16Home::InitList(pf::Group& view) {
  buttons_[0] = layout::image(view, gui_.btnLeft, "btnLeft");
  buttons_[1] = layout::image(view, gui_.btnRight, "btnRight");
  auto at = [](layout::Image e, const layout::Image& place) {
    e.x = place.x;
    e.y = place.y;
    return e;
  };
  boyLeft_ = layout::image(view, gui_.boy1, "boyLeft");
  boyRight_ = layout::image(view, at(gui_.boy1, gui_.girl1), "boyRight");
  girlLeft_ = layout::image(view, at(gui_.girl1, gui_.boy1), "girlLeft");
  girlRight_ = layout::image(view, gui_.girl1, "girlRight");
  boyVisitor_ = layout::image(view, gui_.boy2, "boyVisitor");
  girlVisitor_ = layout::image(view, gui_.girl2, "girlVisitor");
  for (auto* p : {&buttons_[0], &buttons_[1], &boyLeft_, &boyRight_, &girlLeft_, &girlRight_, &boyVisitor_, &girlVisitor_})
    (*p)->isVisible = false;
  ControlOptions o;
  o.vibrate = Vibrate::OnEveryEvent;
  for (int side = 1; side <= 2; ++side)
    addControl(buttons_[static_cast<size_t>(side - 1)], gui_.btnLeft.w, gui_.btnLeft.h,
               [this, side](const pf::TouchEvent& e) { onTouchButton(side, e); }, o);
}

void Stage16Home::resetGame() {
  points = 0;
  turnClock = rules::kTurnClock;
  turnOpen = false;
}

void Stage16Home::Init() {
  gameClockStart = rules::kReplayGameClock;  // a replayed game has 20000, not the first game's 20100
  boyVisitor_->isVisible = girlVisitor_->isVisible = false;
  doorClose_->isVisible = true;
  doorOpen_->isVisible = false;
  for (auto& b : buttons_) b->isVisible = false;
  clock.text->setText("20:00");
  points_.hide();
  points_.show(0);
  points_.layer->isVisible = false;
  points_.pts->isVisible = false;
  cancelTimer(turnTimer);
  cancelTimer(timeDelay);
  // The side figures keep the last turn's look until the next turn opens.
  ReadyTickScene::Init();
}

// The ready tick's last tick: the first turn, its turn clock, the points display.
void Stage16Home::dealRound() {
  startTurnClock();
  View();
  points_.layer->isVisible = true;
  points_.pts->isVisible = true;
}

void Stage16Home::startTurnClock() {
  cancelTimer(turnTimer);
  turnTimer = every(100, [this](const pf::TimerEvent&) { countdownTimeTurn(); });
}

void Stage16Home::View() {
  random1 = pf::random::integer(1, 2);
  for (auto& b : buttons_) b->isVisible = true;
  doorClose_->isVisible = false;
  doorOpen_->isVisible = true;
  playScene::playEffect(sfx::table().doorOpenSound);
  pf::timer::resume(timer_countdown);  // the game clock runs again where it was held
  visitorKind = rules::visitor(random1);
  boyVisitor_->isVisible = visitorKind == rules::Kind::Boy;
  girlVisitor_->isVisible = visitorKind == rules::Kind::Girl;
  random2 = pf::random::integer(1, 2);
  buttonKind = {rules::leftKind(random2), rules::rightKind(random2)};
  boyLeft_->isVisible = girlRight_->isVisible = random2 == 1;
  girlLeft_->isVisible = boyRight_->isVisible = random2 == 2;
  turnOpen = true;
  state = ReadyState::Play;
  attachControls();
}

void Stage16Home::onTouchButton(int side, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began || !turnOpen) return;
  turnOpen = false;
  if (rules::scores(buttonKind[static_cast<size_t>(side - 1)], visitorKind)) {
    cancelTimer(turnTimer);
    turnClock = rules::kTurnClock;
    pf::timer::pause(timer_countdown);  // held while the door is closed
    ++points;
    doorClose_->isVisible = true;
    doorOpen_->isVisible = false;
    boyVisitor_->isVisible = girlVisitor_->isVisible = false;
    points_.show(points);
    timeDelay = after(rules::kTurnDelay, [this] {
      timeDelay = {};
      View();
      startTurnClock();
    });
    return;
  }
  loseTurn();
}

void Stage16Home::countdownTimeTurn() {
  turnClock -= rules::kTurnStep;
  if (turnClock < 0) {
    turnOpen = false;
    loseTurn();
  }
}

// A wrong press or a run-out turn: the door shuts in front of the visitor, the fail popup 300 ms later.
void Stage16Home::loseTurn() {
  cancelTimer(turnTimer);
  closeDoor();
  loseRound();
}

void Stage16Home::closeDoor() {
  doorClose_->toFront();
  doorClose_->isVisible = true;
  doorOpen_->isVisible = false;
}

void Stage16Home::onClockOut() {
  playScene::playEffect(sfx::table().timeStop);
  cancelTimer(turnTimer);
  turnOpen = false;  // the door stays open with the last visitor
  timefinish = after(rules::kEndDelay, [this] { finishedGame(); });
}

void Stage16Home::gameOver() { finishFail(points); }

void Stage16Home::finishedGame() { finishWin(points); }

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage16Home>(); }

}  // namespace game::Stage16
