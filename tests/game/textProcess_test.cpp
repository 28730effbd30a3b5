/*
 * Checks how numbers are split into digits and laid out as rows of pictures, and how text is cut
 * to a byte limit without splitting a UTF-8 character. Row cases go through draw(), which flattens
 * a row into file names and centres, so a whole row compares with one ==. Digit lists run units
 * first in both the row and the plain digit tests. The last two tests need no display and use no
 * fixture.
 */
#include "game/textProcess.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "support/headless_fixture.hpp"

using namespace pf;
namespace tp = game::textProcess;

namespace {
// Digit files and centres of a row, left to right in child order (units first).
struct Drawn {
  std::vector<std::string> files;
  std::vector<float> xs;
  bool operator==(const Drawn&) const = default;
};
// Size and y are checked here for each digit, so the tables list only files and x. The static_cast
// holds only while a row's children are all Images.
Drawn draw(double v) {
  Drawn d;
  auto row = tp::exchange(v);
  for (auto& c : row->children()) {
    auto& img = static_cast<const Image&>(*c);
    d.files.push_back(img.file);
    d.xs.push_back(img.x);
    EXPECT_FLOAT_EQ(img.width, 15);
    EXPECT_FLOAT_EQ(img.height, 25);
    EXPECT_FLOAT_EQ(img.y, 0);
  }
  return d;
}
std::string f(int d) { return "Images/gui/" + std::to_string(d) + ".png"; }
}  // namespace

using DigitRowTest = HeadlessTest;

TEST_F(DigitRowTest, DigitsStandSixteenUnitsApartFromTheRightEnd) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    double value;
    Drawn drawn;
  };
  // The units digit stands at 304, which is 320 - 16, and each higher place 16 further left.
  // Negative, NaN and infinite values show a single 0, and fractions round first: 12.6 becomes 13,
  // drawn as 3 then 1.
  const std::vector<Row> rows = {
      {0, {{f(0)}, {304}}},
      {-5, {{f(0)}, {304}}},
      {7, {{f(7)}, {304}}},
      {10, {{f(0), f(1)}, {304, 288}}},
      {1234, {{f(4), f(3), f(2), f(1)}, {304, 288, 272, 256}}},
      {12.3, {{f(2), f(1)}, {304, 288}}},
      {12.6, {{f(3), f(1)}, {304, 288}}},
      {19.6, {{f(0), f(2)}, {304, 288}}},  // rounded first: 20, no place left without a picture
      {0.4, {{f(0)}, {304}}},
      {nan, {{f(0)}, {304}}},
      {inf, {{f(0)}, {304}}},
      {-inf, {{f(0)}, {304}}},
  };
  for (const auto& r : rows) EXPECT_EQ(draw(r.value), r.drawn) << r.value;

  // Seven digits put the leftmost centre at 320 - 7 * 16 = 208. The width is six steps of 16 plus
  // one picture of 15, so 111.
  auto seven = tp::exchange(9876543);
  ASSERT_EQ(seven->numChildren(), 7u);
  EXPECT_FLOAT_EQ(seven->child(6)->x, 320 - 112);
  auto b = seven->contentBounds();
  ASSERT_TRUE(b);
  EXPECT_FLOAT_EQ(b->width(), 111);
  EXPECT_EQ(seven->parent(), nullptr);  // the caller places it
}

TEST(DigitsTest, LargeWholeNumbersKeepEveryDigit) {
  // This is 2^53 - 1, the end of the range where a double holds each whole number exactly, and it
  // is far past what an int can hold.
  EXPECT_EQ(tp::filtNumber(9007199254740991.0),
            (std::vector<int>{1, 9, 9, 0, 4, 7, 4, 5, 2, 9, 9, 1, 7, 0, 0, 9}));
  EXPECT_EQ(tp::filtNumber(100), (std::vector<int>{0, 0, 1}));
}

TEST(CutBytesTest, CutsAtTheLastWholeCharacter) {
  struct Row {
    std::string text;
    size_t n;
    std::string cut;
  };
  const std::string e = "\xC3\xA9";          // é, 2 bytes
  const std::string viet = "\xE1\xBA\xA1";   // ạ, 3 bytes
  const std::string emoji = "\xF0\x9F\x98\x80";  // 4 bytes
  const std::vector<Row> rows = {
      {"Welcome", 8, "Welcome"},
      {"abcdefghij", 8, "abcdefgh"},
      {"abcdefg" + e, 8, "abcdefg"},        // é would straddle byte 8
      {"abcdef" + e + "x", 8, "abcdef" + e},  // é ends exactly on byte 8
      {"Ng" + viet + "c Anh", 4, "Ng"},
      {"Ng" + viet + "c Anh", 5, "Ng" + viet},
      {"a" + emoji + "b", 4, "a"},
      {"a" + emoji + "b", 5, "a" + emoji},
      {"", 8, ""},
      {"abc", 0, ""},
      {"ab\x80\x80\x80\x80\x80z", 4, "ab\x80\x80"},  // not UTF-8: plain byte cut
  };
  for (const auto& r : rows) EXPECT_EQ(tp::cutBytes(r.text, r.n), r.cut) << r.text << " / " << r.n;
}
