#pragma once
// Stage 10's rules, apart from the scene: postures and honks, the deal, round limits, ratings and the
// running mean.
#include <array>
#include <cmath>
#include <functional>

namespace game::Stage10::rules {

inline constexpr int kRounds = 10;
inline constexpr int kStep = 31;  // per 10 ms play-clock tick
inline constexpr std::array<float, 3> kDogX{60, 160, 260};

// Postures: 1 lying, 2 sitting, 3 standing; a dog needs 3 − posture honks to stand.
enum class Picture { Lying, Sitting, Standing };
inline constexpr int honksDue(int posture) { return 3 - posture; }
inline constexpr Picture pictureFor(int due) {
  return due >= 2 ? Picture::Lying : due == 1 ? Picture::Sitting : Picture::Standing;
}

// Dog 1 from 1 to 3, dog 2 drawn again while it equals dog 1, dog 3 free.
inline std::array<int, 3> deal(const std::function<int(int, int)>& randomInt) {
  std::array<int, 3> p{};
  p[0] = randomInt(1, 3);
  do {
    p[1] = randomInt(1, 3);
  } while (p[1] == p[0]);
  p[2] = randomInt(1, 3);
  return p;
}

// 2100 for rounds 1 to 6, 100 less for each of rounds 7 to 10.
inline constexpr int roundLimit(int round) { return round <= 6 ? 2100 : 2100 - 100 * (round - 6); }
// The tick on which a full clock falls below 0.
inline constexpr int outTick(int limit) { return limit / kStep + 1; }

// The sum over the rounds solved, rounded half up; 0 with none.
inline int mean(int sum, int solved) {
  return solved <= 0 ? 0 : static_cast<int>(std::floor(static_cast<double>(sum) / solved + 0.5));
}

}  // namespace game::Stage10::rules
