#pragma once
// Stage 16's rules, free of the scene: the judgement of a press and the clocks.

namespace game::Stage16::rules {

enum class Kind { Boy, Girl };

inline constexpr int kFirstGameClock = 20100;   // the game clock at the scene's creation
inline constexpr int kReplayGameClock = 20000;  // and after a replay
inline constexpr int kGameStep = 31;            // per 10 ms tick
inline constexpr int kTurnClock = 2000;
inline constexpr int kTurnStep = 100;           // per 100 ms tick
inline constexpr int kWarnBelow = 6000;         // the last five whole seconds
inline constexpr int kGoThreshold = 800;
inline constexpr int kTurnDelay = 500;          // closed door between turns
inline constexpr int kEndDelay = 300;           // before either popup

// The visitor drawn by random1: 1 a boy, 2 a girl.
constexpr Kind visitor(int random1) { return random1 == 1 ? Kind::Boy : Kind::Girl; }
// The figure on the left by random2: 1 the boy (girl right), 2 the girl (boy right).
constexpr Kind leftKind(int random2) { return random2 == 1 ? Kind::Boy : Kind::Girl; }
constexpr Kind rightKind(int random2) { return random2 == 1 ? Kind::Girl : Kind::Boy; }
// A press scores on the side of the figure of the other kind than the visitor, and loses on the other.
constexpr bool scores(Kind buttonKind, Kind visitorKind) { return buttonKind != visitorKind; }

}  // namespace game::Stage16::rules
