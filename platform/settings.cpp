/*
 * Answers string lookups from three maps held in one process-wide State: test overrides, plain
 * values and font names. The first lookup that the overrides do not settle runs loadLocked, which
 * fills values and fonts from the JSON file and then lays the environment over them. The public
 * functions that touch the state take its mutex first and return copies, so a result stays valid
 * after a reload. The named getters are thin calls to get, which turns an absent key into an empty
 * string.
 */
#include "platform/settings.hpp"

#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"

#include <cstdlib>
#include <map>
#include <mutex>

namespace pf::settings {
namespace {

constexpr std::pair<const char*, const char*> kEnvironment[] = {
    {"ip", "MIRALUNE_IP"},
    {"zethBank", "MIRALUNE_ZETHBANK"},
    {"chkString", "MIRALUNE_CHKSTRING"},
    {"sorString", "MIRALUNE_SORSTRING"},
    {"fbAppId", "MIRALUNE_FB_APP_ID"},
};

struct State {
    std::mutex mutex;
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> values;
    std::map<std::string, std::string, std::less<>> fonts;
    std::map<std::string, std::string, std::less<>> overrides;
};

State& state() {
    static State s;
    return s;
}

// Strings are taken as they are, since dumping them would add quotes; a number 5 becomes "5" and
// true becomes "true".
std::string asText(const pf::json::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    return pf::json::dump(v);
}

bool isHex(std::string_view s, std::size_t length) {
    if (s.size() != length) return false;
    for (char c : s) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

// The caller must hold the mutex. It is not recursive, so nothing called from here may come back
// to find, fontFile or reload.
void loadLocked(State& s) {
    s.values.clear();
    s.fonts.clear();
    // Set before the file is read, so a missing or broken file is logged once and not tried again
    // until reload.
    s.loaded = true;
    const auto path = pf::files::pathFor(pf::files::Base::Resource, "settings.json");
    const auto text = path ? pf::files::readFile(*path) : std::nullopt;
    const auto doc = text ? pf::json::parse(*text) : std::nullopt;
    if (!doc || !doc->is_object()) {
        pf::log("settings.json missing or not a JSON object in the resource folder");
    } else {
        for (const auto& [key, value] : doc->items()) {
            if (key == "fonts" && value.is_object()) {
                for (const auto& [font, file] : value.items()) {
                    if (file.is_string()) s.fonts[font] = file.get<std::string>();
                }
            } else if (!value.is_structured() && !value.is_null()) {
                // Arrays, objects and nulls are skipped, so find reports such a key as absent.
                s.values[key] = asText(value);
            }
        }
    }
    // Runs after the file so that a variable replaces the file's value; an empty variable counts
    // as unset.
    for (const auto& [key, env] : kEnvironment) {
        if (const char* v = std::getenv(env); v != nullptr && *v != '\0') s.values[key] = v;
    }
    // Shape checks only; the values themselves never go to the log.
    if (auto it = s.values.find("chkString"); it == s.values.end() || !isHex(it->second, 32)) {
        pf::log("setting chkString is not 32 hexadecimal characters");
    }
    if (auto it = s.values.find("sorString"); it == s.values.end() || !isHex(it->second, 128)) {
        pf::log("setting sorString is not 128 hexadecimal characters");
    }
}

}  // namespace

std::optional<std::string> find(std::string_view key) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Checked before loading, so an overridden key needs no file at all.
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    if (!s.loaded) loadLocked(s);
    if (auto it = s.values.find(key); it != s.values.end()) return it->second;
    return std::nullopt;
}

std::string get(std::string_view key) { return find(key).value_or(std::string()); }

std::string ip() { return get("ip"); }
std::string zethBank() { return get("zethBank"); }
std::string chkString() { return get("chkString"); }
std::string sorString() { return get("sorString"); }
std::string fbAppId() { return get("fbAppId"); }
std::string platformName() { return get("platformName"); }
std::string deviceModel() { return get("deviceModel"); }
std::string socialProfileName() { return get("socialProfileName"); }
bool hmacHexUpper() { return get("hmacHexCase") == "upper"; }

// Overrides are not consulted here; they act on find alone.
std::optional<std::string> fontFile(std::string_view name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.loaded) loadLocked(s);
    if (auto it = s.fonts.find(name); it != s.fonts.end()) return it->second;
    return std::nullopt;
}

void reload() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    loadLocked(s);
}

void setOverride(std::string key, std::string value) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overrides[std::move(key)] = std::move(value);
}

void clearOverrides() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overrides.clear();
}

}  // namespace pf::settings
