#pragma once
// Stage 17's rules that need no scene: the deal of the three buttons, the rows' geometry, the round
// tick's phases, the targets of a lit pair and the judgement of a press, ratings and results.
#include <array>

#include "game/playScene.hpp"

namespace game::Stage17::rules {

inline constexpr int kButtonKinds = 6;  // kinds 1 to 6 stand on buttons
inline constexpr int kFoodKinds = 7;    // kind 7 never does
inline constexpr int kFirstRow = 8;     // row length of round 1, one more each round
inline constexpr int kRounds = 10;
inline constexpr int kNone = 0;         // no kind: an unlit food, kind 7, a closed target

// The three buttons' kinds, left to right: the first from 1 to 6, the second from the five others, the
// third from the four kinds on neither, each equally likely (one draw each, an index into what is left).
std::array<int, 3> dealButtons();
// A food's kind, 1 to 7.
int drawFood();

// Food i (1 to n) within the rows: i × W / 4 + 20 × (i − 1).
float foodX(int i, float contentWidth);
// Where both rows start and end their slide, and its time.
float slideFromX(int n, float contentWidth);
float slideToX(float contentCentreX);
int slideTime(int n);

// The lit zone: the spotlight frame's x plus or minus half its width, both ends included.
bool inLitZone(float screenX, float frameX, float frameWidth);

// The round tick with t = −100 × k on tick k: lead-in, pass, or the round's end.
enum class TickPhase { LeadIn, Pass, End };
TickPhase tickPhase(int t, int n);
int endTick(int n);  // 15 × n − 9

// The kind a lit food lights: none for kind 7.
int litKind(int foodKind);

struct Targets {
  int lower = kNone, upper = kNone;
  bool open() const { return lower != kNone || upper != kNone; }
};
// Each lit kind that one of the buttons shows becomes a target.
Targets countItem(int litLower, int litUpper, const std::array<int, 3>& buttons);

// A press of a button of `kind`: closes the lower target, else the upper one, else loses.
enum class Press { ClosedLower, ClosedUpper, Wrong };
Press judge(Targets& t, int kind);

// A cleared pair's reaction time: perfect below 1000 ms, good below 2000, ok from 2000.
Ratings::Kind rate(double reactionMs);

// The round's mean: the round sum over n, rounded half up (pairs without a target count 0).
int roundMean(double roundSum, int n);

inline constexpr playScene::StarBounds kLabels{6, 7, 8, 9, 10};
struct Result {
  int value, stars;
};
// A game lost in round r: r − 1 points and max(0, r − 6) stars; ten rounds survived: 10 and 5.
Result lostIn(int round);
Result survived();

}  // namespace game::Stage17::rules
