#pragma once
// Save files and the signed payload of every request.
//
// Save file "<name>.json" in the documents folder: standard base64 of the record's JSON text whose first
// 1024 bytes are XORed with sorString written eight times. Signed payload: base64 of
// text + "@$@" + HMAC-SHA256(key: text + chkString, message: text) in hex, the first 128 bytes XORed
// with sorString. The key characters are used as bytes as they stand.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.hpp"

namespace game::common {

// Byte i of text XOR byte i of key while i is inside key; the rest of text unchanged.
std::string xorString(std::string_view text, std::string_view key);

// Writes the record as the save file name + ".json", replacing the old file atomically. False when
// it could not be written (the old file is then left as it was); no caller needs to look.
bool save(std::string_view name, const pf::json::Json& record);
// The record of the save file, or nothing when it is missing, unreadable or does not decode. White
// space around the text is ignored. A file that is there but does not decode is first kept aside.
std::optional<pf::json::Json> load(std::string_view name);
// The record a save file's content holds, or nothing when it does not decode.
std::optional<pf::json::Json> decodeSave(std::string_view content);
// Renames the save file to name + ".json.broken" (replacing an older copy) and logs it in one line,
// so that what is written next does not take its place. False when nothing was moved.
bool keepAside(std::string_view name);

// The save files the game writes.
inline constexpr std::string_view kSaveNames[] = {"config", "dataSave", "topServer"};
// Removes what interrupted saves of those files left behind; start-up runs it before any save.
void removeStaleTemporaries();

std::string cipherText(std::string_view text);

std::vector<uint8_t> convertStringToBytes(std::string_view text);
std::string convertBytesToString(const std::vector<uint8_t>& bytes);
// The file name at scale 1; otherwise "@2" before its last four characters ("a.png" -> "a@2.png").
std::string fnImg(double scale, const std::string& fileName);
// Lines of the resource file "hardText.lang", or nothing when it is missing.
std::optional<std::vector<std::string>> loadText();

// Full path of a save file, or nothing for a name that is no plain file name.
std::optional<std::string> savePath(std::string_view name);

}  // namespace game::common
