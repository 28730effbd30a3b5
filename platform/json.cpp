/*
 * Parses and writes JSON and reads typed fields from it, turning failures into empty results. Text
 * is read as a stream of parser events: BoundedBuilder checks each container and float and passes
 * it on to the library's builder, which fills the value. The typed readers all go through field,
 * so a value that is no object or lacks the key is handled in one place.
 */
#include "platform/json.hpp"

#include <cmath>
#include <limits>

namespace pf::json {
namespace {

// Builds the value through the library's own tree builder and refuses, as soon as it is read, a
// container deeper than kMaxDepth or a number that is not finite.
class BoundedBuilder final : public nlohmann::json_sax<Json> {
public:
    // With exceptions off, the inner builder reports an error by returning false, which ends the
    // parse.
    explicit BoundedBuilder(Json& root) : dom_(root, /*allow_exceptions=*/false) {}

    bool null() override { return dom_.null(); }
    bool boolean(bool v) override { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) override { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) override {
        return std::isfinite(v) && dom_.number_float(v, s);
    }
    bool string(string_t& v) override { return dom_.string(v); }
    bool binary(binary_t& v) override { return dom_.binary(v); }
    bool start_object(std::size_t n) override { return enter() && dom_.start_object(n); }
    bool key(string_t& v) override { return dom_.key(v); }
    // Each container that closes gives back its level, so the limit is on nesting and not on the
    // number of containers: many arrays side by side stay at the same depth.
    bool end_object() override { --depth_; return dom_.end_object(); }
    bool start_array(std::size_t n) override { return enter() && dom_.start_array(n); }
    bool end_array() override { --depth_; return dom_.end_array(); }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) override {
        return dom_.parse_error(at, token, e);
    }

private:
    // Runs before the inner builder creates the container: level 256 is accepted, level 257 is
    // refused.
    bool enter() { return ++depth_ <= kMaxDepth; }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
};

}  // namespace

std::optional<Json> parse(std::string_view text) {
    if (text.size() > kMaxBytes) return std::nullopt;
    try {
        Json value;
        BoundedBuilder builder(value);
        // Strict mode also refuses text after the value, as in "1 2".
        if (!Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, /*strict=*/true) ||
            value.is_discarded()) {
            return std::nullopt;
        }
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

std::string dump(const Json& value) {
    try {
        // The -1 means no line breaks or indentation, and false leaves non-ASCII characters
        // unescaped.
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (...) {
        // Still valid JSON, so the caller gets text that parses.
        return "null";
    }
}

// Points into j and is good only while that entry stays in place. A field holding JSON null gives
// a pointer, not nullptr.
const Json* field(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    return &*it;
}

std::optional<std::string> getString(const Json& j, std::string_view key) {
    const Json* f = field(j, key);
    if (f == nullptr || !f->is_string()) return std::nullopt;
    return f->get<std::string>();
}

// Integers are accepted too; large ones may be rounded in the conversion to double.
std::optional<double> getNumber(const Json& j, std::string_view key) {
    const Json* f = field(j, key);
    if (f == nullptr || !f->is_number()) return std::nullopt;
    const double v = f->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> getInteger(const Json& j, std::string_view key) {
    const Json* f = field(j, key);
    if (f == nullptr || !f->is_number()) return std::nullopt;
    if (f->is_number_integer()) {
        // The library counts unsigned values as integers as well. One above the long long maximum,
        // such as 9223372036854775808, would change its value in the conversion, so it is refused.
        if (f->is_number_unsigned() && f->get<unsigned long long>() >
                                           static_cast<unsigned long long>(
                                               std::numeric_limits<long long>::max())) {
            return std::nullopt;
        }
        return f->get<long long>();
    }
    const double v = f->get<double>();
    // Whole floats count as integers: 3.0 gives 3, while 3.5 gives nothing. The bound lies just
    // under 2^53, about 9.007e15, up to which a double holds each whole number exactly.
    if (!std::isfinite(v) || std::trunc(v) != v || std::fabs(v) > 9.0e15) return std::nullopt;
    return static_cast<long long>(v);
}

std::optional<bool> getBool(const Json& j, std::string_view key) {
    const Json* f = field(j, key);
    // Numbers are not converted: 0 and 1 give nothing.
    if (f == nullptr || !f->is_boolean()) return std::nullopt;
    return f->get<bool>();
}

}  // namespace pf::json
