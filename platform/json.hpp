#pragma once
// JSON over nlohmann::json that never throws past these functions.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pf::json {

using Json = nlohmann::json;

// The value of a JSON text, or nothing when the text is not JSON, holds a number that is not finite
// (such as 1e999), nests deeper than kMaxDepth or is longer than kMaxBytes. The checks run while the
// text is read, so a refused text costs no more than the part of it read before the refusal.
inline constexpr int kMaxDepth = 256;
inline constexpr std::size_t kMaxBytes = 4u << 20;  // the network's answer cap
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
