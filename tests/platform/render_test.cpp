#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"
#include "platform/screenshot.hpp"
#include "platform/sdl/text.hpp"
#include "platform/settings.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"
#include "support/screenshots.hpp"

using namespace pf;

namespace {

using testsupport::Rgb;

// Reloads the settings once the environment is back, so later tests see the real folder again.
struct SettingsReload {
  ~SettingsReload() { settings::reload(); }
};

class RenderTest : public HeadlessTest {
 protected:
  // The order matters: fonts and settings.json must be in the folder before the settings are
  // reloaded, and the reload comes before the base fixture starts. The font copies throw when a
  // system font is absent, so these tests need both fonts installed.
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("fonts"));
    fs::create_directories(dir.file("Images"));
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir.file("fonts/DejaVuSans.ttf"));
    fs::copy_file("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", dir.file("fonts/Comfortaa-Bold.ttf"));
    // The build's settings, with the font map pointing at the fonts copied here.
    nlohmann::json conf = nlohmann::json::object();
    // With exceptions turned off, a broken file parses to a discarded value, which is no object
    // and so is replaced by an empty one below.
    if (std::ifstream in(MIRALUNE_DEFAULT_ASSETS "/settings.json"); in) conf = nlohmann::json::parse(in, nullptr, false);
    if (!conf.is_object()) conf = nlohmann::json::object();
    conf["fonts"] = {{"Forte", "fonts/Comfortaa-Bold.ttf"}, {"native.systemFont", "fonts/DejaVuSans.ttf"}};
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the reload reads it.
    std::ofstream(dir.file("settings.json")) << conf.dump();
    settings::reload();
    HeadlessTest::SetUp();
    sdl::installTextMeasurer();
  }

  // A picture of columns: column x gets the colour of its band, bands bandWidth pixels wide.
  void picture(const std::string& name, int w, int h, const std::vector<Rgb>& bands, double bandWidth = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int x = 0; x < w; ++x) {
      // With a band width of 25.5, column 25 falls in band 0, column 26 in band 1 and column 51 in
      // band 2. A width of 0 paints everything in the first colour.
      size_t band = bandWidth > 0 ? static_cast<size_t>(std::floor(x / bandWidth)) : 0;
      // Columns past the last band keep its colour; the list must not be empty, as size() - 1
      // would wrap.
      const Rgb& c = bands[std::min(band, bands.size() - 1)];
      SDL_Rect col{x, 0, 1, h};
      SDL_FillRect(s, &col, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, dir.file(name).c_str()), 0);
    SDL_FreeSurface(s);
  }

  // Renders and loads the screenshot, kept under the test's name; pixel() reads it at content coordinates.
  void shoot() {
    shot = testsupport::shootPicture(dir, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(shot);
  }
  Rgb pixel(float cx, float cy) const {
    // Content is 320 wide and the shot 360, a scale of 1.125. The scaled height, 640.125, is
    // centred on 640, which shifts y by -0.0625: content (80, 80) reads pixel (90, 89).
    float s = 360.0f / 320.0f;
    int px = static_cast<int>(cx * s), py = static_cast<int>(cy * s + (640 - 569 * s) / 2);
    px = std::clamp(px, 0, shot.width() - 1);
    py = std::clamp(py, 0, shot.height() - 1);
    return shot.at(px, py);
  }
  // Pixels of the box (content units) brighter than the given level in every channel.
  int brightPixels(float x0, float y0, float x1, float y1, int level = 200) const {
    int n = 0;
    // Half a content unit is about 0.56 pixels, so one pixel can be counted more than once. The
    // result is a number of samples, four for each square unit.
    for (float y = y0; y < y1; y += 0.5f)
      for (float x = x0; x < x1; x += 0.5f) {
        Rgb c = pixel(x, y);
        n += c.r > level && c.g > level && c.b > level;
      }
    return n;
  }
  testsupport::TempDir dir;
  // Members are destroyed in reverse order: assets restores the environment, then this reloads the
  // settings. Declared after assets, it would reload while the variable still named the temporary
  // folder.
  SettingsReload reloadAfter;
  testsupport::ScopedEnv assets{"MIRALUNE_ASSETS", dir.path()};
  testsupport::Picture shot;
};

::testing::AssertionResult near(Rgb got, Rgb want, int tol = 12) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

// The background rect's fill in bytes: 0.2 × 255 is 51 and 0.25 × 255 rounds to 64.
const Rgb kBackground{51, 51, 64};
const Rgb kRed{230, 20, 20}, kGreen{20, 200, 40}, kBlue{30, 40, 220}, kYellow{240, 220, 20}, kWhite{255, 255, 255};

}  // namespace

TEST_F(RenderTest, SceneOfEveryKindShowsEachWhereItBelongs) {
  picture("Images/red.png", 20, 20, {kRed});
  picture("Images/white.png", 16, 16, {kWhite});
  // Four frames of 25.5 pixels: red, green, blue, yellow.
  picture("Images/sheet.png", 102, 30, {kRed, kGreen, kBlue, kYellow}, 25.5);
  setLogCapture(true);

  // Covers the whole content area and is made first, so the other objects are drawn over it.
  auto bg = display::newRect(nullptr, 160, 284.5f, 320, 569);
  bg->setFillColor(0.2f, 0.2f, 0.25f);

  // A 20 × 20 picture turned 45° inside a group scaled twice: a diamond reaching 28 units from (80, 80).
  auto scaled = display::newGroup();
  scaled->x = 80;
  scaled->y = 80;
  scaled->xScale = scaled->yScale = 2;
  auto turned = display::newImage(scaled.get(), "Images/red.png", 20, 20);
  turned->rotation = 45;

  auto sprite = display::newSprite(nullptr, {"Images/sheet.png", 25.5, 30, 4}, {{"all", 1, 4, {}, 400, 0}});
  sprite->x = 240;
  sprite->y = 80;
  sprite->xScale = sprite->yScale = 2;
  // Frames count from 1, so frame 3 is the blue one, cut from 51 to 76.5 in the sheet. Both of its
  // neighbours could bleed in at the edges.
  sprite->setFrame(3);

  auto text = display::newText(nullptr, "Miralune - Bắt đầu chơi ngay!!!", 160, 190, "Forte", 20, 150);
  auto rounded = display::newRoundedRect(nullptr, 80, 300, 100, 60, 20);
  rounded->setFillColor(kYellow.r / 255.0f, kYellow.g / 255.0f, kYellow.b / 255.0f);
  auto tinted = display::newImage(nullptr, "Images/white.png", 60, 60);
  tinted->x = 240;
  tinted->y = 300;
  tinted->tint = {0, 1, 0, 1};
  auto missing = display::newImage(nullptr, "Images/none.png", 120, 50);
  missing->x = 90;
  missing->y = 420;

  // Half alpha through a group; a clipped group whose child is far larger than its clip.
  auto faded = display::newGroup();
  faded->alpha = 0.5f;
  auto half = display::newRect(faded.get(), 240, 420, 40, 40);
  auto clipped = display::newGroup();
  clipped->x = 160;
  clipped->y = 510;
  // The clip is in the group's own coordinates: around (160, 510) it leaves 120 to 200 across and
  // 490 to 530 down.
  clipped->clip = Bounds{-40, -20, 40, 20};
  auto big = display::newRect(clipped.get(), 0, 0, 300, 120);
  big->setFillColor(kBlue.r / 255.0f, kBlue.g / 255.0f, kBlue.b / 255.0f);

  shoot();

  EXPECT_TRUE(near(pixel(80, 80), kRed));
  // 24 units from the centre is outside the unturned half width of 20 but inside the diamond's 28.
  EXPECT_TRUE(near(pixel(104, 80), kRed)) << "turned: reaches past the unturned half width";
  EXPECT_TRUE(near(pixel(80, 56), kRed));
  // The offsets 17 and 17 add up to 34, beyond the diamond's 28, although an unturned square would
  // cover the point.
  EXPECT_TRUE(near(pixel(97, 97), kBackground)) << "turned: the unturned corner stays empty";

  EXPECT_TRUE(near(pixel(240, 80), kBlue)) << "sprite frame 3";
  // The doubled frame reaches 25.5 units to each side, so 22 is close to the edge and 30 is
  // outside.
  EXPECT_TRUE(near(pixel(240 - 22, 80), kBlue)) << "sprite: no green from frame 2";
  EXPECT_TRUE(near(pixel(240 + 22, 80), kBlue)) << "sprite: no yellow from frame 4";
  EXPECT_TRUE(near(pixel(240 + 30, 80), kBackground));

  // The text wraps to at least two lines, and both show.
  EXPECT_FLOAT_EQ(text->width, 150);
  EXPECT_GT(text->height, 40);
  // The text is centred on y = 190. Each half of its box must hold bright samples, and the strip
  // just above must hold none.
  float top = 190 - text->height / 2;
  EXPECT_GT(brightPixels(85, top, 235, top + text->height / 2), 60);
  EXPECT_GT(brightPixels(85, top + text->height / 2, 235, top + text->height), 60);
  EXPECT_EQ(brightPixels(85, top - 12, 235, top - 2), 0);

  EXPECT_TRUE(near(pixel(80, 300), kYellow));
  EXPECT_TRUE(near(pixel(32, 300), kYellow));
  // The corner's circle has radius 20 around (50, 290); this point is about 25 away from it.
  EXPECT_TRUE(near(pixel(32, 272), kBackground)) << "rounded corner";

  EXPECT_TRUE(near(pixel(240, 300), {0, 255, 0})) << "tinted white picture";

  // Placeholder: a grey box with a dark edge and its file name written in it.
  EXPECT_TRUE(near(pixel(34, 400), {142, 142, 153}));
  // The box spans 30 to 150 across, so 30.5 lies on its edge line while 34 above is inside.
  EXPECT_TRUE(near(pixel(30.5f, 420), {64, 64, 77}));
  int dark = 0;
  for (float x = 40; x < 140; x += 0.5f)
    for (float y = 410; y < 430; y += 0.5f) {
      Rgb c = pixel(x, y);
      dark += c.r < 90 && c.g < 90;
    }
  EXPECT_GT(dark, 50) << "file name";
  auto lines = capturedLog();
  setLogCapture(false);
  // Looks for the file name instead of counting all lines, so other messages do not disturb the
  // check.
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Images/none.png") != std::string::npos; }),
            1);

  // Half white over the background: (255 + 51) / 2 is 153 and (255 + 64) / 2 is 159.5.
  EXPECT_TRUE(near(pixel(240, 420), {153, 153, 159})) << "white at half alpha";
  EXPECT_TRUE(near(pixel(160, 510), kBlue));
  EXPECT_TRUE(near(pixel(195, 525), kBlue));
  EXPECT_TRUE(near(pixel(205, 510), kBackground)) << "clipped";
  EXPECT_TRUE(near(pixel(160, 535), kBackground)) << "clipped";
}

// Frames bounded by whole pixels of the sheet: each placement shows its own frame and none of its
// neighbours', turned and mirrored with the object, at its tint and alpha.
TEST_F(RenderTest, WholePixelSpriteFramesShowOnlyTheirFrame) {
  // Four frames of 20 x 10 pixels: red, green, blue, yellow.
  picture("Images/sheet.png", 80, 10, {kRed, kGreen, kBlue, kYellow}, 20);
  auto bg = display::newRect(nullptr, 160, 284.5f, 320, 569);
  bg->setFillColor(0.2f, 0.2f, 0.25f);
  struct Placed {
    int frame;
    float rotation, xScale, alpha;
    Rgb want;
    const char* what;
  };
  const Placed cases[] = {{2, 0, 2, 1, kGreen, "plain"},
                          {3, 90, 2, 1, kBlue, "turned a quarter"},
                          {4, 0, -2, 1, kYellow, "mirrored"},
                          {1, 30, 2, 0.5f, {140, 35, 38}, "turned a little, at half alpha"}};
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto sp = display::newSprite(nullptr, {"Images/sheet.png", 20, 10, 4}, {{"all", 1, 4, {}, 400, 0}});
    sp->x = 80 + 160 * static_cast<float>(i % 2);
    sp->y = 100 + 150 * static_cast<float>(i / 2);
    sp->rotation = cases[i].rotation;
    sp->xScale = cases[i].xScale;
    sp->yScale = 2;
    sp->alpha = cases[i].alpha;
    sp->setFrame(cases[i].frame);
    sprites.push_back(sp);
  }
  shoot();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const float x = sprites[i]->x, y = sprites[i]->y;
    const bool upright = cases[i].rotation == 90;
    // 40 x 20 units, or 20 x 40 turned: probe just inside the long sides' ends and past the short sides.
    const float along = 17, across = 12;
    EXPECT_TRUE(near(pixel(x, y), cases[i].want));
    if (cases[i].rotation == 30) continue;
    EXPECT_TRUE(near(pixel(upright ? x : x - along, upright ? y - along : y), cases[i].want));
    EXPECT_TRUE(near(pixel(upright ? x : x + along, upright ? y + along : y), cases[i].want));
    EXPECT_TRUE(near(pixel(upright ? x + across : x, upright ? y : y + across), kBackground));
  }
}

// Frames of 20 2/3 pixels whose edges fall in clear columns: drawn in place and at their size, without
// their neighbours.
TEST_F(RenderTest, FractionalSpriteFramesBetweenClearColumnsKeepTheirPlaceAndSize) {
  // Red, green, blue frames; the columns at and beside each frame edge (19-21, 40-42) are transparent.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 62, 10, 32, SDL_PIXELFORMAT_RGBA32);
  for (int x = 0; x < 62; ++x) {
    const Rgb c = x < 21 ? kRed : x < 41 ? kGreen : kBlue;
    const bool clear = (x >= 19 && x <= 21) || (x >= 40 && x <= 42);
    SDL_Rect col{x, 0, 1, 10};
    SDL_FillRect(s, &col, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), clear ? 0 : 255));
  }
  ASSERT_EQ(IMG_SavePNG(s, dir.file("Images/gapped.png").c_str()), 0);
  SDL_FreeSurface(s);
  auto bg = display::newRect(nullptr, 160, 284.5f, 320, 569);
  bg->setFillColor(0.2f, 0.2f, 0.25f);
  auto sp = display::newSprite(nullptr, {"Images/gapped.png", 62.0 / 3, 10, 3}, {{"all", 1, 3, {}, 400, 0}});
  sp->x = 160;
  sp->y = 200;
  sp->xScale = sp->yScale = 6;
  sp->setFrame(2);
  shoot();
  // Green covers columns 22-39 of the frame's 20.67-41.33: 108 units centred on the sprite. Its width
  // and centre are measured by coverage along a row, so the filtering of its edges does not matter.
  double width = 0, moment = 0;
  int neighbours = 0;
  for (float x = 20; x < 300; x += 0.25f) {
    const Rgb c = pixel(x, 200);
    const double cover = std::clamp((c.g - kBackground.g) / double(kGreen.g - kBackground.g), 0.0, 1.0);
    width += cover * 0.25;
    moment += cover * 0.25 * x;
    neighbours += c.r > 90 || c.b > 100;
  }
  EXPECT_NEAR(width, 108, 2.5);
  EXPECT_NEAR(moment / width, 160, 1.5);
  EXPECT_EQ(neighbours, 0) << "no red or blue from the frames beside it";
}

TEST_F(RenderTest, PicturesOfARemovedGroupGoWithinTheBudget) {
  testsupport::TempDir temp;
  testsupport::ScopedEnv tempEnv{"MIRALUNE_TEMP", temp.path()};
  picture("Images/small.png", 20, 20, {kRed});
  picture("Images/big.png", 1500, 1500, {kGreen});  // 9 MB decoded, above the budget alone
  picture("Images/kept.png", 20, 20, {kBlue});
  std::filesystem::copy_file(dir.file("Images/small.png"), temp.file("icon.png"));
  auto panel = display::newGroup();
  display::newImage(panel.get(), "Images/small.png", 20, 20);
  display::newImage(panel.get(), "Images/big.png", 50, 50);
  display::newImage(panel.get(), "icon.png", 20, 20)->base = files::Base::Temporary;
  auto hidden = display::newGroup();
  hidden->isVisible = false;
  display::newImage(hidden.get(), "Images/kept.png", 20, 20);
  display::newImage(nullptr, "Images/kept.png", 20, 20);
  shoot();
  EXPECT_EQ(screenshotCachedPictures().size(), 4u);
  panel->removeSelf();
  shoot();
  // The small one waits within the budget for the panel to come back; the big and the downloaded go.
  EXPECT_EQ(screenshotCachedPictures(), (std::set<std::string>{"Images/kept.png", "Images/small.png"}));
  hidden->removeSelf();
  shoot();
  EXPECT_EQ(screenshotCachedPictures(), (std::set<std::string>{"Images/kept.png", "Images/small.png"}))
      << "still drawn by the image outside the group";
}

TEST_F(RenderTest, MissingPictureLogsOnceOverManyFrames) {
  setLogCapture(true);
  display::newImage(nullptr, "Images/none.png", 50, 50);
  auto clock = display::newText(nullptr, "00:00", 160, 100, "Forte", 20);
  shoot();
  for (int i = 0; i < 5; ++i) {
    // A new text for each shot makes the frames differ, while the missing picture stays the same
    // and must not be logged again.
    clock->setText("0" + std::to_string(i) + ":5");
    ASSERT_TRUE(screenshot(dir.file("again.png")));
  }
  auto lines = capturedLog();
  setLogCapture(false);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(RenderTest, BrokenUtf8AndOddTextsDrawWithoutHarm) {
  EXPECT_EQ(sdl::sanitizeUtf8("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(sdl::sanitizeUtf8("a\xC3"), "a\xEF\xBF\xBD");
  // Two bytes that can never start a character give one replacement each, while the overlong and
  // surrogate sequences below give one for all three bytes.
  EXPECT_EQ(sdl::sanitizeUtf8("\xFF\xFE"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(sdl::sanitizeUtf8("\xE0\x80\xAF"), "\xEF\xBF\xBD");      // overlong
  EXPECT_EQ(sdl::sanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD");      // surrogate
  // The length is passed because the NUL would end the literal. The NUL becomes a replacement
  // character, and the carriage return and tab together leave one space.
  EXPECT_EQ(sdl::sanitizeUtf8(std::string("a\0b\r\tc", 6)), "a\xEF\xBF\xBD" "b c");
  EXPECT_EQ(sdl::sanitizeUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");

  // \xC3 needs a continuation byte and \x28 is a plain bracket, so the sequence is broken; the
  // explicit length carries the NUL along.
  auto broken = display::newText(nullptr, std::string("bad \xC3\x28 \xFF\0 end", 12), 160, 100, "Forte", 18);
  EXPECT_GT(broken->width, 20);
  // These cover an empty text, bare line breaks, an unknown font, a word wider than its wrap
  // width, and sizes of 5000 and 0. Only a successful shot is asked of them.
  display::newText(nullptr, "", 160, 150, "", 12);
  display::newText(nullptr, "\n\n", 160, 200, "no such font", 12, 50);
  display::newText(nullptr, "Supercalifragilisticexpialidocious", 160, 250, "Forte", 16, 40);
  display::newText(nullptr, "x", 160, 300, "Forte", 5000);
  display::newText(nullptr, "y", 160, 350, "Forte", 0);
  shoot();
  EXPECT_GT(brightPixels(100, 90, 220, 110), 20);
}

// Every size of a font file comes from one font object, resized: its measures at a size are those of
// the file opened at that size, whatever size came before, and a text is drawn at its pixel size after
// being laid out at its nominal one.
TEST_F(RenderTest, OneFontObjectServesEverySizeOfItsFile) {
  const std::string line = "Hammer the Clock 12:30";
  for (int size : {40, 12, 25, 12, 40, 28}) {
    SCOPED_TRACE(size);
    TTF_Font* shared = sdl::font("Forte", size);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(sdl::font("Forte", size + 3), shared);
    shared = sdl::font("Forte", size);
    const sdl::TextLayout got = sdl::layoutText(shared, line, 0);
    TTF_Font* alone = TTF_OpenFont(dir.file("fonts/Comfortaa-Bold.ttf").c_str(), size);
    ASSERT_NE(alone, nullptr);
    int w = 0, h = 0;
    TTF_SizeUTF8(alone, line.c_str(), &w, &h);
    EXPECT_EQ(got.maxWidth, w);
    EXPECT_EQ(got.height, TTF_FontHeight(alone));
    EXPECT_EQ(got.lineSkip, TTF_FontLineSkip(alone));
    TTF_CloseFont(alone);
  }

  auto bg = display::newRect(nullptr, 160, 284.5f, 320, 569);
  bg->setFillColor(0.2f, 0.2f, 0.25f);
  const float sizes[] = {18, 30};
  std::vector<std::shared_ptr<Text>> texts;
  for (size_t i = 0; i < std::size(sizes); ++i)
    texts.push_back(display::newText(nullptr, "MMMMMMMM", 160, 120 + 150 * static_cast<float>(i), "Forte", sizes[i]));
  shoot();
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(sizes[i]);
    // The drawn letters span the measured width (in content units; the output is 1.125 pixels a unit).
    const float y = texts[i]->y;
    float left = 400, right = -1;
    for (float x = 0; x < 320; x += 0.25f)
      for (float dy = -sizes[i] / 3; dy <= sizes[i] / 3; dy += 1)
        if (Rgb c = pixel(x, y + dy); c.r > 200 && c.g > 200 && c.b > 200) left = std::min(left, x), right = std::max(right, x);
    EXPECT_NEAR(right - left, texts[i]->width, 0.05f * texts[i]->width);
  }
}

namespace {
// A scene of three layers: a background, a patch and a cover that hides the patch.
struct LayeredScene : Scene {
  Rgb back, patch, cover;
  LayeredScene(Rgb b, Rgb p, Rgb c) : back(b), patch(p), cover(c) {}
  void create(SceneEvent&) override {
    auto fill = [&](float x, float y, float w, float h, Rgb c) {
      display::newRect(view.get(), x, y, w, h)->setFillColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    };
    fill(160, 284.5f, 320, 569, back);
    fill(160, 200, 60, 60, patch);
    fill(160, 200, 100, 100, cover);
  }
};

Rgb scaled(Rgb c, float k) {
  auto ch = [k](int v) { return static_cast<int>(std::lround(v * k)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}
}  // namespace

// A fading scene fades as the picture it makes: what its upper pieces cover stays covered in both
// halves, the rest is the full picture darkened by the fade, and what lies above the scene keeps its
// own alpha.
TEST_F(RenderTest, FadingSceneKeepsWhatItCoversCovered) {
  scene::registerScene("A", [] { return std::make_shared<LayeredScene>(Rgb{200, 200, 200}, kRed, kBlue); });
  scene::registerScene("B", [] { return std::make_shared<LayeredScene>(Rgb{120, 160, 200}, kGreen, kYellow); });
  scene::gotoScene("A");
  headless::step();
  scene::gotoScene("B", "fade", 200);
  auto above = display::newRect(nullptr, 40, 500, 40, 40);  // over both views
  above->setFillColor(1, 1, 1);
  above->alpha = 0.5f;
  struct Case {
    int frame;  // of the fade, at 30 frames a second
    Rgb back, cover;
    float level;
  };
  const Case cases[] = {{1, {200, 200, 200}, kBlue, 2 / 3.0f},
                        {2, {200, 200, 200}, kBlue, 1 / 3.0f},
                        {3, {120, 160, 200}, kYellow, 0},
                        {4, {120, 160, 200}, kYellow, 1 / 3.0f},
                        {5, {120, 160, 200}, kYellow, 2 / 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    headless::step();
    ASSERT_TRUE(scene::isChanging());
    shoot();
    for (float x : {140.0f, 160.0f, 180.0f}) EXPECT_TRUE(near(pixel(x, 200), scaled(c.cover, c.level), 2)) << x;
    EXPECT_TRUE(near(pixel(160, 400), scaled(c.back, c.level), 2));
    const Rgb under = scaled(c.back, c.level / 2);
    EXPECT_TRUE(near(pixel(40, 500), {under.r + 128, under.g + 128, under.b + 128}, 3)) << "above the scene";
  }
  headless::step();
  EXPECT_FALSE(scene::isChanging());
  shoot();
  EXPECT_TRUE(near(pixel(160, 200), kYellow, 2));
}
