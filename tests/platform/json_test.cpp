/*
 * Checks the limits the JSON wrapper puts around parsing, writing and field reads. Parsing answers
 * bad, too deep or too long text with an empty optional, dumping turns broken UTF-8 into text that
 * parses again, and the typed getters give an empty result for a missing field or a wrong type.
 */
#include "platform/json.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Json, ParseRejectsWhatIsNotPlainJson) {
    // 1e999 and -1e400 are well-formed numbers that overflow a double, and the 300 balanced
    // brackets fail on depth alone.
    const std::string rejected[] = {
        "", "{", "[1,]", "NaN", "[Infinity]", "{\"a\": 1e999}", "[-1e400]", "1 2",
        std::string(300, '[') + std::string(300, ']'),
    };
    for (const auto& text : rejected) EXPECT_FALSE(pf::json::parse(text).has_value()) << text.substr(0, 20);
    auto ok = pf::json::parse(R"({"UserName":"a","LstState":[{"Point":1.5}]})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ((*ok)["LstState"][0]["Point"].get<double>(), 1.5);
}

TEST(Json, DepthAndLengthBounds) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(pf::json::parse(nested(pf::json::kMaxDepth)).has_value());
    EXPECT_FALSE(pf::json::parse(nested(pf::json::kMaxDepth + 1)).has_value());
    // Refused at the first level too deep, whatever follows: no closing brackets at all.
    EXPECT_FALSE(pf::json::parse(std::string(1u << 20, '[')).has_value());
    EXPECT_FALSE(pf::json::parse("{\"a\":" + std::string(300, '[') + "1e999").has_value());
    // A text longer than the cap is refused before it is read; one at the cap is read.
    std::string atCap = "\"" + std::string(pf::json::kMaxBytes - 2, 'x') + "\"";
    EXPECT_TRUE(pf::json::parse(atCap).has_value());
    // One more character inside the quotes keeps the text valid JSON, so only its length can cause
    // the refusal.
    atCap.insert(1, "x");
    EXPECT_FALSE(pf::json::parse(atCap).has_value());
}

TEST(Json, DumpReplacesBrokenUtf8) {
    // The literal is split because \xffb would be read as one hex escape.
    pf::json::Json j = {{"name", std::string("a\xff" "b")}};
    const std::string text = pf::json::dump(j);
    EXPECT_EQ(text, "{\"name\":\"a\xEF\xBF\xBD" "b\"}");
    EXPECT_TRUE(pf::json::parse(text).has_value());
}

TEST(Json, TypedFieldReads) {
    auto j = *pf::json::parse(R"({"s":"x","n":2.5,"i":3,"f":3.0,"b":true,"neg":-4})");
    EXPECT_EQ(pf::json::getString(j, "s"), "x");
    EXPECT_FALSE(pf::json::getString(j, "n"));
    EXPECT_EQ(pf::json::getNumber(j, "n"), 2.5);
    EXPECT_FALSE(pf::json::getNumber(j, "s"));
    EXPECT_EQ(pf::json::getInteger(j, "i"), 3);
    // A float without a fraction, 3.0, reads as an integer; 2.5 below gives nothing.
    EXPECT_EQ(pf::json::getInteger(j, "f"), 3);
    EXPECT_EQ(pf::json::getInteger(j, "neg"), -4);
    EXPECT_FALSE(pf::json::getInteger(j, "n"));
    EXPECT_EQ(pf::json::getBool(j, "b"), true);
    EXPECT_FALSE(pf::json::getBool(j, "missing"));
    EXPECT_FALSE(pf::json::getString(pf::json::Json::array({1}), "s"));
}

}  // namespace
