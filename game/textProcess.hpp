#pragma once
// Numbers drawn as rows of digit pictures, and texts cut by bytes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.hpp"

namespace game::textProcess {

// The decimal digits of value, units first; {0} for a value of 0 or less or not finite. A fraction is
// rounded to the nearest whole number first.
std::vector<int> filtNumber(double value);

// A new, unplaced group: one 15 × 25 digit picture per digit, the i-th from the right centred at
// x = content width − 16 × i, y 0. A value of 0 or less, or not finite, draws a single "0".
std::shared_ptr<pf::Group> exchange(double value);

// The longest start of text of at most maxBytes bytes that ends on a whole UTF-8 character.
std::string cutBytes(std::string_view text, size_t maxBytes);

}  // namespace game::textProcess
