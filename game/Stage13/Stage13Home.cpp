#include "game/Stage13/Stage13Home.hpp"

#include "game/Stage13/sfx.hpp"
#include "game/content.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"

namespace game::Stage13 {

namespace {
// Must equal the cell spacing in cellX, or each hop would leave the row a little further off the
// girl.
constexpr float kCellStep = 45;
// An effect at half volume: the volume belongs to this play, the channel's next play starts at full.
void playHalf(const pf::audio::Sound& s) { playScene::playEffect(s, {0, 0.5f}); }
}  // namespace

Stage13Home::Stage13Home() : Stage(13), gui_(Stage13HomeGui::make()) {
  goThreshold = 800;
  dealClockText = "20:00";  // the text it was given; the first tick shows the count
}

// Plays its frames once at half scale and does not remove the sprite afterwards; the caller keeps
// the handle so that removeAnimations can.
std::shared_ptr<pf::Sprite> Stage13Home::sheet(const std::string& file, double fw, double fh, int frames,
                                               const std::string& seq, double ms, float x, float y,
                                               pf::Group& parent) {
  pf::SheetOptions o;
  o.file = file;
  o.frameWidth = fw;
  o.frameHeight = fh;
  o.numFrames = frames;
  pf::SpriteSequence s;
  s.name = seq;
  s.start = 1;
  s.count = frames;
  s.time = ms;
  s.loopCount = 1;
  auto sp = pf::display::newSprite(&parent, o, {s});
  sp->setSequence(seq);
  sp->x = x;
  sp->y = y;
  sp->xScale = sp->yScale = 0.5f;
  sp->play();
  return sp;
}

void Stage13Home::buildView(pf::Group& view) {
  const auto& frame = frameGui();
  clearControls();
  cellPictures_.clear();
  giftPictures_.clear();
  jump_ = splash_ = fallSplash_ = nullptr;
  _trans = {};
  themeMusic = sfx::table().themeMusic;
  actionSound = sfx::table().actionSound;

  layout::image(view, FrameGui::bg(13), "bg");
  auto box = layout::image(view, frame.bgroundTime, "bgroundTime");
  box->isVisible = false;
  auto goEntry = frame.go;
  goEntry.x = gui_.goAt.x;
  goEntry.y = gui_.goAt.y;
  goImage = layout::image(view, goEntry, "go");
  goImage->isVisible = false;
  for (int k = 0; k < 7; ++k) {
    auto w = layout::image(view, gui_.empty, "water");
    w->x = gui_.empty.x + kCellStep * static_cast<float>(k);
  }
  clock = makeClock(view, gui_.txtTimePlay, sfx::table().timeOut);
  clock.box->removeSelf();  // the box stands under Go and the water, the text over them
  clock.box = box;
  clock.text->name = "txtTimePlay";
  points_ = makePoints(view);
  bonus3_ = layout::image(view, gui_.bonus3, "bonus3");
  bonus3_->isVisible = false;
  blueButton_ = layout::image(view, gui_.btnBlueFloat, "btnBlueFloat");
  blueButton_->isVisible = false;
  redButton_ = layout::image(view, gui_.btnRedFloat, "btnRedFloat");
  redButton_->isVisible = false;
  makePauseButton(view, frame.btnPause);
  makeReplayButton(view, frame.btnReplay);
  // The layers are made in drawing order: row, landing splash, girl, and last topLayer_, which
  // puts the fall splash in front of her.
  rowGroup_ = pf::display::newGroup(&view);
  rowGroup_->name = "row";
  splashLayer_ = pf::display::newGroup(&view);
  girlLayer_ = pf::display::newGroup(&view);
  person_ = layout::image(*girlLayer_, gui_.person, "person");
  person_->isVisible = false;
  points_.layer->toFront();
  topLayer_ = pf::display::newGroup(&view);

  addControl(blueButton_, 90, 90, [this](const pf::TouchEvent& e) { onTouchButton(1, e); }, Vibrate::OnEveryEvent);
  addControl(redButton_, 90, 90, [this](const pf::TouchEvent& e) { onTouchButton(2, e); }, Vibrate::OnEveryEvent);
}

void Stage13Home::clearRow() {
  for (auto& c : cellPictures_)
    if (c) c->removeSelf();
  for (auto& g : giftPictures_)
    if (g) g->removeSelf();
  cellPictures_.clear();
  giftPictures_.clear();
  row = {};
}

void Stage13Home::removeAnimations() {
  for (auto* s : {&jump_, &splash_, &fallSplash_}) {
    if (*s) (*s)->removeSelf();
    *s = nullptr;
  }
}

void Stage13Home::resetGame() {
  bonus3_->isVisible = false;
  clearRow();
  // Goes back to 0 together with rowGroup_->x below: the rules read position, the picture follows
  // x, and the two must agree.
  position = 0;
  points = 0;
  clockOut = false;
  fell = false;
  clock.text->setText("20:00");
  clock.text->isVisible = false;
  clock.box->isVisible = false;
  goImage->isVisible = false;
  person_->isVisible = false;
  points_.show(0);
  points_.hide();
  removeAnimations();
  _trans = {};
  blueButton_->isVisible = redButton_->isVisible = false;
  rowGroup_->x = 0;
}

void Stage13Home::clearGame() {
  // What replay stops of the old game beyond the frame's timers and moves: the hop's pictures.
  removeAnimations();
  person_->isVisible = false;
}

void Stage13Home::transitionFloat() {
  clearRow();
  row = rules::makeRow([](int lo, int hi) { return pf::random::integer(lo, hi); });
  const float y = contentSize().Y + 90;
  cellPictures_.assign(static_cast<size_t>(row.size()) + 1, nullptr);
  for (int k = 1; k <= row.size(); ++k) {
    const rules::Cell& c = *row.at(k);
    const auto& tpl = c.gap ? gui_.empty : c.color == "red" ? gui_.redFloat : gui_.blueFloat;
    auto pic = pf::display::newImage(rowGroup_.get(), tpl.fn, tpl.w, tpl.h);
    pic->x = rules::cellX(k);
    pic->y = y;
    cellPictures_[static_cast<size_t>(k)] = pic;
  }
  for (int k : row.giftCells) {
    const rules::Cell* c = row.at(k);
    if (!c) continue;
    const auto& g = gui_.gift[static_cast<size_t>(c->giftPicture - 1)];
    auto pic = pf::display::newImage(rowGroup_.get(), g.fn, g.w, g.h);
    pic->x = rules::cellX(k);
    pic->y = contentSize().Y + 70;
    pic->name = "gift";
    giftPictures_.push_back(pic);
  }
  rowGroup_->x = 0;
  rowGroup_->y = 0;
}

void Stage13Home::dealRound() {
  transitionFloat();
  person_->isVisible = true;
  points_.show(points);
  blueButton_->isVisible = redButton_->isVisible = true;
}

// Acts on the release only. The slide and the jump picture get the same time, 300 or 400 ms, so
// the hop looks finished when land runs.
void Stage13Home::onTouchButton(int id, const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Ended) return;
  removeAnimations();
  if (id == 1) {
    startHop(1, 300);
    animationJump1();
  } else {
    startHop(2, 400);
    animationJump2();
  }
}

void Stage13Home::startHop(int cells, double ms) {
  // Off at once, so a second release in this frame starts no second hop.
  detachControls();
  pf::TweenParams p;
  p.time = ms;
  // Relative to where the row is now: a two-cell hop from x = -45 ends at -135.
  p.x = rowGroup_->x - kCellStep * static_cast<float>(cells);
  p.onStart = [this](const std::shared_ptr<pf::DisplayObject>&) { onStartGenerate(); };
  p.onComplete = [this, cells](const std::shared_ptr<pf::DisplayObject>&) {
    _trans = {};
    if (cells == 1) onFinishGenerateBlue();
    else onFinishGenerateRed();
  };
  // Moves ahead while the picture is still sliding; land reads it at the slide's end. From
  // position 0 a red hop makes it 2, so she lands on cell 4.
  position += cells;
  _trans = move(rowGroup_, std::move(p));
}

void Stage13Home::onStartGenerate() { detachControls(); }

void Stage13Home::animationJump1() {
  person_->isVisible = false;
  jump_ = sheet("Images/Stage13/action-20.png", 174, 400, 4, "jump", 300, person_->x, person_->y, *girlLayer_);
  jump_->name = "jump";
}

void Stage13Home::animationJump2() {
  person_->isVisible = false;
  jump_ = sheet("Images/Stage13/action-20.png", 174, 400, 4, "jump", 400, person_->x, person_->y, *girlLayer_);
  jump_->name = "jump";
}

void Stage13Home::animationDownWater() {
  playScene::playEffect(sfx::table().splashWater);
  fallSplash_ = sheet("Images/Stage13/splash-water 001.png", 209.4, 198, 5, "down water", 400, person_->x,
                      person_->y + 65, *topLayer_);
  fallSplash_->name = "fallSplash";
  person_->isVisible = false;
}

void Stage13Home::animationBlueFloat() {
  splash_ = sheet("Images/Stage13/splash-water1.png", 209.4, 198, 5, "down water", 400, 70, contentSize().Y + 78.5f, *splashLayer_);
  splash_->name = "splashBlue";
}

void Stage13Home::animationRedFloat() {
  splash_ = sheet("Images/Stage13/splash-water2.png", 209.4, 198, 5, "down water", 400, 70, contentSize().Y + 78.5f, *splashLayer_);
  splash_->name = "splashRed";
}

void Stage13Home::onFinishGenerateBlue() { land(1); }
void Stage13Home::onFinishGenerateRed() { land(2); }

// Ends a landing: the float hidden by land comes back and the controls return. The cell is checked
// again when the timer fires, since clearRow may have emptied the pictures by then.
void Stage13Home::afterLanding(pf::TimerHandle& slot, int cell) {
  cancelTimer(slot);
  slot = after(100, [this, cell] {
    if (cell >= 1 && cell < static_cast<int>(cellPictures_.size()) && cellPictures_[static_cast<size_t>(cell)])
      cellPictures_[static_cast<size_t>(cell)]->isVisible = true;
    if (!clockOut && !fell) attachControls();
  });
}

void Stage13Home::land(int cells) {
  person_->isVisible = true;
  if (jump_) jump_->removeSelf();
  jump_ = nullptr;
  // After the win popup has opened a late landing changes nothing.
  if (hasEnded()) return;
  playHalf(sfx::table().jumpSound);
  const int k = cellUnder();
  rules::Cell* c = row.at(k);  // past the row's end she lands as on a float
  if (c && c->gap) {
    // Once the clock has run out the game's end is already on its way: no fall, no second popup.
    if (!clockOut) {
      fell = true;
      animationDownWater();
      cancelTimer(timer_countdown);
      detachControls();
      lost_ = true;
      timeover = after(200, [this] { gameOver(); });
    }
    points_.show(points);
    return;
  }
  if (k >= 1 && k < static_cast<int>(cellPictures_.size()) && cellPictures_[static_cast<size_t>(k)])
    cellPictures_[static_cast<size_t>(k)]->isVisible = false;
  if (cells == 1 || !c || c->color != "red") animationBlueFloat();
  else animationRedFloat();
  points += cells;
  if (c && c->gift) {
    bonus3_->isVisible = true;
    playHalf(sfx::table().bonusGetBikini);
    for (size_t i = 0; i < row.giftCells.size() && i < giftPictures_.size(); ++i)
      if (row.giftCells[i] == k && giftPictures_[i]) giftPictures_[i]->isVisible = false;
    points += 3;
    cancelTimer(timerBonus3);
    timerBonus3 = after(300, [this] { bonus3_->isVisible = false; });
  }
  afterLanding(cells == 1 ? timeFloat12 : timeFloat22, k);
  points_.show(points);
}

void Stage13Home::onClockOut() {
  clockOut = true;
  playScene::playEffect(sfx::table().timeStop);
  // These timers would give the controls back after time is up.
  cancelTimer(timeFloat12);
  cancelTimer(timeFloat22);
  detachControls();
  // A hop still in the air may land within these 200 ms and add its points. It then starts a new
  // landing timer, which is why afterLanding tests clockOut too.
  timefinish = after(200, [this] { finishedGame(); });
}

void Stage13Home::finishedGame() {
  playScene::stopAllSound();
  clearRow();
  finishWin(points);
}

// A fall reports 0, whatever points were collected before it.
void Stage13Home::gameOver() {
  playScene::stopAllSound();
  clearRow();
  finishFail(0);
}

std::shared_ptr<pf::Scene> makeHome() { return std::make_shared<Stage13Home>(); }

}  // namespace game::Stage13
