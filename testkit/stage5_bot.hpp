#pragma once
// A player of stage 5 that reads only the display tree: the shown figure's picture and the three slot
// buttons' pictures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage5bot {

namespace hl = pf::headless;

inline const char* const kColours[] = {"blue", "green", "purple", "red", "yellow"};

// The colour shown by the figure, "" when none shows.
inline std::string shownColour() {
  for (const char* c : kColours)
    if (!hl::visibleByFile(std::string("Images/Stage5/") + c + ".png").empty()) return c;
  return "";
}

// The colour of slot s's button (1 to 3), from its picture "Images/Stage5/btnBlue.png".
inline std::string slotColour(int s) {
  auto b = std::dynamic_pointer_cast<pf::Image>(hl::findByName("slot" + std::to_string(s)));
  if (!b) return "";
  std::string f = b->file;  // ".../btnXxx.png"
  auto p = f.find("btn");
  std::string c = f.substr(p + 3, f.size() - p - 7);
  c[0] = static_cast<char>(c[0] - 'A' + 'a');
  return c;
}

// Plays each round `wait(round)` frames after its deal: the two taps it owes, or, in round `missRound`,
// one tap on a button of another colour (or none when every button shows the colour: then the clock
// runs out). Stops when done() holds or after maxFrames.
struct Bot {
  std::function<int(int round)> wait = [](int) { return 0; };
  int missRound = 0;  // 0: never miss
  int round = 0;

  void tap(int slot, int id) {
    botsupport::pressOn(hl::findByName("slot" + std::to_string(slot)), id);
    hl::step(1);
  }

  void play(const std::function<bool()>& done, int maxFrames = 3000) {
    std::shared_ptr<pf::DisplayObject> seen;
    int64_t end = hl::frame() + maxFrames;
    while (!done() && hl::frame() < end) {
      auto s1 = hl::findByName("slot1");
      if (!s1 || s1 == seen) {
        hl::step(1);
        continue;
      }
      seen = s1;
      ++round;
      hl::step(wait(round));
      std::string c = shownColour();
      std::vector<int> right, wrong;
      for (int s = 1; s <= 3; ++s) (slotColour(s) == c ? right : wrong).push_back(s);
      if (round == missRound) {
        if (!wrong.empty()) tap(wrong.front(), 3);
        continue;
      }
      if (right.size() == 1) right.push_back(right.front());
      for (int s : right) tap(s, 3);
    }
  }
};

}  // namespace stage5bot
