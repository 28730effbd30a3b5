#include "game/Stage15/Stage15Home.hpp"

#include "game/Stage15/sfx.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"

namespace game::Stage15 {

namespace {
constexpr float kSwing = 15;  // degrees each way
constexpr double kSlideMs = 100;
double now() { return pf::Runtime::current().getTimer(); }
}  // namespace

Stage15Home::Stage15Home() : Stage(15), gui_(Stage15HomeGui::make()) {}

void Stage15Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  handOwner_ = makeOwner("hand");
  clearControls();
  layout::image(view, FrameGui::bg(15), "bg");
  auto clockBoxAt = view.numChildren();
  buttons_[0] = layout::image(view, gui_.leftButton, "dislikeButton");
  buttons_[1] = layout::image(view, gui_.rightButton, "likeButton");
  for (int id = 1; id <= 2; ++id)
    addControl(buttons_[static_cast<size_t>(id - 1)], gui_.buttonPosition.w, gui_.buttonPosition.h,
               [this, id](const pf::TouchEvent& e) { onTouchButton(id, e); });
  handLayer_ = pf::display::newGroup(&view);
  handImage = layout::image(*handLayer_, gui_.hand, "hand");
  handImage->isVisible = false;
  for (size_t i = 0; i < 2; ++i) {
    pictures_[i] = layout::image(*handLayer_, gui_.miralune[i], "picture" + std::to_string(i + 1));
    pictures_[i]->isVisible = false;
  }
  ratings_ = makeRatings(view, gui_.ratingsAt, gui_.ratingsAt, gui_.ratingsAt);
  makeReplayButton(view, frame.replayButton);
  makePauseButton(view, frame.pauseButton);
  goImage_ = layout::image(view, frame.goImage, "goImage");
  goImage_->isVisible = false;
  clock_ = makeClock(view, gui_.timer, sfx::table().timeOut);
  view.insert(clockBoxAt, clock_.box);  // the box lies just over the background, the text on top
}

void Stage15Home::init() {
  playScene::stopAllSound();
  pictureDrawn = false;
  pressState = PressState::Closed;
  leadInPaused = false;
  handImage->x = gui_.hand.x;
  handImage->rotation = 0;
  ++round;
  if (round == 1) reactionTimes.clear();
  roundClock = limit;
  goImage_->isVisible = true;
  playScene::playEffect(sfx::table().actionSound);
  startTheme(sfx::table().themeMusic);
  startLeadIn([this] {
    goImage_->isVisible = false;
    attachControls();
    transitionHand(1);
  });
}

// --- the hand ---------------------------------------------------------------------------------------

void Stage15Home::transitionHand(int cycles) {
  handImage->isVisible = true;
  pressState = PressState::Closed;
  swing(1, cycles, 0);
}

// Part 0: to +15 over 500 ms, 1: to -15 over 1000 ms, 2: back to 0 over 500 ms; then the next cycle or
// the slide.
void Stage15Home::swing(int cycle, int cycles, int part) {
  static constexpr float kTo[3] = {kSwing, -kSwing, 0};
  static constexpr double kMs[3] = {500, 1000, 500};
  pf::TweenParams p;
  p.time = kMs[part];
  p.rotation = kTo[part];
  p.onStart = [this](const std::shared_ptr<pf::DisplayObject>&) { onStartTransition(); };
  p.onComplete = [this, cycle, cycles, part](const std::shared_ptr<pf::DisplayObject>&) {
    if (part < 2) swing(cycle, cycles, part + 1);
    else if (cycle < cycles) swing(cycle + 1, cycles, 0);
    else invisibleHandImage();
  };
  pf::transition::to(handOwner_, handImage, std::move(p));
}

void Stage15Home::onStartTransition() {
  if (!pictureDrawn) {
    pictureDrawn = true;
    shownPicture = pf::random::integer(1, 2);
    handImage->toFront();
    pictures_[static_cast<size_t>(shownPicture - 1)]->isVisible = true;
  }
  pressState = PressState::Closed;
  // From the first swing on the hand turns about its bottom-left corner, which stands at its x and y.
  handImage->anchorX = 0;
  handImage->anchorY = 1;
}

// The slide's time runs from here, so it begins here: made in the last swing's completion, it first
// moves on the next frame, too late to read the reaction start from its onStart.
void Stage15Home::invisibleHandImage() {
  reactionStart = now();
  cancelTimer(roundTimer);
  roundTimer = every(100, [this](const pf::TimerEvent&) { manageTotalTimer(); });
  pf::TweenParams p;
  p.time = kSlideMs;
  p.x = -gui_.hand.x;
  p.onComplete = [this](const std::shared_ptr<pf::DisplayObject>&) { pressState = PressState::Open; };
  pf::transition::to(handOwner_, handImage, std::move(p));
}

// --- the round --------------------------------------------------------------------------------------

void Stage15Home::manageTotalTimer() {
  roundClock -= rules::kClockStep;
  clock_.show(roundClock);
  if (roundClock < 0) {
    clock_.hide();
    gameOver();
  }
}

void Stage15Home::onTouchButton(int id, const pf::TouchEvent& e) {
  clock_.hide();  // every touch event; a running round clock shows it again at its next tick
  if (e.phase != pf::TouchPhase::Began) return;
  playScene::playEffect(sfx::table().clickSound);
  switch (pressState) {
    case PressState::Closed:
      gameOver();
      return;
    case PressState::Open:
      if (id != shownPicture) return;  // the other button: nothing, the clock runs on
      pressState = PressState::Answered;
      reactionTimes.push_back(now() - reactionStart);
      showImageResult(reactionTimes.back());
      cancelTimer(roundTimer);
      advance();
      return;
    case PressState::Answered:
      return;
  }
}

void Stage15Home::showImageResult(double t) {
  switch (rules::rate(t, limit)) {
    case rules::Rating::Perfect: ratings_.show(Ratings::Kind::Perfect); break;
    case rules::Rating::Good: ratings_.show(Ratings::Kind::Good); break;
    case rules::Rating::Ok: ratings_.show(Ratings::Kind::Ok); break;
  }
}

// 1000 down by 100 every 100 ms: the next round on the 11th tick, 1.1 s after the press.
void Stage15Home::advance() {
  cancelTimer(advanceTimer);
  advanceTimer = countdown(1000, 100, 100, [this] {
    advanceTimer = {};
    ratings_.hideAll();
    for (auto& p : pictures_) p->isVisible = false;
    pictureDrawn = false;
    handImage->x = gui_.hand.x;
    if (round >= rules::kRounds) {
      finishedGame();
      return;
    }
    ++round;
    limit -= rules::kLimitStep;
    roundClock = limit;
    leftPlace = pf::random::integer(1, 2);
    placeButtons();
    transitionHand(pf::random::integer(1, 3));
  });
}

void Stage15Home::placeButtons() {
  const float left = gui_.leftButton.x, right = gui_.rightButton.x;
  buttons_[0]->x = leftPlace == 1 ? left : right;
  buttons_[1]->x = leftPlace == 1 ? right : left;
}

void Stage15Home::stopRound() {
  cancelTimer(roundTimer);
  cancelTimer(leadInTimer);
  pf::owner::cancel(handOwner_);
}

void Stage15Home::gameOver() {
  stopRound();
  detachControls();
  finishFail(round - 1);
}

void Stage15Home::finishedGame() {
  stopRound();
  detachControls();
  finishWin(rules::value(reactionTimes));
}

// --- pause, resume, replay --------------------------------------------------------------------------

// The round clock, the lead-in and the hand are cancelled, not held: the resume starts the round over.
// A pending advance is held with the rest of the game and goes on at the resume.
void Stage15Home::pauseFunction() {
  clock_.text->isVisible = false;
  for (auto& p : pictures_) p->isVisible = false;
  leadInPaused = pf::timer::isLive(leadInTimer);
  stopRound();
  PlayScene::pauseFunction();
}

void Stage15Home::resumeFunction() {
  PlayScene::resumeFunction();
  if (hasEnded() || advancePending()) return;
  if (leadInPaused) {
    leadInPaused = false;
    goImage_->isVisible = false;
    attachControls();
  }
  roundClock = limit;
  pictureDrawn = false;
  handImage->x = gui_.hand.x;
  transitionHand(pf::random::integer(1, 3));
}

void Stage15Home::clearGame() {
  clock_.hide();
  ratings_.hideAll();
  for (auto& p : pictures_) p->isVisible = false;
  limit = rules::kFirstLimit;
  round = 0;
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage15Home>(); }

}  // namespace game::Stage15
