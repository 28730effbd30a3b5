#pragma once
// JSON over nlohmann::json that never throws past these functions.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pf::json {

using Json = nlohmann::json;

// The value of a JSON text, or nothing when the text is not JSON, holds a number that is not finite
// (such as 1e999), or nests deeper than kMaxDepth.
inline constexpr int kMaxDepth = 256;
std::optional<Json> parse(std::string_view text);

// Compact JSON text; invalid UTF-8 in strings is replaced by U+FFFD.
std::string dump(const Json& value);

// Typed reads of an object's field: nothing when j is no object, the field is missing or of another type.
const Json* field(const Json& j, std::string_view key);
std::optional<std::string> getString(const Json& j, std::string_view key);
std::optional<double> getNumber(const Json& j, std::string_view key);     // finite numbers only
std::optional<long long> getInteger(const Json& j, std::string_view key);  // whole numbers only
std::optional<bool> getBool(const Json& j, std::string_view key);

}  // namespace pf::json
