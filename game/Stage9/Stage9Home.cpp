#include "game/Stage9/Stage9Home.hpp"

#include <numeric>

#include "game/Stage9/rules.hpp"
#include "game/Stage9/sfx.hpp"
#include "game/ui.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"

namespace game::Stage9 {

Stage9Home::Stage9Home() : Stage(9), gui_(Stage9HomeGui::make()) {
  clickAfterClear = true;
}

void Stage9Home::buildView(pf::Group& view) {
  clearControls();
  dogs.clear();
  figures_ = {};
  roundNumber_ = nullptr;
  layout::image(view, gui_.bg, "bg");
  clock_ = makeClock(view, gui_.timer, {}, gui_.bgroundTime);
  figureLayer_ = pf::display::newGroup(&view);

  const layout::Image* buttons[] = {&gui_.leftButton, &gui_.centerButton, &gui_.rightButton};
  const char* names[] = {"leftButton", "centerButton", "rightButton"};
  // The buttons answer only while the round's dogs are out; a touch they shrank still gets its size
  // back at its next phase after that.
  ControlOptions opts;
  opts.refuses = [this](const pf::TouchEvent& e) { return e.phase == pf::TouchPhase::Began && !buttonsLive; };
  for (int i = 0; i < 3; ++i) {
    auto b = layout::image(view, *buttons[i], names[i]);
    addControl(b, gui_.buttonPosition.w, gui_.buttonPosition.h,
               [this, slot = i + 1](const pf::TouchEvent& e) { onTouchButton(slot, e); }, opts);
  }

  ratings_ = makeRatings(view, {gui_.perfectImage.x, gui_.perfectImage.y}, {gui_.goodImage.x, gui_.goodImage.y},
                         {gui_.okImage.x, gui_.okImage.y});
  board_ = layout::image(view, gui_.cutBoard, "cutBoard");
  board_->isVisible = false;
  roundLayer_ = pf::display::newGroup(&view);
  gameOverText_ = layout::text(view, gui_.score, "gameOver");
  gameOverText_->isVisible = false;
  dogLayer_ = pf::display::newGroup(&view);

  pauseButton_ = makePauseButton(view, gui_.pauseButton);
  replayButton_ = makeReplayButton(view, gui_.replayButton);
  goImage_ = layout::image(view, gui_.goImage, "goImage");
  goImage_->isVisible = false;
  clock_.text->toFront();
}

void Stage9Home::startGame() {
  playScene::stopAllSound();
  init();
}

void Stage9Home::init() {
  figuresDealt = dogsOut = actionPlayed = false;
  gameOverText_->isVisible = false;
  // The lead time is added on top of the limit, so a shrinking limit does not shorten the lead.
  clock = limit + rules::kLeadExtra;
  if (roundNumber_) roundNumber_->removeSelf();
  layout::Image r = gui_.round;
  // Up to the increment at the end of init, round still holds the previous number, hence the + 1.
  // The tick and touch handlers see the current number.
  r.fn = FrameGui::roundFile(round + 1);
  roundNumber_ = layout::image(*roundLayer_, r, "round");
  roundNumber_->isVisible = false;
  // The previous tick must already be cancelled, as roundWon does; two running ticks would drain
  // the clock at double speed.
  gameTick = every(100, [this](const pf::TimerEvent&) { manageTotalTimer(); });
  attachControls();
  ++round;
}

// Phases last many ticks, so figuresDealt, dogsOut and actionPlayed make sure the one-time work
// happens on the first tick of a phase only.
void Stage9Home::manageTotalTimer() {
  clock -= rules::kStep;
  switch (rules::phaseOf(clock, limit)) {
    case rules::Phase::Lead:
      // The first round opens with Go and the theme music; later rounds show the board with the
      // round number instead.
      if (round >= 2) {
        board_->isVisible = true;
        if (roundNumber_) {
          roundNumber_->toFront();
          roundNumber_->isVisible = true;
        }
      } else if (!actionPlayed) {
        actionPlayed = true;
        goImage_->isVisible = true;
        playScene::playEffect(sfx::table().actionSound);
        startTheme(sfx::table().themeMusic);
      }
      if (!figuresDealt) {
        figuresDealt = true;
        // The previous round's rating stays visible until this first lead tick of the new round.
        ratings_.hideAll();
        generateMiralune();
        buttonsLive = false;
      }
      break;
    case rules::Phase::Dogs:
      if (roundNumber_) roundNumber_->removeSelf();
      roundNumber_ = nullptr;
      board_->isVisible = false;
      goImage_->isVisible = false;
      clock_.show(clock);
      if (!dogsOut) {
        dogsOut = true;
        // Reaction time is measured with pf::getTimer from this moment, not read off the
        // countdown, which moves only in steps of kStep.
        reactionStart = pf::getTimer();
        generateDog();
        // Opened after generateDog, so that a tap is judged against this round's dogs.
        buttonsLive = true;
      }
      break;
    case rules::Phase::Lost:
      gameOver();
      break;
  }
}

// Shuffles the three figures by redrawing until all numbers differ. Only the picture files change
// places: with the order 3, 1, 2 the first place shows the third figure's file but keeps its own
// position and size.
void Stage9Home::generateMiralune() {
  for (auto& f : figures_)
    if (f) f->removeSelf();
  std::array<int, 3> order{};
  order[0] = pf::random::integer(1, 3);
  do {
    order[1] = pf::random::integer(1, 3);
  } while (order[1] == order[0]);
  do {
    order[2] = pf::random::integer(1, 3);
  } while (order[2] == order[0] || order[2] == order[1]);
  for (size_t i = 0; i < 3; ++i) {
    layout::Image e = gui_.miralune[i];
    e.fn = gui_.miralune[static_cast<size_t>(order[i] - 1)].fn;
    figures_[i] = layout::image(*figureLayer_, e, "miralune" + std::to_string(i + 1));
  }
}

void Stage9Home::generateDog() {
  for (auto& d : dogs)
    if (d.image) d.image->removeSelf();
  dogs.clear();
  const int n = pf::random::integer(1, 2);
  // The second slot stays 0 when a single dog is dealt and is then never read. With two dogs it is
  // redrawn until it differs from the first, so a slot holds at most one dog.
  std::array<int, 2> slots{pf::random::integer(1, 3), 0};
  if (n == 2) {
    do {
      slots[1] = pf::random::integer(1, 3);
    } while (slots[1] == slots[0]);
  }
  for (int k = 0; k < n; ++k) {
    const int slot = slots[static_cast<size_t>(k)];
    // Picture, size and height depend on whether this is the first or second dog; only x comes
    // from the slot it stands at.
    layout::Image e = gui_.dog[static_cast<size_t>(k)];
    e.x = gui_.miralune[static_cast<size_t>(slot - 1)].x;
    dogs.push_back({slot, false, layout::image(*dogLayer_, e, "dog" + std::to_string(k + 1))});
  }
}

void Stage9Home::onTouchButton(int slot, const pf::TouchEvent& e) {
  // Puts the button back to its full size as soon as the finger moves.
  if (e.phase == pf::TouchPhase::Moved && e.target) {
    e.target->width = gui_.buttonPosition.w;
    e.target->height = gui_.buttonPosition.h;
  }
  if (e.phase != pf::TouchPhase::Began) return;
  playScene::playEffect(sfx::table().clickSound);
  bool under = false;
  for (auto& d : dogs) {
    if (d.slot != slot) continue;
    // Set even for a dog already taken, so a repeated tap on its slot is not a mistake. With dogs
    // at 1 and 3, tapping 1 twice changes nothing more, tapping 2 loses and tapping 3 wins the
    // round.
    under = true;
    if (!d.isTouch) {
      d.isTouch = true;
      if (d.image) d.image->removeSelf();
      // Cleared so that generateDog and removePieces do not remove the same image a second time.
      d.image = nullptr;
    }
  }
  if (checkWin()) {
    roundWon();
  } else if (!under) {
    gameOver();
  }
}

// An empty list is not a win. Between rounds the list still holds the last round's taken dogs and
// this would return true, which is why the buttons must stay closed until new dogs are out.
bool Stage9Home::checkWin() const {
  if (dogs.empty()) return false;
  for (const auto& d : dogs)
    if (!d.isTouch) return false;
  return true;
}

void Stage9Home::showImageResult(double reactionTime) {
  switch (rules::rate(reactionTime, limit)) {
    case rules::Rating::Perfect: ratings_.show(Ratings::Kind::Perfect); break;
    case rules::Rating::Good: ratings_.show(Ratings::Kind::Good); break;
    case rules::Rating::Ok: ratings_.show(Ratings::Kind::Ok); break;
  }
}

void Stage9Home::roundWon() {
  buttonsLive = false;
  const double t = pf::getTimer() - reactionStart;
  reaction[static_cast<size_t>(round - 1)] = t;
  // Has to come before the limit drops, because the rating is measured against the limit this
  // round was played with.
  showImageResult(t);
  cancelTimer(gameTick);
  clock_.hide();
  // Lowered before init, which computes the next round's countdown from it.
  limit -= rules::kLimitDrop;
  if (round < rules::kRounds) {
    init();
    return;
  }
  // Pause and replay are switched off for the short wait, so neither can cut in between the last
  // tap and the result.
  pauseButton_->isActive = false;
  replayButton_->isActive = false;
  ratings_.hideAll();
  // Counts 900 down to 0 over nine ticks; the tenth makes it negative and ends the wait, about one
  // second in all.
  endCount = 900;
  endTimer = every(100, [this](const pf::TimerEvent&) {
    endCount -= 100;
    if (endCount >= 0) return;
    pauseButton_->isActive = true;
    replayButton_->isActive = true;
    cancelTimer(endTimer);
    finishedGame();
  });
}

void Stage9Home::finishedGame() {
  playScene::stopAllSound();
  buttonsLive = false;
  cancelTimer(gameTick);
  // The result is based on the sum of the reaction times, so quicker taps in any round change it.
  finishWin(rules::value(std::accumulate(reaction.begin(), reaction.end(), 0.0)));
}

// Reached from the tick when time runs out and from a tap on a slot without a dog. Closing the
// buttons and cancelling the tick keeps the other path from ending the game again.
void Stage9Home::gameOver() {
  playScene::stopAllSound();
  gameOverText_->isVisible = true;
  buttonsLive = false;
  cancelTimer(gameTick);
  finishFail(0);
}

// Images may already be gone, a dog's after a tap and the round number's once the dogs are out, so
// each pointer is tested first.
void Stage9Home::removePieces() {
  for (auto& d : dogs)
    if (d.image) d.image->removeSelf();
  for (auto& f : figures_)
    if (f) f->removeSelf();
  figures_ = {};
  if (roundNumber_) roundNumber_->removeSelf();
  roundNumber_ = nullptr;
}

void Stage9Home::clearGame() {
  playScene::stopAllSound();
  clock_.hide();
  removePieces();
  board_->isVisible = false;
  playScene::resetState<Stage9State>(*this);
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage9Home>(); }

}  // namespace game::Stage9
