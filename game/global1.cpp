#include "game/global1.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display.hpp"
#include "platform/runtime.hpp"
#include "platform/settings.hpp"

namespace game {

Global G;

const ContentSize& contentSize() { return G; }

namespace {

// A static inside a function is built on first use, so no order of static initialisation matters.
// makeGlobal reads it once, so an override must be set before that call.
std::optional<std::string>& portOverride() {
  static std::optional<std::string> port;
  return port;
}

using pf::json::getBool;
using pf::json::getInteger;
using pf::json::getNumber;
using pf::json::getString;

// The range is tested before the cast, so 3000000000 reads as nothing instead of a wrapped number.
std::optional<int> smallInt(const Json& j, const char* key) {
  auto v = getInteger(j, key);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*v);
}

// Strict where the fromJson functions clamp: a Star of 6 gives nothing here, while they would make
// it 5.
std::optional<int> starOf(const Json& j, const char* key) {
  auto v = smallInt(j, key);
  if (!v || *v < 0 || *v > 5) return std::nullopt;
  return v;
}

std::optional<int> stageIdOf(const Json& j, const char* key) {
  auto v = smallInt(j, key);
  if (!v || *v < 1 || *v > kStageCount) return std::nullopt;
  return v;
}

// Lenient reads: a missing value or one of another type gives the "off" value.
bool exactlyTrue(const Json& j, const char* key) { return getBool(j, key).value_or(false); }
std::string textOr(const Json& j, const char* key) { return getString(j, key).value_or(""); }

// These overloads are chosen by the type of the value. Pass text as std::string: a bare string
// literal would convert to bool and be stored as true.
Json valueJson(const std::string& v) { return Json(v); }
Json valueJson(bool v) { return Json(v); }
Json valueJson(int v) { return Json(v); }
Json valueJson(double v) { return numberJson(v); }

// Lays a typed value over the object, unless the object already holds a value that reads as it.
template <class T, class Read>
void overlay(Json& out, const char* key, const T& value, Read read) {
  // Keeping an equal value preserves its spelling: a Point stored as 5.0 stays 5.0 when the typed
  // value is 5. A value of the wrong type reads as nothing and is replaced.
  if (out.contains(key)) {
    std::optional<T> was = read(out, key);
    if (was && *was == value) return;
  }
  out[key] = valueJson(value);
}

auto readInt = [](const Json& j, const char* k) { return smallInt(j, k); };
auto readNumber = [](const Json& j, const char* k) { return getNumber(j, k); };
auto readText = [](const Json& j, const char* k) { return getString(j, k); };
// This reader and readTextOr always hold a value, so absence compares like "off" or empty text in
// overlayLenient.
auto readTrue = [](const Json& j, const char* k) { return std::optional<bool>(exactlyTrue(j, k)); };
auto readTextOr = [](const Json& j, const char* k) { return std::optional<std::string>(textOr(j, k)); };

// As overlay, and a field that is absent stays absent while the value is what its absence reads as.
template <class T, class Read>
void overlayLenient(Json& out, const char* key, const T& value, Read read) {
  // An absent "music" stays absent while music is false, and is written once it turns true.
  // Without this test, reading and saving would add fields to the object.
  if (!out.contains(key) && read(out, key) == value) return;
  overlay(out, key, value, read);
}

}  // namespace

// Whole numbers are stored as integers, so 12.0 is written as 12 while 12.5 stays a double. The
// bound lies just under 2 to the 53rd, up to which a double holds every whole number exactly, and
// it keeps the cast in range.
Json numberJson(double v) {
  if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) <= 9.0e15) return Json(static_cast<long long>(v));
  return Json(v);
}

// ---- StageState ----

StageState StageState::makeNew(int n) {
  StageState s;
  s.StateId = n;
  s.UnLock = n <= 4 ? 1 : 0;
  return s;
}

// The stage number comes from the caller's position, not from the JSON. A field that cannot be
// used keeps its new-stage value, and a Point of zero or less is ignored. Star is floored and
// clamped before the cast: 3.7 gives 3 and 9 gives 5.
StageState StageState::fromJson(const Json& j, int n) {
  StageState s = makeNew(n);
  if (!j.is_object()) return s;
  s.raw = j;
  if (auto unlock = smallInt(j, "UnLock")) s.UnLock = *unlock;
  if (auto point = getNumber(j, "Point"); point && *point > 0) s.Point = *point;
  if (auto star = getNumber(j, "Star")) s.Star = static_cast<int>(std::clamp(std::floor(*star), 0.0, 5.0));
  return s;
}

bool StageState::wellFormed(const Json& j) {
  if (!j.is_object()) return false;
  auto id = stageIdOf(j, "StateId");
  // The optionals are tested for presence, not for their value, so an UnLock or Star of 0 passes.
  return id && smallInt(j, "UnLock") && getNumber(j, "Point") && starOf(j, "Star");
}

Json StageState::toJson() const {
  Json out = raw.is_object() ? raw : Json::object();
  overlay(out, "StateId", StateId, readInt);
  overlay(out, "UnLock", UnLock, readInt);
  overlay(out, "Point", Point, readNumber);
  overlay(out, "Star", Star, readInt);
  return out;
}

// ---- PlayerRecord ----

PlayerRecord PlayerRecord::makeNew(const std::string& uuid) {
  PlayerRecord r;
  r.UserName = "";
  r.UUID = uuid;
  r.Error = 0;
  for (int n = 1; n <= kStageCount; ++n) {
    StageState s;
    s.StateId = n;
    s.UnLock = n <= 4 ? 1 : 0;
    s.Point = 0;
    s.Star = 0;
    r.LstState.push_back(s);
  }
  return r;
}

// Only a value that is no object is refused. The stage list comes out with kStageCount entries
// whatever the JSON held: missing places are filled with new stages, and surplus ones are dropped
// and so not written back.
std::optional<PlayerRecord> PlayerRecord::fromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  PlayerRecord r;
  auto name = getString(j, "UserName");
  r.hasUserName = name.has_value();
  r.UserName = name.value_or("");
  r.UUID = getString(j, "UUID").value_or("");
  r.Error = getNumber(j, "Error").value_or(0);
  const Json* list = pf::json::field(j, "LstState");
  for (int n = 1; n <= kStageCount; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    const bool present = list != nullptr && list->is_array() && i < list->size();
    r.LstState.push_back(present ? StageState::fromJson((*list)[i], n) : StageState::makeNew(n));
  }
  r.raw = j;
  return r;
}

bool PlayerRecord::wellFormed(const Json& j) {
  if (!j.is_object()) return false;
  // These fields may be absent, but when present they must have the right type. The stage list
  // below has no such leeway and must have its exact length.
  for (const char* key : {"UserName", "UUID"})
    if (j.contains(key) && !getString(j, key)) return false;
  if (j.contains("Error") && !getNumber(j, "Error")) return false;
  const Json* list = pf::json::field(j, "LstState");
  if (list == nullptr || !list->is_array() || list->size() != kStageCount) return false;
  for (int n = 1; n <= kStageCount; ++n)
    if (!StageState::wellFormed((*list)[static_cast<size_t>(n - 1)])) return false;
  return true;
}

Json PlayerRecord::toJson() const {
  Json out = raw.is_object() ? raw : Json::object();
  // A record that was read without a name does not gain an empty one on writing.
  if (hasUserName || !UserName.empty()) overlay(out, "UserName", UserName, readText);
  overlay(out, "UUID", UUID, readText);
  overlay(out, "Error", Error, readNumber);
  Json list = Json::array();
  for (const StageState& s : LstState) list.push_back(s.toJson());
  out["LstState"] = std::move(list);
  return out;
}

// Answered from the raw copy; toJson lays nothing over this field, so it is written back as it
// came.
bool PlayerRecord::isNew() const { return getBool(raw, "IsNew").value_or(false); }

// ---- progress ----

bool betterResult(int stage, double value, double stored) {
  if (value == 0) return false;
  if (stored == 0) return true;
  return isTimeStage(stage) ? value < stored : value > stored;
}

// Starts from base and takes from other only what improves it, so name, UUID and ties stay with
// base. An unlock is gained but never lost. othersAdd may be null; otherwise it tells whether
// other contributed anything.
PlayerRecord mergeProgress(const PlayerRecord& base, const PlayerRecord& other, bool* othersAdd) {
  PlayerRecord out = base;
  bool adds = false;
  const size_t n = std::min(out.LstState.size(), other.LstState.size());
  for (size_t i = 0; i < n; ++i) {
    StageState& s = out.LstState[i];
    const StageState& o = other.LstState[i];
    if (o.UnLock == 1 && s.UnLock != 1) {
      s.UnLock = 1;
      adds = true;
    }
    if (betterResult(static_cast<int>(i + 1), o.Point, s.Point)) {
      // Point and Star move together, so the stars shown belong to the result kept, even if the
      // other record had more of them.
      s.Point = o.Point;
      s.Star = o.Star;
      adds = true;
    }
  }
  if (othersAdd) *othersAdd = adds;
  return out;
}

// ---- SettingsRecord ----

Json SettingsRecord::defaultJson() {
  return Json{{"name", ""},          {"music", true},   {"sound", true},    {"vibrate", true},
              {"language", "en"},    {"isLogIn", false}, {"adsAtTime", "0"}};
}

SettingsRecord SettingsRecord::makeNew(const std::string& name) {
  SettingsRecord s;
  s.name = name;
  return s;
}

std::optional<SettingsRecord> SettingsRecord::fromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  SettingsRecord s;
  s.name = textOr(j, "name");
  // An absent switch reads as off, although defaultJson has music, sound and vibrate on.
  s.music = exactlyTrue(j, "music");
  s.sound = exactlyTrue(j, "sound");
  s.vibrate = exactlyTrue(j, "vibrate");
  s.language = textOr(j, "language");
  s.isLogIn = exactlyTrue(j, "isLogIn");
  s.adsAtTime = textOr(j, "adsAtTime");
  s.raw = j;
  return s;
}

// The lenient overlay uses the same readings as fromJson, so a record read and written back
// without a change keeps its fields as they were.
Json SettingsRecord::toJson() const {
  Json out = raw.is_object() ? raw : Json::object();
  overlayLenient(out, "name", name, readTextOr);
  overlayLenient(out, "music", music, readTrue);
  overlayLenient(out, "sound", sound, readTrue);
  overlayLenient(out, "vibrate", vibrate, readTrue);
  overlayLenient(out, "language", language, readTextOr);
  overlayLenient(out, "isLogIn", isLogIn, readTrue);
  overlayLenient(out, "adsAtTime", adsAtTime, readTextOr);
  return out;
}

// ---- TopEntry, TopList ----

std::optional<TopEntry> TopEntry::fromJson(const Json& j) {
  // An entry without a name or a result has nothing to show and is dropped; the rest is repaired.
  if (!j.is_object()) return std::nullopt;
  auto name = getString(j, "UserName");
  auto point = getNumber(j, "Point");
  if (!name || !point) return std::nullopt;
  TopEntry e;
  e.UserName = *name;
  e.Point = *point;
  if (auto star = getNumber(j, "Star")) e.Star = static_cast<int>(std::clamp(std::floor(*star), 0.0, 5.0));
  e.IsMe = smallInt(j, "IsMe").value_or(0);
  e.raw = j;
  return e;
}

Json TopEntry::toJson() const {
  Json out = raw.is_object() ? raw : Json::object();
  overlay(out, "UserName", UserName, readText);
  overlay(out, "Point", Point, readNumber);
  overlay(out, "Star", Star, readInt);
  // The reader treats an unusable IsMe as 0, as fromJson does, so such a value stays while IsMe is
  // 0. An absent one is still written, because this is the plain overlay.
  overlay(out, "IsMe", IsMe, [](const Json& j, const char* k) { return std::optional<int>(smallInt(j, k).value_or(0)); });
  return out;
}

TopList TopList::fromJson(const Json& j, int n) {
  TopList t;
  t.StateId = n;
  if (!j.is_object()) return t;
  // The list itself is rebuilt by toJson, so the raw copy keeps the other fields only.
  t.raw = j;
  t.raw.erase("Lst");
  if (const Json* lst = pf::json::field(j, "Lst"); lst != nullptr && lst->is_array())
    for (const Json& e : *lst) {
      // The limit counts entries kept, so one that was dropped does not use up a place.
      if (t.Lst.size() == kTopListLength) break;
      if (auto entry = TopEntry::fromJson(e)) t.Lst.push_back(std::move(*entry));
    }
  return t;
}

Json TopList::toJson() const {
  Json out = raw.is_object() ? raw : Json::object();
  overlay(out, "StateId", StateId, readInt);
  Json lst = Json::array();
  for (const TopEntry& e : Lst) lst.push_back(e.toJson());
  out["Lst"] = std::move(lst);
  return out;
}

// The outer array must have one element for each stage, since position gives the stage number.
// Inside it reading is lenient: an element that is no object becomes an empty list.
std::optional<TopServer> topServerFromJson(const Json& j) {
  if (!j.is_array() || j.size() != kStageCount) return std::nullopt;
  TopServer lists;
  for (int n = 1; n <= kStageCount; ++n) lists.push_back(TopList::fromJson(j[static_cast<size_t>(n - 1)], n));
  return lists;
}

Json topServerToJson(const TopServer& lists) {
  Json out = Json::array();
  for (const TopList& t : lists) out.push_back(t.toJson());
  return out;
}

TopServer emptyTopServer() {
  TopServer lists;
  for (int n = 1; n <= kStageCount; ++n) {
    TopList t;
    t.StateId = n;
    lists.push_back(std::move(t));
  }
  return lists;
}

// ---- G ----

void setPortOverride(std::optional<std::string> port) { portOverride() = std::move(port); }

// Builds a fresh value and leaves G alone; assigning it is up to the caller. Without an override
// the port keeps its default.
Global makeGlobal() {
  Global g;
  if (portOverride()) g.port = *portOverride();
  g.ip = pf::settings::ip();
  g.zethBank = pf::settings::zethBank();
  g.chkString = pf::settings::chkString();
  g.sorString = pf::settings::sorString();
  // Without a Runtime, W and H keep their defaults. X and Y are worked out afterwards, so they are
  // the centre in either case: 320 by 480 gives 160 and 240.
  if (pf::Runtime::exists()) {
    g.W = pf::display::contentWidth();
    g.H = pf::display::contentHeight();
  }
  g.X = g.W / 2;
  g.Y = g.H / 2;
  return g;
}

}  // namespace game
