/*
 * Names the ten digit pictures by their index, 0.png to 9.png, and looks one up by digit. The
 * reference digit returns points into the layout, which must outlive it.
 */
#include "textProcessGui.hpp"

namespace game {

const TextProcessGui::Entry& TextProcessGui::digit(int d) const {
  const std::array<const Entry*, 10> all{&n0, &n1, &n2, &n3, &n4, &n5, &n6, &n7, &n8, &n9};
  return d >= 0 && d <= 9 ? *all[static_cast<size_t>(d)] : n0;
}

TextProcessGui TextProcessGui::make() {
  const std::string folder = "Images/gui/";
  TextProcessGui g;
  std::array<Entry*, 10> all{&g.n0, &g.n1, &g.n2, &g.n3, &g.n4, &g.n5, &g.n6, &g.n7, &g.n8, &g.n9};
  for (size_t i = 0; i < all.size(); ++i) all[i]->fn = folder + std::to_string(i) + ".png";
  g.size = {15, 25};
  return g;
}

}  // namespace game
