#include "platform/json.hpp"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace pf::json {
namespace {

// Walks the tree without recursion: finite numbers only, bounded depth.
bool acceptable(const Json& root) {
    std::vector<std::pair<const Json*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (node->is_number_float() && !std::isfinite(node->get<double>())) return false;
        if (node->is_structured()) {
            if (depth >= kMaxDepth) return false;
            for (const auto& child : *node) stack.emplace_back(&child, depth + 1);
        }
    }
    return true;
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
    try {
        Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (value.is_discarded() || !acceptable(value)) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

std::string dump(const Json& value) {
    try {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (...) {
        return "null";
    }
}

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
        if (f->is_number_unsigned() && f->get<unsigned long long>() >
                                           static_cast<unsigned long long>(
                                               std::numeric_limits<long long>::max())) {
            return std::nullopt;
        }
        return f->get<long long>();
    }
    const double v = f->get<double>();
    if (!std::isfinite(v) || std::trunc(v) != v || std::fabs(v) > 9.0e15) return std::nullopt;
    return static_cast<long long>(v);
}

std::optional<bool> getBool(const Json& j, std::string_view key) {
    const Json* f = field(j, key);
    if (f == nullptr || !f->is_boolean()) return std::nullopt;
    return f->get<bool>();
}

}  // namespace pf::json
