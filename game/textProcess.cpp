/*
 * Turns numbers into rows of digit pictures and shortens texts without splitting a UTF-8
 * character. exchange takes the digits from filtNumber, units first, and sets them leftwards from
 * the right edge of the content.
 */
#include "textProcess.hpp"

#include <cmath>

#include "textProcessGui.hpp"

namespace game::textProcess {
namespace {
constexpr float kDigitStep = 16;

const TextProcessGui& layout() {
  static const TextProcessGui gui = TextProcessGui::make();
  return gui;
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::vector<int> filtNumber(double value) {
  if (!std::isfinite(value)) return {0};
  double v = std::round(value);
  if (v <= 0) return {0};
  std::vector<int> digits;
  // 408 gives 8, then 0, then 4; the loop ends when the division leaves 0.
  while (v > 0) {
    digits.push_back(static_cast<int>(std::fmod(v, 10.0)));
    v = std::floor(v / 10);
  }
  return digits;
}

std::shared_ptr<pf::Group> exchange(double value) {
  const auto& gui = layout();
  auto row = std::make_shared<pf::Group>();
  row->name = "digitRow";
  float w = pf::display::contentWidth();
  auto digits = filtNumber(value);
  for (size_t i = 0; i < digits.size(); ++i) {
    auto img = pf::display::newImage(row.get(), gui.digit(digits[i]).fn, gui.size.w, gui.size.h);
    img->x = w - kDigitStep * static_cast<float>(i + 1);
    img->y = 0;
  }
  return row;
}

std::string cutBytes(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // Find the lead byte of the character the cut falls in; when that character runs past the cut,
  // drop it whole. Bytes that are no UTF-8 are cut plainly.
  size_t lead = maxBytes;
  // A character has at most three continuation bytes, so three steps back suffice. text[lead] is
  // in range because the text is longer than maxBytes.
  for (int k = 0; k < 3 && lead > 0 && continuation(static_cast<unsigned char>(text[lead])); ++k) --lead;
  if (lead == maxBytes) return std::string(text.substr(0, maxBytes));
  auto c = static_cast<unsigned char>(text[lead]);
  size_t len = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC0 && c < 0xE0 ? 2 : 1;
  // "abcé" has 5 bytes; with maxBytes 4 the lead is 3 and 3 + 2 > 4, so "abc" remains.
  size_t cut = lead + len > maxBytes && len > 1 ? lead : maxBytes;
  return std::string(text.substr(0, cut));
}

}  // namespace game::textProcess
