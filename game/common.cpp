/*
 * Turns JSON records into encoded save files and back, and builds signed request payloads. save
 * dumps, XORs, encodes and writes; load undoes those steps through decodeSave, and both get their
 * path from savePath. The XOR key comes from G, so G must be made before the first save or load,
 * and a file must be read with the sorString it was written with.
 */
#include "game/common.hpp"

#include <filesystem>

#include "game/global.hpp"
#include "game/global1.hpp"
#include "platform/crypto.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"

namespace game::common {
namespace {

// A save file beyond this is not one of ours; reading it whole could exhaust memory.
constexpr std::uintmax_t kMaxSaveFileBytes = 32u << 20;

std::string saveKey() {
  std::string key;
  key.reserve(G.sorString.size() * 8);
  for (int i = 0; i < 8; ++i) key += G.sorString;
  return key;
}

}  // namespace

// XOR with the same key undoes itself, so save and decodeSave share this one function. A text
// longer than the key keeps its tail as it was.
std::string xorString(std::string_view text, std::string_view key) {
  std::string out(text);
  const std::size_t n = std::min(text.size(), key.size());
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(key[i]));
  }
  return out;
}

// A slash or a dot name could lead out of the save folder, and a NUL would cut the path short in
// system calls. The folder is created on the way; an error there is dropped and shows when the
// file is read or written.
std::optional<std::string> savePath(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string dir = global::path.assetUpdate.empty() ? pf::files::documentsDir() : global::path.assetUpdate;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir + "/" + std::string(name) + ".json";
}

bool save(std::string_view name, const pf::json::Json& record) {
  auto path = savePath(name);
  if (!path) return false;
  const std::string text = pf::json::dump(record);
  const std::string encoded = pf::crypto::base64Encode(xorString(text, saveKey()));
  if (!pf::files::writeFileAtomic(*path, encoded)) {
    pf::log("save: could not write " + std::string(name));
    return false;
  }
  return true;
}

bool keepAside(std::string_view name) {
  auto path = savePath(name);
  if (!path) return false;
  const std::string aside = *path + ".broken";
  std::error_code ec;
  std::filesystem::rename(*path, aside, ec);  // replaces an older copy: one is kept
  if (ec) {
    pf::log("load: " + std::string(name) + ".json cannot be read and could not be kept aside");
    return false;
  }
  pf::log("load: " + std::string(name) + ".json cannot be read; kept as " + std::string(name) + ".json.broken");
  return true;
}

void removeStaleTemporaries() {
  int removed = 0;
  for (std::string_view name : kSaveNames)
    if (auto path = savePath(name)) removed += pf::files::removeWriteTemporaries(*path);
  if (removed > 0) pf::log("start: removed " + std::to_string(removed) + " unfinished save file(s)");
}

std::optional<pf::json::Json> load(std::string_view name) {
  auto path = savePath(name);
  if (!path) return std::nullopt;
  std::error_code ec;
  const auto size = std::filesystem::file_size(*path, ec);
  // A missing file, as on a first run, ends here without a log line or a rename.
  if (ec) return std::nullopt;
  if (size > kMaxSaveFileBytes) {
    keepAside(name);
    return std::nullopt;
  }
  auto content = pf::files::readFile(*path);
  if (!content) return std::nullopt;
  std::optional<pf::json::Json> record = decodeSave(*content);
  // Empty or blank content holds nothing worth keeping, so only other undecodable content is
  // renamed.
  if (!record && content->find_first_not_of(" \t\r\n\v\f") != std::string::npos) keepAside(name);
  return record;
}

std::optional<pf::json::Json> decodeSave(std::string_view content) {
  // White space around the text (a line break an editor or a copy added) is no part of the base64.
  std::string_view text(content);
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kSpace);
  // The length is last - first + 1: for " ab" and a line break, first is 1 and last is 2, which
  // gives "ab". Blank content must skip the substr, because npos as a start would throw.
  text = first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  if (auto bytes = pf::crypto::base64Decode(text)) return pf::json::parse(xorString(*bytes, saveKey()));
  return std::nullopt;
}

std::string cipherText(std::string_view text) {
  std::string key(text);
  key += G.chkString;
  std::string s(text);
  s += "@$@";
  s += pf::crypto::hmacSha256Hex(key, text, pf::settings::hmacHexUpper());
  return pf::crypto::base64Encode(xorString(s, G.sorString));
}

std::vector<uint8_t> convertStringToBytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string convertBytesToString(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::string fnImg(double scale, const std::string& fileName) {
  // The length test also guards the unsigned size() - 4 below, which would wrap for a shorter
  // name.
  if (scale == 1 || fileName.size() < 4) return fileName;
  return fileName.substr(0, fileName.size() - 4) + "@2" + fileName.substr(fileName.size() - 4);
}

std::optional<std::vector<std::string>> loadText() {
  auto path = pf::files::pathFor(pf::files::Base::Resource, "hardText.lang");
  if (!path || !pf::files::exists(*path)) return std::nullopt;
  return pf::files::readLines(*path);
}

}  // namespace game::common
