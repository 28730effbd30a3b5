#include "game/Stage14/Stage14Home.hpp"

#include "game/Stage14/sfx.hpp"
#include "game/content.hpp"
#include "platform/random.hpp"

namespace game::Stage14 {

namespace {
constexpr float kSideScale = 0.85f;
constexpr float kPressScale = 0.86f;
}  // namespace

Stage14Home::Stage14Home() : Stage(14), gui_(Stage14HomeGui::make()) {}

void Stage14Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  buttonOwner_ = makeOwner("buttons", Hold::RunsThroughPause);
  buttonsOn_ = false;
  layout::image(view, FrameGui::bg(14), "bg");
  buttons_[0] = {layout::image(view, gui_.leftButton, "leftButton"), -1};
  buttons_[1] = {layout::image(view, gui_.rightButton, "rightButton"), -1};

  const char* names[2] = {"left", "right"};
  const float xs[2] = {gui_.pinImage.xLeft, gui_.pinImage.xRight};
  const layout::Image* lines[2] = {&gui_.lineLeft, &gui_.lineRight};
  for (int i = 0; i < 2; ++i) {
    auto& s = sides_[static_cast<size_t>(i)];
    const std::string n = names[i];
    s.x = xs[i];
    layout::SpriteOptions high;
    high.time = 1500;
    high.xScale = high.yScale = kSideScale;
    s.higher = layout::sprite(view, gui_.higherSheet, s.x, gui_.pinImage.y, high, n + "Higher");
    layout::SpriteOptions low = high;
    low.time = 1000;
    s.lower = layout::sprite(view, gui_.lowerSheet, s.x, gui_.pinImage.y, low, n + "Lower");
    auto level = gui_.level;
    level.x = s.x;
    s.level = layout::image(view, level, n + "Level");
  }
  // The strings in front of the side pictures.
  for (int i = 0; i < 2; ++i) sides_[static_cast<size_t>(i)].line = layout::image(view, *lines[i], std::string(names[i]) + "Line");
  points_ = makePoints(view);  // the row in front of the sides and strings
  goImage_ = layout::image(view, frame.goImage, "goImage");
  goImage_->isVisible = false;
  makePauseButton(view, frame.pauseButton);
  makeReplayButton(view, frame.replayButton);
  placeSides();
  showLooks();
}

// Starts a game afresh. The state is reset before placeSides, which reads d, so both sides begin
// at the same height.
void Stage14Home::init() {
  playScene::stopAllSound();
  detachButtons();
  removeFrameHandler("onEnterFrame");
  playScene::resetState<Stage14State>(*this);
  goImage_->isVisible = false;
  placeSides();
  for (auto& s : sides_) {
    s.level->isVisible = true;
    s.higher->isVisible = false;
    s.lower->isVisible = false;
  }
  // A tick left from the previous game would advance the schedule a second time every 10 ms.
  cancelTimer(gameTick);
  gameTick = every(10, [this](const pf::TimerEvent&) { manageTotalTimer(); });
}

void Stage14Home::manageTotalTimer() {
  const bool wasInPlay = schedule.inPlay;
  switch (schedule.tick()) {
    case rules::Schedule::Tick::LeadIn:
      if (!leadInSounds) {
        leadInSounds = true;
        playScene::playEffect(sfx::table().actionSound);
        startTheme(sfx::table().themeMusic);
        goImage_->isVisible = true;
      }
      return;
    case rules::Schedule::Tick::Wait:
      if (schedule.inPlay) tickFrame = pf::Runtime::current().frameIndex();
      return;
    case rules::Schedule::Tick::Drift:
      tickFrame = pf::Runtime::current().frameIndex();
      goImage_->isVisible = false;
      if (!wasInPlay) {
        attachButtons();
        addFrameHandler("onEnterFrame", [this](const pf::FrameEvent&) { onEnterFrame(); });
      }
      drift();
      return;
  }
}

void Stage14Home::drift() {
  d = rules::drift(d, pf::random::integer(1, 2));  // a coin at every step; it counts only when level
  placeSides();
}

// Splits d evenly about the pin height: d = 10 puts the left side at y0 + 5 and the right at y0 -
// 5. Strings move by the same half.
void Stage14Home::placeSides() {
  const float y0 = gui_.pinImage.y;
  const float half = static_cast<float>(d) / 2;
  const float ys[2] = {y0 + half, y0 - half};
  const float lineYs[2] = {gui_.lineLeft.y + half, gui_.lineRight.y - half};
  for (size_t i = 0; i < 2; ++i) {
    auto& s = sides_[i];
    // Hidden pictures move as well, so showLooks can swap them without a jump.
    s.higher->y = s.lower->y = s.level->y = ys[i];
    s.line->y = lineYs[i];
  }
}

void Stage14Home::showLooks() {
  const auto look = rules::look(d);
  auto& left = sides_[0];
  auto& right = sides_[1];
  left.level->isVisible = right.level->isVisible = look == rules::Look::Level;
  left.lower->isVisible = right.higher->isVisible = look == rules::Look::LeftLow;
  left.higher->isVisible = right.lower->isVisible = look == rules::Look::RightLow;
}

void Stage14Home::onEnterFrame() {
  playFrame = pf::Runtime::current().frameIndex();
  frameCount += rules::kPerFrame;
  points = rules::points(frameCount);
  points_.show(points);
  if (rules::ended(d)) {
    cancelTimer(gameTick);
    removeFrameHandler("onEnterFrame");
    detachButtons();
    gameOver();
  }
  showLooks();
}

void Stage14Home::gameOver() { finishWin(points); }

// The pause holds the drift schedule and the frame count together. It comes as the popup's drop starts,
// after this frame's game ticks and before its per-frame handler: that frame of play is counted first.
void Stage14Home::pauseFunction() {
  const int64_t now = pf::Runtime::current().frameIndex();
  if (tickFrame == now && playFrame != now && hasFrameHandler("onEnterFrame")) onEnterFrame();
  PlayScene::pauseFunction();
}

// --- the two buttons -------------------------------------------------------------------------------
// Not the frame's controls: they keep answering while the pause popup drops in, until its backdrop
// covers them (their owner runs through the pause); the sides catch up at the resume.

void Stage14Home::attachButtons() {
  if (buttonsOn_ || hasEnded()) return;
  buttonsOn_ = true;
  for (int id = 1; id <= 2; ++id) {
    pf::display::listen(buttonOwner_, buttons_[static_cast<size_t>(id - 1)].image, [this, id](const pf::TouchEvent& e) {
      onTouchButton(id, e);
      return true;
    });
  }
}

void Stage14Home::detachButtons() {
  buttonsOn_ = false;
  for (auto& b : buttons_) {
    if (!b.image) continue;
    pf::display::unlisten(b.image);
    release(b);
  }
}

// Undoes a press, also for a finger still down when detachButtons runs. Focus is given up only if
// this button still holds it.
void Stage14Home::release(Button& b) {
  if (b.pressedBy < 0) return;
  b.image->width = gui_.buttonPosition.w;
  b.image->height = gui_.buttonPosition.h;
  if (pf::display::focusOf(b.pressedBy) == b.image) pf::display::setFocus(nullptr, b.pressedBy);
  b.pressedBy = -1;
}

void Stage14Home::onTouchButton(int id, const pf::TouchEvent& e) {
  auto& b = buttons_[static_cast<size_t>(id - 1)];
  playScene::vibrate();
  if (e.phase == pf::TouchPhase::Began) {
    playScene::playEffect(sfx::table().clickSound);
    b.image->width = gui_.buttonPosition.w * kPressScale;
    b.image->height = gui_.buttonPosition.h * kPressScale;
    b.pressedBy = e.id;
    pf::display::setFocus(b.image, e.id);
    d = rules::press(d, id);
    placeSides();
  } else if (pf::endsTouch(e.phase)) {
    release(b);
  }
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage14Home>(); }

}  // namespace game::Stage14
