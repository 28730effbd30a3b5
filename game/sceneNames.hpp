#pragma once
// The game's scene names, written once: modules go to scenes through these, never through literals.
#include <string>

namespace game::scenes {

inline const std::string kLoading = "loading";
inline const std::string kHome = "Home.Home";
inline std::string stageIntro(int stage) {
  const std::string n = std::to_string(stage);
  return "Stage" + n + ".Stage" + n + "Intro";
}
inline std::string stageHome(int stage) {
  const std::string n = std::to_string(stage);
  return "Stage" + n + ".Stage" + n + "Home";
}

}  // namespace game::scenes
