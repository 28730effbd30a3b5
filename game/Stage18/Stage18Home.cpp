#include "game/Stage18/Stage18Home.hpp"

#include <algorithm>

#include "game/Stage18/sfx.hpp"
#include "game/global1.hpp"
#include "game/sfx.hpp"
#include "game/textProcess.hpp"
#include "platform/audio.hpp"

namespace game::Stage18 {

Stage18Home::Stage18Home() : Stage(18), gui_(Stage18HomeGui::make()) {}

void Stage18Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  layout::image(view, FrameGui::bg(18), "bg");
  const std::pair<const layout::Image*, int> buttons[] = {
      {&gui_.leftButton, 1}, {&gui_.centerButton, 2}, {&gui_.rightButton, 3}};
  const char* names[] = {"", "leftButton", "centerButton", "rightButton"};
  for (auto [entry, column] : buttons) {
    auto b = layout::image(view, *entry, names[column]);
    addControl(b, gui_.buttonPosition.w, gui_.buttonPosition.h,
               [this, column = column](const pf::TouchEvent& e) { onTouchButton(column, e); });
  }
  mosLayer_ = pf::display::newGroup(&view);
  ratings_.perfect = layout::image(view, gui_.perfectImage, "perfect");
  ratings_.good = layout::image(view, gui_.goodImage, "good");
  ratings_.ok = layout::image(view, gui_.okImage, "ok");
  ratings_.hideAll();
  meanLayer_ = pf::display::newGroup(&view);
  makeReplayButton(view, frame.replayButton);
  makePauseButton(view, frame.pauseButton);
  goImage_ = layout::image(view, frame.goImage, "goImage");
  goImage_->isVisible = false;
}

void Stage18Home::init() {
  playScene::stopAllSound();
  playScene::resetState<Stage18Game>(*this);
  mosquitoes.clear();
  goImage_->isVisible = true;
  playScene::playEffect(sfx::table().actionSound);
  startTheme(sfx::table().themeMusic);
  // The controls wait for the end of the lead-in: with no mosquito out yet, a press would count as
  // a miss and lose.
  startLeadIn([this] {
    attachControls();
    goImage_->isVisible = false;
    turn = 1;
    generateTurn();
    gameTick = every(1000, [this](const pf::TimerEvent&) { manageTotalTimer(); });
  });
}

void Stage18Home::generateTurn() {
  if (turnMean) turnMean->isVisible = false;
  for (int column : rules::columnOrder()) {
    // Drawn in separate statements because C++ does not fix the order in which a call's arguments
    // are evaluated.
    float y = rules::drawColumnY(column, G.Y);
    int P = rules::drawApproach();
    int Q = rules::drawApproach();
    generateMos(column, rules::kFlight, rules::kLanded, P, Q, rules::columnX(column), y);
  }
}

void Stage18Home::generateMos(int column, int flight, int landedTime, int P, int Q, float x, float y) {
  auto m = std::make_shared<Mosquito>();
  m->id = column;
  m->P = P;
  // phaseTick takes off 100 before it looks at the phase, so the extra 100 lets the first tick see
  // the full time.
  m->count = flight + landedTime + P + Q + 100;
  m->group = pf::display::newGroup(mosLayer_.get());
  m->group->name = "mosquito" + std::to_string(column);
  m->group->x = x;
  m->group->y = y;
  // Index 3 is left for the flying sprite made below.
  for (int k : {0, 1, 2, 4}) m->mos[k] = layout::image(*m->group, gui_.mos[k], "mos" + std::to_string(k + 1));
  layout::SpriteOptions o;
  o.sequence = "fly";
  o.count = 2;
  o.time = 250;
  o.xScale = gui_.flyingXScale;
  o.yScale = gui_.flyingYScale;
  m->mos[3] = layout::sprite(*m->group, gui_.flying, 0, 0, o, "mos4");
  for (auto& p : m->mos) p->isVisible = false;
  playScene::EffectOptions loop;
  loop.loops = -1;
  m->channel = playScene::playEffect(sfx::table().mos, loop);
  // The timer holds the mosquito only weakly. Once the list has dropped it, as removeAllMosquitoes
  // does, a late tick finds nothing and does no harm.
  std::weak_ptr<Mosquito> wm = m;
  m->runTimer = every(100, [this, wm](const pf::TimerEvent&) {
    if (auto mm = wm.lock()) phaseTick(mm);
  });
  mosquitoes.push_back(m);
}

void Stage18Home::show(Mosquito& m, int picture) {
  for (int k = 0; k < 5; ++k) m.mos[k]->isVisible = k + 1 == picture;
}

void Stage18Home::stopBuzz(Mosquito& m) {
  if (m.channel > 0) pf::audio::stop(m.channel);  // channel 0 would stop every sound
  m.channel = 0;
}

void Stage18Home::phaseTick(const std::shared_ptr<Mosquito>& m) {
  m->count -= 100;
  switch (rules::phaseAt(m->count, m->P)) {
    case rules::Phase::Approach1:
      show(*m, 1);
      break;
    case rules::Phase::Approach2:
      show(*m, 2);
      break;
    case rules::Phase::Landed:
      m->isTouchOk = true;
      // Only the first tick of the landing starts the reaction clock; later ones would set it
      // back.
      if (!m->landed) {
        m->landed = true;
        m->startTime = pf::getTimer();
      }
      show(*m, 3);
      break;
    case rules::Phase::Flying:
      m->isTouchOk = false;
      show(*m, 4);
      m->mos[3]->x += 2;
      m->mos[3]->y -= 3;
      break;
    case rules::Phase::Escaped:
      // The escaped mosquito is taken out before gameOver, whose loop then deals only with those
      // still in the list.
      stopBuzz(*m);
      cancelTimer(m->runTimer);
      m->group->removeSelf();
      std::erase(mosquitoes, m);
      gameOver();
      break;
  }
}

void Stage18Home::onTouchButton(int column, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began) return;
  playScene::playEffect(sfx::table().clickSound);
  auto it = std::find_if(mosquitoes.begin(), mosquitoes.end(),
                         [&](const auto& m) { return m->id == column && m->isTouchOk; });
  if (it == mosquitoes.end()) {
    gameOver();  // a miss
    return;
  }
  auto m = *it;
  m->isTouchOk = false;
  double reaction = pf::getTimer() - m->startTime + m->remainTime;
  gameSum += reaction;
  turnSum += reaction;
  ++hits;
  stopBuzz(*m);
  show(*m, 5);
  cancelTimer(m->runTimer);
  mosquitoes.erase(it);
  std::weak_ptr<pf::Group> g = m->group;
  squashed.push_back(g);
  // Runs on under the pause popup, like the squashed picture it takes away.
  pf::timer::performWithDelay(runsOnOwner(), 200, [g](const pf::TimerEvent&) {
    if (auto gg = g.lock()) gg->removeSelf();
  });
}

void Stage18Home::manageTotalTimer() {
  // Checked once a second, so a turn ends up to a second after its third slap. hits is cleared at
  // once, or the next check could end the same turn again.
  if (hits != 3) return;
  hits = 0;
  if (turn >= rules::kTurns) {
    finishedGame();
    return;
  }
  showImageResult(turnSum / 3);
  if (turnMean) turnMean->removeSelf();
  turnMean = textProcess::exchange(rules::turnMeanShown(turnSum));
  turnMean->name = "turnMean";
  meanLayer_->insert(turnMean);
  turnMean->y = 20;
  // turnSum is cleared only in here, after the rating and the mean row have used it, and before
  // the new turn's mosquitoes can add to it.
  _tempTimer = countdown(200, 10, 10, [this] {
    _tempTimer = {};
    ratings_.hideAll();
    turnSum = 0;
    ++turn;
    generateTurn();
  });
}

void Stage18Home::showImageResult(double mean) { ratings_.show(rules::rateTurn(mean)); }

void Stage18Home::finishedGame() {
  if (hasEnded()) return;
  playScene::stopAllSound();
  cancelTimer(gameTick);
  cancelTimer(leadInTimer);
  int value = rules::value(gameSum);
  finishWin(value);
}

void Stage18Home::gameOver() {
  // A miss and an escape both lead here; only the first to end the game counts.
  if (hasEnded()) return;
  playScene::stopAllSound();
  cancelTimer(leadInTimer);
  cancelTimer(gameTick);
  cancelTimer(_tempTimer);
  for (auto& m : mosquitoes) {
    cancelTimer(m->runTimer);
    // The sounds are already stopped. Forgetting the channel keeps a later stopBuzz from stopping
    // another sound that has since taken it.
    m->channel = 0;
    for (int k = 0; k < 4; ++k) m->mos[k]->isVisible = false;
  }
  finishFail(0);
}

void Stage18Home::pauseFunction() {
  PlayScene::pauseFunction();
  if (G.configs.sound) pf::audio::pause(0);  // every playing sound, the buzzes among them
  const double now = pf::getTimer();
  // A mosquito not yet landed is passed over: its startTime is still 0, and the whole clock would
  // be added to its reaction.
  for (auto& m : mosquitoes)
    if (m->landed) m->remainTime += now - m->startTime;
}

void Stage18Home::resumeFunction() {
  // Restarts the reaction clocks at now, as pauseFunction has already banked the time before the
  // pause. After the game's end there is nothing left to measure or to sound.
  if (!hasEnded()) {
    if (G.configs.sound) pf::audio::resume(0);
    const double now = pf::getTimer();
    for (auto& m : mosquitoes)
      if (m->landed) m->startTime = now;
  }
  PlayScene::resumeFunction();
}

// The game ended while a pause was pending: the replay only ends the pause, and the result popup the
// pause held back is the way on.
void Stage18Home::onReplayButtonTap() {
  if (isPaused() && hasEnded()) {
    // The full name is needed, since plain sfx here means stage 18's own table.
    playScene::playEffect(game::sfx::table().click);
    resumeFunction();
    return;
  }
  PlayScene::onReplayButtonTap();
}

void Stage18Home::removeAllMosquitoes() {
  for (auto& m : mosquitoes) {
    stopBuzz(*m);
    m->group->removeSelf();
  }
  mosquitoes.clear();
  for (auto& w : squashed)
    if (auto g = w.lock()) g->removeSelf();
  squashed.clear();
}

// The hits and sums are left to init's resetState; turn is not among those fields, so it goes back
// to 0 here.
void Stage18Home::clearGame() {
  removeAllMosquitoes();
  ratings_.hideAll();
  if (turnMean) turnMean->isVisible = false;
  gameTick = _tempTimer = {};
  turn = 0;
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage18Home>(); }

}  // namespace game::Stage18
