/*
 * Keeps one constant row per stage and hands it out by stage number. The values of a row fill
 * StageFacts in the order of its members, so adding or moving a member there means changing the
 * rows too.
 */
#include "game/stageFacts.hpp"

#include <cstddef>

namespace game {
namespace {

using L = LoopShape;
using R = ResultKind;
using P = PopupPlace;
// One-letter flags keep a row on one line. In row 4, for example, Y, Y, N, Y means board and
// ratings, no points display, a fail popup; -1, 0 means no warning. Star bounds rise in Points
// rows (24 to 40 in row 1) and fall in Time rows (3000 to 2600 in row 4).
constexpr bool Y = true, N = false;

// stage, loop, result, board, ratings, points, fail, warnBelow, warnSoundEvery, bounds,
// pause popup, result popup, pause at press, controls through pause
constexpr std::array<StageFacts, 18> kFacts{{
    {1, L::GameTick, R::Points, N, N, Y, N, 5000, 10, {24, 28, 32, 36, 40}, P::InView, P::InView, N, N},
    {2, L::GameTick, R::Points, N, N, Y, Y, 5000, 10, {28, 31, 34, 37, 40}, P::InView, P::InView, N, N},
    {3, L::ReadyTick, R::Points, N, N, Y, Y, 6000, 7, {20, 22, 24, 26, 28}, P::InView, P::InView, N, N},
    {4, L::ReadyTick, R::Time, Y, Y, N, Y, -1, 0, {3000, 2900, 2800, 2700, 2600}, P::InView, P::InView, N, N},
    {5, L::ReadyTick, R::Time, Y, Y, N, Y, -1, 0, {850, 800, 750, 700, 650}, P::InView, P::InView, N, N},
    {6, L::GameTick, R::Points, Y, Y, Y, Y, -1, 0, {6, 7, 8, 9, 10}, P::OverView, P::OverView, N, Y},
    {7, L::ReadyTick, R::Time, Y, Y, N, Y, -1, 0, {1250, 1200, 1150, 1100, 1050}, P::InView, P::InView, N, N},
    {8, L::GameTick, R::Time, N, N, N, N, -1, 0, {40, 35, 30, 25, 20}, P::InView, P::InView, N, N},
    {9, L::GameTick, R::Time, Y, Y, N, Y, -1, 0, {540, 510, 480, 450, 420}, P::InView, P::InView, Y, N},
    {10, L::ReadyTick, R::Time, Y, Y, N, Y, -1, 0, {1150, 1100, 1050, 1000, 950}, P::InView, P::InView, N, N},
    {11, L::GameTick, R::Points, N, N, Y, N, -1, 0, {200, 280, 360, 440, 520}, P::InView, P::InView, N, N},
    {12, L::GameTick, R::Time, N, Y, N, Y, -1, 0, {480, 450, 420, 390, 360}, P::InView, P::InView, N, Y},
    {13, L::ReadyTick, R::Points, N, N, Y, Y, 6000, 7, {42, 46, 50, 54, 58}, P::InView, P::InView, N, N},
    {14, L::GameTick, R::Points, N, N, Y, N, -1, 0, {160, 180, 200, 220, 240}, P::InView, P::InView, N, Y},
    {15, L::GameTick, R::Time, N, Y, N, Y, -1, 0, {820, 790, 760, 730, 700}, P::InView, P::InView, N, Y},
    {16, L::ReadyTick, R::Points, N, N, Y, Y, 6000, 0, {25, 28, 31, 34, 37}, P::InView, P::InView, N, N},
    {17, L::GameTick, R::Points, Y, Y, N, N, -1, 0, {6, 7, 8, 9, 10}, P::InView, P::OverView, N, Y},
    {18, L::GameTick, R::Time, N, Y, N, Y, -1, 0, {680, 620, 560, 500, 440}, P::InView, P::InView, N, Y},
}};

}  // namespace

// The index is the stage less one, so rows must stay in stage order; the `stage` value inside a
// row is not consulted. Stage 18 reads kFacts[17], while 0 and 19 both give kFacts[0].
const StageFacts& stageFacts(int stage) {
  return stage >= 1 && stage <= 18 ? kFacts[static_cast<std::size_t>(stage - 1)] : kFacts[0];
}

}  // namespace game
