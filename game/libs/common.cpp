/*
 * Reads and writes plain JSON files at the paths game::common::savePath gives, and reads lines
 * from resource files. A missing path or unreadable file ends in an empty result, not an error.
 */
#include "game/libs/common.hpp"

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace game::libs::common {

bool isGameRecordName(std::string_view name) {
  return name == "config" || name == "dataSave" || name == "topServer";
}

void save(std::string_view name, const pf::json::Json& table) {
  const std::string file = std::string(name) + ".json";
  // The check stands before any path is worked out, so a refused name leaves the existing file
  // untouched. load has no such check.
  if (isGameRecordName(name)) {
    pf::log("libs.common: " + file + " is a game record; not written as a plain file");
    return;
  }
  auto path = game::common::savePath(name);
  if (!path) return;
  pf::log(file);
  pf::files::writeFileAtomic(*path, pf::json::dump(table));
}

std::optional<pf::json::Json> load(std::string_view name) {
  auto path = game::common::savePath(name);
  if (!path) return std::nullopt;
  auto text = pf::files::readFile(*path);
  if (!text) return std::nullopt;
  return pf::json::parse(*text);
}

std::optional<std::vector<std::string>> loadText(std::string_view fileName) {
  auto path = pf::files::pathFor(pf::files::Base::Resource, fileName);
  if (!path) return std::nullopt;
  return pf::files::readLines(*path);
}

}  // namespace game::libs::common
