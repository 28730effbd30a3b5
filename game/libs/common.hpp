#pragma once
// Plain save files: "<name>.json" in the documents folder holding the JSON text itself, with none of
// the scrambling of game/common. The game's own records ("config", "dataSave", "topServer") live in
// scrambled files under the same names: a plain file there would read as no record and cost the
// player's progress, so save refuses those three names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common.hpp"
#include "platform/json.hpp"

namespace game::libs::common {

// Logs the file name and writes the file whole; nothing for a refused or unusable name.
void save(std::string_view name, const pf::json::Json& table);
// The decoded file, or nothing when it is missing or not JSON (a scrambled save file is not).
std::optional<pf::json::Json> load(std::string_view name);
// Lines of a file of the resource folder, without their line ends; nothing when it cannot be read.
std::optional<std::vector<std::string>> loadText(std::string_view fileName);

bool isGameRecordName(std::string_view name);

using game::common::convertBytesToString;
using game::common::convertStringToBytes;
using game::common::xorString;

}  // namespace game::libs::common
