#pragma once
// G, the one shared table of the run, and the records it carries.
//
// Every record keeps the JSON object it was read from (`raw`) and writes it back with its typed fields
// laid over it, so fields this game does not name survive a load and a save unchanged. A typed field
// whose value still equals what was read leaves the original JSON value as it was.
//
// fromJson reads a record the forgiving way: stars clamped to 0..5, a number that is negative or of
// another type as 0, a missing or wrong-typed field as its default, missing stages as in a new record,
// extra ones ignored. A record is lost only when it is no JSON object at all. wellFormed is the strict
// check for answers that must be taken whole or not at all.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/content.hpp"
#include "game/stageFacts.hpp"
#include "platform/json.hpp"

namespace game {

using Json = pf::json::Json;

// Element N of LstState: the state of stage N.
struct StageState {
  int StateId = 0;  // 1 to 18
  int UnLock = 0;   // 1 open, 0 locked
  double Point = 0; // best value; 0 means no result yet
  int Star = 0;     // 0 to 5
  Json raw = Json::object();

  // Stage n as a new record holds it: open for 1 to 4, no result.
  static StageState makeNew(int n);
  // Element n of a read LstState, repaired; StateId is always n.
  static StageState fromJson(const Json& j, int n);
  static bool wellFormed(const Json& j);
  Json toJson() const;
};

// G.results, save file "dataSave"; also the shape of the GetInfo answer.
struct PlayerRecord {
  std::string UserName;     // "" or "*": no name yet
  bool hasUserName = true;  // false when the record was read without a UserName (and none was set since)
  std::string UUID;
  double Error = 0;
  std::vector<StageState> LstState;  // 18 in every full record; empty in the record of G before start-up
  Json raw = Json::object();

  // Stages 1 to 4 open, 5 to 18 locked, all values 0, no name.
  static PlayerRecord makeNew(const std::string& uuid);
  // A record with 18 stages for any JSON object; nothing for anything else.
  static std::optional<PlayerRecord> fromJson(const Json& j);
  // Every named field of the right type and range, exactly 18 stages.
  static bool wellFormed(const Json& j);
  Json toJson() const;

  // IsNew of a GetInfo answer, exactly true.
  bool isNew() const;
  bool empty() const { return LstState.empty(); }
};

// A value beats the stored best of a stage: 0 means no result, beaten by any other and beating none.
bool betterResult(int stage, double value, double stored);

// The progress of one player held in two records (the service's answer and the save file): base with
// every stage open in either record open, and each stage's better result, with its stars, from
// whichever record holds it. Everything else is base's. `othersAdd` tells whether `other` held an
// opening or a result that base lacked.
PlayerRecord mergeProgress(const PlayerRecord& base, const PlayerRecord& other, bool* othersAdd = nullptr);

// G.configs, save file "config".
struct SettingsRecord {
  std::string name;
  bool music = true;     // on only when exactly true in the file
  bool sound = true;
  bool vibrate = true;
  std::string language = "en";  // "en" or "vn"; a missing or other value reads as ""
  bool isLogIn = false;
  std::string adsAtTime = "0";
  Json raw = defaultJson();

  // Every field of a new record, name "".
  static Json defaultJson();
  static SettingsRecord makeNew(const std::string& name);
  // Any JSON object is a settings record; fields of another type read as off or empty. A field the
  // record was read without stays out of it while its value reads as the missing one (off, empty).
  static std::optional<SettingsRecord> fromJson(const Json& j);
  Json toJson() const;
};

struct TopEntry {
  std::string UserName;
  double Point = 0;
  int Star = 0;   // 0 to 5
  int IsMe = 0;   // 1 marks the player's own entry; a missing or other value reads as 0
  Json raw = Json::object();

  // Star clamped to 0..5; nothing for an entry without a text name or a finite Point.
  static std::optional<TopEntry> fromJson(const Json& j);
  Json toJson() const;
};

// A top list shows the best three; what an answer gives beyond them is dropped when read.
inline constexpr std::size_t kTopListLength = 3;

struct TopList {
  int StateId = 0;  // 1 to 18
  std::vector<TopEntry> Lst;  // best first, at most kTopListLength
  Json raw = Json::object();

  // List n of the 18, repaired: StateId n, a missing Lst empty, unreadable entries dropped, the first
  // kTopListLength readable entries kept.
  static TopList fromJson(const Json& j, int n);
  Json toJson() const;
};

// G.topServer, save file "topServer"; the GetTopServer answer. Element N is stage N.
using TopServer = std::vector<TopList>;
// 18 lists, each repaired (one bad entry costs that entry alone); nothing for any other count.
std::optional<TopServer> topServerFromJson(const Json& j);
Json topServerToJson(const TopServer& lists);
// 18 lists with StateId N and an empty Lst.
TopServer emptyTopServer();

// A number as JSON: whole values as integers ("1234", not "1234.0").
Json numberJson(double v);

struct Global : ContentSize {  // W, H, X, Y: the content size and centre, fixed at start
  PlayerRecord results;               // empty until the start-up scene settles it
  SettingsRecord configs = SettingsRecord::makeNew("");
  TopServer topServer;                // empty until the start-up scene settles it

  std::string ip;                     // host of the game service (setting)
  std::string port = "2400";
  std::string url = "/MiraluneService.svc/";
  std::string zethBank;               // root of the maker's service (setting)
  std::string Publisher = "815";
  std::string chkString;              // second half of the signing key (setting)
  std::string sorString;              // scrambling key, its characters used as bytes (setting)

  int curStage = 1;

  // Opens a stage in the hub's player record and stage buttons; the home scene fills it.
  std::function<void(int)> unlockOneLevel;
};

extern Global G;

// The game service's port that makeGlobal gives G instead of "2400", for a local service on another
// port (the tests' free ports, the program's --game-port); nothing gives "2400" back.
void setPortOverride(std::optional<std::string> port);

// A Global with its defaults: settings from pf::settings, content metrics of the current runtime.
Global makeGlobal();

// Fresh shared state for a new run (or test): the global tables, G and every module's run state.
// Call after making the runtime.
void resetGlobal();

}  // namespace game
