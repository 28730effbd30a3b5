#include "game/common.hpp"
#include "game/global.hpp"
#include "game/global1.hpp"

#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>

#include "platform/files.hpp"

namespace {

using game::Json;

// Independent encoders, straight from OpenSSL.
std::string b64(const std::string& bytes) {
  // Four characters for every three bytes begun, plus one for the NUL that EVP_EncodeBlock
  // appends: 5 bytes need 8 + 1, and the resize drops the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string unb64(const std::string& text) {
  std::string out(text.size() / 4 * 3 + 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return "";
  // EVP_DecodeBlock counts whole groups of three and turns padding into zero bytes, so each "="
  // takes one off: "QQ==" decodes to 3 bytes, of which 1 is kept.
  size_t len = static_cast<size_t>(n);
  if (!text.empty() && text.back() == '=') --len;
  if (text.size() > 1 && text[text.size() - 2] == '=') --len;
  out.resize(len);
  return out;
}

std::string hmacHex(const std::string& key, const std::string& msg) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(msg.data()),
       msg.size(), md, &len);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

const std::string kSor =
    "0f1e2d3c4b5a69788796a5b4c3d2e1f00123456789abcdef0fedcba98765432100112233445566778899aabbccddeeff"
    "ffeeddccbbaa99887766554433221100";
const std::string kChk = "31245a8a16e3405c6e2302219a9c7a6c";

class CommonTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The reset puts defaults into the path and the keys, so the test's own values have to follow
    // it.
    game::resetGlobal();
    game::global::path.assetUpdate = docs.path();
    game::G.sorString = kSor;
    game::G.chkString = kChk;
  }
  std::string fileText(const std::string& name) { return pf::files::readFile(docs.file(name)).value_or("<none>"); }
  void writeFile(const std::string& name, const std::string& bytes) { std::ofstream(docs.file(name)) << bytes; }
  testsupport::TempDir docs;
};

TEST(Common, XorStringCoversOnlyTheKeyLength) {
  const std::string key = "\x01\x02\x03";
  // The key is not repeated: 0x61, 0x62 and 0x63 XORed with 1, 2 and 3 each give 0x60, while "def"
  // lies past the key and stays as it is.
  EXPECT_EQ(game::common::xorString("abcdef", key), std::string("\x60\x60\x60") + "def");
  EXPECT_EQ(game::common::xorString("ab", key), "\x60\x60");
  EXPECT_EQ(game::common::xorString("", key), "");
  // Equal bytes give a zero byte, kept in the result.
  EXPECT_EQ(game::common::xorString("a\x02z", key), std::string("\x60\x00\x79", 3));
  EXPECT_EQ(game::common::xorString("abc", ""), "abc");
}

TEST(Common, OtherHelpers) {
  EXPECT_EQ(game::common::convertStringToBytes("A\xff"), (std::vector<uint8_t>{0x41, 0xff}));
  EXPECT_EQ(game::common::convertBytesToString({0x41, 0x00, 0xff}), std::string("A\0\xff", 3));
  EXPECT_EQ(game::common::fnImg(1, "Images/gui/a.png"), "Images/gui/a.png");
  EXPECT_EQ(game::common::fnImg(2, "Images/gui/a.png"), "Images/gui/a@2.png");
}

// A JSON text of exactly `size` bytes.
Json recordOfSize(size_t size) {
  Json j{{"a", ""}};
  // Measures the text around the value; each 'x' then adds exactly one byte, as it needs no
  // escaping. size must not be below base, or the unsigned difference would wrap.
  const size_t base = pf::json::dump(j).size();
  j["a"] = std::string(size - base, 'x');
  return j;
}

TEST_F(CommonTest, SaveScramblesTheFirst1024BytesExactly) {
  // The 128-character key repeated eight times covers 1024 bytes. Of 1025 bytes one stays clear,
  // of 3000 the last 1976.
  const std::string key8 = kSor + kSor + kSor + kSor + kSor + kSor + kSor + kSor;
  for (size_t size : {size_t{1024}, size_t{1025}, size_t{3000}}) {
    const Json record = recordOfSize(size);
    const std::string text = pf::json::dump(record);
    ASSERT_EQ(text.size(), size);
    ASSERT_TRUE(game::common::save("dataSave", record));

    std::string expected = text;
    for (size_t i = 0; i < std::min<size_t>(1024, text.size()); ++i) expected[i] = char(text[i] ^ key8[i]);
    EXPECT_EQ(fileText("dataSave.json"), b64(expected)) << size;
    if (size > 1024) {
      EXPECT_EQ(unb64(fileText("dataSave.json")).substr(1024), text.substr(1024));
    }
    EXPECT_EQ(game::common::load("dataSave"), record) << size;
  }
}

TEST_F(CommonTest, ZeroBytesInTheScrambledTextSurvive) {
  // The JSON text is '"' followed by key bytes 1..40 at their own positions: 40 zero bytes.
  const Json record = kSor.substr(1, 40);
  ASSERT_TRUE(game::common::save("config", record));
  const std::string raw = unb64(fileText("config.json"));
  // A byte XORed with itself is zero. Text handled as a C string anywhere on the way would end at
  // the first of these.
  EXPECT_EQ(raw.substr(1, 40), std::string(40, '\0'));
  EXPECT_EQ(game::common::load("config"), record);
}

TEST_F(CommonTest, LoadReadsAFileMadeIndependently) {
  const std::string text = R"({"name":"Lan","music":true})";
  // Built without save(), so an error that save() and load() share, which a round trip would hide,
  // shows up here.
  std::string scrambled = text;
  for (size_t i = 0; i < text.size(); ++i) scrambled[i] = char(text[i] ^ kSor[i]);
  writeFile("config.json", b64(scrambled));
  EXPECT_EQ(game::common::load("config"), Json::parse(text));
  EXPECT_FALSE(game::common::load("never"));
}

TEST_F(CommonTest, BrokenSaveFilesReadAsNoRecord) {
  // Written under another name, so that dataSave exists only with the content of each case.
  const std::string good = [&] {
    game::common::save("x", Json{{"k", 1}});
    return fileText("x.json");
  }();
  const auto scramble = [&](const std::string& t) { return b64(game::common::xorString(t, kSor)); };
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"empty", ""},
      {"truncated base64", good.substr(0, good.size() - 1)},
      {"cut at a quad", good.substr(0, 4)},
      {"not base64", "%%%%"},
      {"plain JSON", R"({"k":1})"},
      {"truncated JSON", scramble(R"({"k":)")},
      {"unscrambled JSON in base64", b64(R"({"k":1})")},
      {"number out of range", scramble(R"({"k":1e999})")},
      {"binary", scramble(std::string("\0\xff\x01", 3))},
  };
  for (const Case& c : cases) {
    writeFile("dataSave.json", c.content);
    EXPECT_FALSE(game::common::load("dataSave")) << c.what;
    // What does not decode is moved aside, so that the next save cannot take its place.
    if (!c.content.empty()) {
      // The .broken file holds the latest case each time, so a newer broken save replaces an older
      // one.
      EXPECT_EQ(fileText("dataSave.json.broken"), c.content) << c.what;
    }
  }
  // White space around the base64 is no part of it.
  for (const char* space : {"\n", "\r\n", " \n\n", "\t"}) {
    writeFile("dataSave.json", std::string(space) + good + space);
    EXPECT_EQ(game::common::load("dataSave"), (Json{{"k", 1}})) << space;
  }
  {
    // 33 MiB. The block closes the stream, and so flushes it, before load() reads the file.
    std::ofstream big(docs.file("dataSave.json"));
    big << std::string((33u << 20), 'A');
  }
  EXPECT_FALSE(game::common::load("dataSave")) << "oversized";
}

TEST_F(CommonTest, SaveRefusesNamesThatLeaveTheFolder) {
  EXPECT_FALSE(game::common::save("../evil", Json(1)));
  EXPECT_FALSE(game::common::save("", Json(1)));
  EXPECT_FALSE(game::common::load("../evil"));
}

TEST_F(CommonTest, CipherTextMatchesAnIndependentComputation) {
  // The mark and the 64 hex digits add 67 bytes, and the first 128 are scrambled: 61 characters
  // make exactly 128, 62 leave one byte clear and 200 leave 139.
  for (size_t len : {size_t{3}, size_t{61}, size_t{62}, size_t{200}}) {
    std::string text;
    for (size_t i = 0; i < len; ++i) text += char('a' + i % 26);
    if (len == 3) text = "a|b";
    // The HMAC key is the text followed by kChk, so it changes with each message.
    const std::string s = text + "@$@" + hmacHex(text + kChk, text);
    ASSERT_EQ(s.size(), len + 67);
    std::string scrambled = s;
    for (size_t i = 0; i < std::min<size_t>(128, s.size()); ++i) scrambled[i] = char(s[i] ^ kSor[i]);
    const std::string got = game::common::cipherText(text);
    EXPECT_EQ(got, b64(scrambled)) << len;
    const std::string decoded = unb64(got);
    if (s.size() > 128) {
      EXPECT_EQ(decoded.substr(128), s.substr(128)) << len;  // the tail goes out unscrambled
    } else {
      EXPECT_NE(decoded.back(), s.back()) << len;  // scrambled to the last byte
    }
  }
}

}  // namespace
