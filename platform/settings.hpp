#pragma once
// Values the build ships in the resource folder's "settings.json", read once (lazily).
// ip, zethBank, chkString, sorString and fbAppId can be overridden by MIRALUNE_IP, MIRALUNE_ZETHBANK,
// MIRALUNE_CHKSTRING, MIRALUNE_SORSTRING and MIRALUNE_FB_APP_ID. Values are never logged.
#include <optional>
#include <string>
#include <string_view>

namespace pf::settings {

// The value of a key as text (numbers and booleans written out), or nothing when absent.
// Order: a test override, then the environment variable (for the five keys above), then the file.
std::optional<std::string> find(std::string_view key);
// The same, with "" for an absent key.
std::string get(std::string_view key);

std::string ip();
std::string zethBank();
std::string chkString();
std::string sorString();
std::string fbAppId();
std::string platformName();
std::string deviceModel();
std::string socialProfileName();
// "hmacHexCase" is "upper": digests are written with upper-case letters. Default lower.
bool hmacHexUpper();

// File of a font named by the game ("Forte"), relative to the resource folder, from the "fonts" map.
std::optional<std::string> fontFile(std::string_view name);

// Reads the file and the environment again, keeping test overrides.
void reload();
// Test hooks: a value that wins over the environment and the file; cleared by clearOverrides().
void setOverride(std::string key, std::string value);
void clearOverrides();

}  // namespace pf::settings
