#pragma once
// Stage 3's rules that need no scene: the stain slots, the brush track and the stain's band.
#include "platform/random.hpp"

namespace game::Stage3::rules {

constexpr int kSlots = 16;
constexpr int kPlaces = 7;
constexpr int kStartClock = 20000;
constexpr int kStep = 31;
constexpr int kDeltaTime = 60;   // frames between two periodic stain moves
constexpr float kStepX = 32;     // one brush step

// Slot k (1 to 16): column k or k − 8, upper row for 1 to 8, lower for 9 to 16.
constexpr int slotColumn(int slot) { return slot <= 8 ? slot : slot - 8; }
constexpr float slotX(int slot) { return 50.0f + 32.0f * static_cast<float>(slotColumn(slot) - 1); }
constexpr float slotY(int slot, float Y) { return slot <= 8 ? Y + 7 : Y + 57; }

constexpr float placeX(int place) { return 120.0f + 32.0f * static_cast<float>(place - 1); }
constexpr bool onTrack(float x) { return x >= placeX(1) && x <= placeX(kPlaces); }
// The place of a brush standing on the track.
constexpr int placeOf(float x) { return static_cast<int>((x - 120.0f) / 32.0f + 0.5f) + 1; }

// At place p the brush covers columns p and p + 1 of both rows.
constexpr bool covers(int place, int slot) {
  const int c = slotColumn(slot);
  return c == place || c == place + 1;
}
// The band a new stain keeps out of: columns p − 1 to p + 2 of both rows.
constexpr bool inBand(int place, int slot) {
  const int c = slotColumn(slot);
  return c >= place - 1 && c <= place + 2;
}

// A slot from 1 to 16 outside the band of the brush's place.
inline int drawSlot(int place) {
  int k = 0;
  do k = pf::random::integer(1, kSlots);
  while (inBand(place, k));
  return k;
}

}  // namespace game::Stage3::rules
