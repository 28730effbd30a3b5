#include "game/Stage8/Stage8Home.hpp"

#include "game/Stage8/rules.hpp"
#include "game/Stage8/sfx.hpp"

namespace game::Stage8 {

Stage8Home::Stage8Home() : Stage(8), gui_(Stage8HomeGui::make()) {}

void Stage8Home::buildView(pf::Group& view) {
  clearControls();
  layout::image(view, gui_.bg, "bg");
  clock_ = makeClock(view, gui_.score, {}, gui_.bgroundTime);
  clock_.text->name = "scoreText";

  const layout::Image* poles[] = {&gui_.leftButton, &gui_.centerButton, &gui_.rightButton};
  const char* names[] = {"leftButton", "centerButton", "rightButton"};
  ControlOptions opts;
  opts.vibrate = Vibrate::OnBegan;
  // A tap during a move is not answered at all: no sound, no vibration, no shrink.
  opts.refuses = [this](const pf::TouchEvent& e) { return e.phase == pf::TouchPhase::Began && moving; };
  for (int i = 0; i < 3; ++i) {
    auto b = layout::image(view, *poles[i], names[i]);
    addControl(b, gui_.buttonPosition.w, gui_.buttonPosition.h,
               [this, id = i + 1](const pf::TouchEvent& e) { onTouchMoveButton(id, e); }, opts);
  }

  makePauseButton(view, gui_.pauseButton);
  makeReplayButton(view, gui_.replayButton);
  clock_.text->toFront();
  dishLayer_ = pf::display::newGroup(&view);
  goImage_ = layout::image(view, gui_.goImage, "goImage");
  goImage_->isVisible = false;
  moves_ = makeOwner("moves", Hold::RunsThroughPause);
}

void Stage8Home::init() {
  playScene::stopAllSound();
  // Must precede resetState: the dish list is part of the state, and resetting it first would lose
  // the pointers needed to take the images off the screen.
  removeDishes();
  playScene::resetState<Stage8State>(*this);
  clock_.text->isVisible = false;
  leadIn = rules::kLeadInStart;
  generateItem();
  addFrameHandler("onEnterFrame", [this](const pf::FrameEvent&) { onEnterFrame(); });
  attachControls();
  gameTick = every(100, [this](const pf::TimerEvent&) { manageTotalTimer(); });
}

// Stacks the tower on the left pole, dish 1 at the foot with width 108 and dish 5 on top with
// width 60, each 20 higher than the one before.
void Stage8Home::generateItem() {
  for (int i = 1; i <= rules::kDishes; ++i) {
    layout::Image e{gui_.imageItems.fn[static_cast<size_t>(i - 1)], rules::dishWidth(i), rules::dishHeight(i),
                    gui_.imageItems.x, rules::startY(i, gui_.imageItems.y)};
    auto img = layout::image(*dishLayer_, e, "dish" + std::to_string(i));
    dishes.push_back({i, img, false});
  }
}

void Stage8Home::removeDishes() {
  for (auto& d : dishes)
    if (d.image) d.image->removeSelf();
  dishes.clear();
}

// The lead-in falls from 61000 by 123 a tick: the eighth tick leaves 60016 and still shows Go, the
// ninth leaves 59893 and starts the clock. The count is shown before it is raised, so the display
// begins at 0.
void Stage8Home::manageTotalTimer() {
  leadIn -= rules::kStep;
  if (leadIn >= rules::kLeadInEnd) {
    if (!goShown) {
      goShown = true;
      goImage_->isVisible = true;
      playScene::playEffect(sfx::table().actionSound);
      startTheme(sfx::table().themeMusic);
    }
    return;
  }
  goImage_->isVisible = false;
  clock_.show(elapsed);
  elapsed += rules::kStep;
}

// At most one dish is marked, since a mark is set only when none exists and a move clears it. The
// pointer leads into dishes and goes stale once that list changes.
Dish* Stage8Home::checkItemInHigh() {
  for (auto& d : dishes)
    if (d.light) return &d;
  return nullptr;
}

// Exact float comparison works because resting dishes take their x from the same values as kPoleX.
// The highest id is the narrowest dish and hence the top one. The marked dish is skipped, so a tap
// on its own pole sees what lies beneath it.
Dish* Stage8Home::findSmallestDish(float poleX) {
  Dish* top = nullptr;
  for (auto& d : dishes)
    if (!d.light && d.image->x == poleX && (!top || d.id > top->id)) top = &d;
  return top;
}

void Stage8Home::onTouchMoveButton(int poleId, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began) return;
  playScene::playEffect(sfx::table().clickSound);
  const float poleX = rules::kPoleX[static_cast<size_t>(poleId - 1)];
  Dish* marked = checkItemInHigh();
  Dish* top = findSmallestDish(poleX);
  // With dish 3 marked, a pole topped by 5 keeps it there and one topped by 2 receives it. Tapping
  // the marked dish's own pole also counts as a move, which sets it down where it already stands
  // and removes the mark.
  auto tap = rules::judgeTap(marked ? std::optional<int>(marked->id) : std::nullopt,
                             top ? std::optional<int>(top->id) : std::nullopt);
  using Kind = rules::Tap::Kind;
  switch (tap.kind) {
    case Kind::Keep:
      break;
    case Kind::MoveOnto:
      // MoveOnto is returned only when both ids are present, so neither pointer is null here.
      moveDish(*marked, poleX, top->image->y - 20, tap.startAlpha);
      break;
    case Kind::MoveToFoot:
      moveDish(*marked, poleX, gui_.imageItems.y, tap.startAlpha);
      break;
    case Kind::Mark:
      top->light = true;
      top->image->alpha = tap.startAlpha;
      break;
    case Kind::UnmarkAll:
      for (auto& d : dishes) {
        d.light = false;
        d.image->alpha = 1;
      }
      break;
  }
}

// The dish loses its mark at once, then slides to its place in 100 ms while its opacity climbs
// from startAlpha back to 1.
void Stage8Home::moveDish(Dish& d, float x, float y, float startAlpha) {
  d.light = false;
  d.image->alpha = startAlpha;
  // The poles stop answering from the tap that starts the move, so no second tap slips in before it runs.
  onStartTransition();
  pf::TweenParams p;
  p.time = 100;
  p.ease = pf::easing::linear;
  p.x = x;
  p.y = y;
  p.alpha = 1;
  p.onComplete = [this](const std::shared_ptr<pf::DisplayObject>&) { onFinishTransition(); };
  dishMove = pf::transition::to(moves_, d.image, std::move(p));
}

void Stage8Home::onStartTransition() { moving = true; }
void Stage8Home::onFinishTransition() { moving = false; }

// Looking at x is enough, because judgeTap never lets a wider dish land on a narrower one. An
// empty list is no win, although the loop finds nothing against it.
bool Stage8Home::checkWin() const {
  for (const auto& d : dishes)
    if (d.image->x != rules::kTargetX) return false;
  return !dishes.empty();
}

void Stage8Home::onEnterFrame() {
  // A move may land under the pause popup; the tower is judged once the game goes on.
  if (isPaused() || !checkWin()) return;
  // The tick and the frame handler both stop before the result is handed over, so elapsed stays
  // put and the win is not reported again on the next frame. An elapsed count of 12300 gives 13
  // seconds.
  cancelTimer(gameTick);
  removeFrameHandler("onEnterFrame");
  finishWin(rules::resultSeconds(elapsed));
}

void Stage8Home::clearGame() {
  clock_.hide();
  removeDishes();
  moving = false;
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage8Home>(); }

}  // namespace game::Stage8
