/*
 * Checks the keyed hash against published vectors, and Base64 in both directions along with the
 * malformed text its decoder must refuse.
 */
#include "platform/crypto.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Crypto, HmacSha256MatchesRfc4231) {
    // RFC 4231 test cases 1 and 2.
    EXPECT_EQ(pf::crypto::hmacSha256Hex(std::string(20, '\x0b'), "Hi There"),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(pf::crypto::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(pf::crypto::hmacSha256Hex("Jefe", "what do ya want for nothing?", true),
              "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843");
    // An empty key and message are valid input and still give 32 bytes, or 64 hex digits.
    EXPECT_EQ(pf::crypto::hmacSha256Hex("", "").size(), 64u);
}

TEST(Crypto, Base64KnownVectorsAndRoundTrip) {
    // The last pair has an explicit length because its data ends in a zero byte, and its bits
    // reach both '+' and '/'.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\x00", 3), "+/8A"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(pf::crypto::base64Encode(plain), encoded);
        // Decoding gives an optional, so the empty text must yield an empty string, not a failure.
        EXPECT_EQ(pf::crypto::base64Decode(encoded), plain) << encoded;
    }
    // The fixed seed repeats the same bytes on every run, and lengths 0 to 299 cover each padding
    // case 100 times.
    std::mt19937 rng(7);
    for (std::size_t length = 0; length < 300; ++length) {
        std::string bytes(length, '\0');
        for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
        EXPECT_EQ(pf::crypto::base64Decode(pf::crypto::base64Encode(bytes)), bytes);
    }
}

// "Zh==" differs from "Zg==" only in bits that decoding discards, so accepting it would give "f"
// two spellings.
TEST(Crypto, Base64DecodeIsStrict) {
    const char* rejected[] = {
        "Zg",       // no padding
        "Zg=",      // wrong length
        "Zm9vY",    // wrong length
        "Zg=a",     // data after padding
        "Z===",     // too much padding
        "====",     // padding only
        "Zm=v",     // padding inside
        "Zh==",     // unused bits set
        "Zm9=",     // unused bits set
        "Zm9v\n",   // whitespace
        "Zm 9v",    // whitespace
        "Zm-_",     // URL-safe alphabet
        "Zm9v====", // padding quad
    };
    for (const char* text : rejected) {
        EXPECT_FALSE(pf::crypto::base64Decode(text).has_value()) << text;
    }
    // The explicit length keeps the zero byte as a fourth character; otherwise the text would fail
    // for its length alone.
    EXPECT_FALSE(pf::crypto::base64Decode(std::string("Zm9\0", 4)).has_value());
}

}  // namespace
