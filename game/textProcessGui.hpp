#pragma once
// Layout of the digit row: the picture of each digit and the size they are drawn at.
#include <array>
#include <string>

namespace game {

struct TextProcessGui {
  struct Entry {
    std::string fn;
  };
  struct Size {
    float w = 15, h = 25;
  };
  Entry n0, n1, n2, n3, n4, n5, n6, n7, n8, n9;
  Size size;

  // n0 to n9 by digit; any other value gives n0.
  const Entry& digit(int d) const;

  static TextProcessGui make();
};

}  // namespace game
