#pragma once
// What each of the eighteen play scenes takes of the frame: a part of each stage's row (game/stages.cpp).
#include <array>

namespace game {

enum class LoopShape { GameTick, ReadyTick };
enum class ResultKind { Points, Time };  // points: higher is better; time: lower is better
// Where a popup's group goes: into the scene's view, or into a group of its own over the whole view.
enum class PopupPlace { InView, OverView };

struct StageFacts {
  int stage = 0;
  LoopShape loop = LoopShape::GameTick;
  ResultKind result = ResultKind::Points;
  bool board = false;          // between-round board and round number
  bool ratings = false;        // perfect / good / ok pictures
  bool pointsDisplay = false;  // digit row with `pts`
  bool failPopup = false;
  int warnBelow = -1;          // last-seconds warning below this count; -1: none
  int warnSoundEvery = 0;      // `timeOut` every n-th warning tick; 0: none
  std::array<int, 5> bounds{};  // star bounds, as the win popup prints them
  PopupPlace pausePopup = PopupPlace::InView;
  PopupPlace resultPopup = PopupPlace::InView;
  bool pauseAtPress = false;         // the pause function runs before the popup is built
  bool controlsThroughPause = false;  // game controls keep their handlers (the backdrop takes touches)
};

// Stages 1 to kStageCount; any other number gives stage 1's row.
const StageFacts& stageFacts(int stage);
inline bool isTimeStage(int stage) { return stageFacts(stage).result == ResultKind::Time; }

}  // namespace game
