#pragma once
// The win popup: the result with its unit, the stars against the stage's five bounds, the stage's top
// three; the star animation on a 700 ms timer, the next stage opened, and the result recorded, saved,
// uploaded and ranked. Home, Replay and Share act once the last star is shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/global1.hpp"
#include "game/popup/popupWinGui.hpp"
#include "platform/display.hpp"
#include "platform/social.hpp"
#include "platform/network.hpp"
#include "platform/types.hpp"

namespace game::popupWin {

// ---- Result recording and top lists: the rules, over the records ----

// 2 for a time stage (4, 5, 7, 8, 9, 10, 12, 15, 18), 1 for a point stage.
int checkScore(int stage);
// 1 when value beats stored on the stage: lower on a time stage, higher on a point stage; a stored 0
// is no result yet and is beaten by every value. Equal values are not better.
int checkUpdate(int stage, double value, double stored);
// Sorts by Point in place (kind 1 highest first, else lowest first) with the exchange rule: for each
// i, for each j from i on, entries i and j exchange when j's Point is better; equal never exchange.
std::vector<TopEntry>& sortData(std::vector<TopEntry>& list, int kind);
// Drops every later entry whose UserName equals that of an entry kept before it.
std::vector<TopEntry>& removeDuplicate(std::vector<TopEntry>& list);
// The merge of one result into a stage's list: the own entry (IsMe 1) appended when stars > 0, then
// sorted by the stage's kind, repeated names removed, at most three kept.
void mergeEntry(std::vector<TopEntry>& list, int stage, double value, int stars, const std::string& userName);

// Which of the three ways updateScore takes.
enum class Way {
  A,  // better with stars: record, save, upload, then the top lists
  B,  // better without a star: upload; saved only when the upload fails
  C,  // not better: the top lists only
};
Way chooseWay(bool better, int stars);

// ---- The popup ----

class Popup : public std::enable_shared_from_this<Popup> {
 public:
  // What one popup holds for its life.
  int stageNumber = 1;
  // Whether the stage has a place in the player's record (1 to kStageCount). A popup for any other
  // number shows its result but neither saves, sends, ranks, shares it nor opens a stage.
  bool recorded = true;
  int value = 0;
  int stars = 0;  // 0 to 5
  std::vector<double> labels;
  std::function<void()> onReplay;
  PlayerRecord record;   // G.results as it stood when the popup was made
  std::string deviceId;  // first field of the popup's requests
  bool unlocked = false;
  int timeStar = 0;
  pf::TimerHandle starTimer;
  pf::Owner owner;
  popupWinGui gui;
  Way way = Way::C;
  bool stripDrawn = false;

  std::weak_ptr<pf::Group> group;    // the popup group
  std::weak_ptr<pf::Group> content;  // everything of the popup
  std::weak_ptr<pf::DisplayObject> btnHome, btnReplay, btnShareFace;

  // The star tick and one star's sprite.
  void timeViewStar();
  void animationStar(int k);

  // Result recording: run once at the end of the build.
  void updateScore();
  int checkUpdate() const;
  // Completion handlers of the uploads and of the top-list request.
  void onSendResult(const pf::network::Response& event);
  void onSendFail(const pf::network::Response& event);
  void GetTopServer(const pf::network::Response& event);
  // The stored list with this popup's result merged in, into G.topServer.
  void merge();
  // Draws the stage's strip into the content group, once; nothing once the popup has gone.
  void viewTopServer();

  // The Share button's release: starts the social login.
  void shareFacebook();

  // The popup's content has gone (Home) or the popup was removed (Replay's slide done).
  bool gone() const;

 private:
  void sendTopServer();
  void saveNewStageIntoCurrentResults();
  StageState newStageElement() const;
};

// Builds the popup at (0, 0), not inserted anywhere, starts its star animation and its result
// recording, and returns its group. Stars outside 0 to 5 are clamped. A stage number outside 1 to
// kStageCount is logged and its result not recorded (see Popup::recorded).
std::shared_ptr<pf::Group> make(int stageNumber, int value, int stars, std::vector<double> labels,
                                std::function<void()> onReplay);

// The newest popup of the current runtime, or null.
std::shared_ptr<Popup> latest();

// The social step a popup calls: from Share, and after a better result with stars while logged in.
// The real one starts the login with a listener for the popup's stage; tests may put a double here.
// One per runtime: each runtime starts with the real one.
std::function<void(Popup&)>& facebookLogin();

// The login with the game's application and "publish_stream"; its events go to listener for stage.
void login(int stageNumber);
// A reported login (type "session", phase "login") sets isLogIn, saves "config" and posts the stage's
// achievement; stages 1, 6, 12 and 18 then post the feed story, 2, 8 and 16 open the invitation
// dialog. Every other event does nothing. The popup may have gone: the posts are for its stage.
void listener(int stageNumber, const pf::social::SocialEvent& e);
// "http://" + achievement host + ":2400/acm/acm" + stage + ".html"
std::string achievementAddress(int stageNumber);
// The feed story's fields for stage (its picture by the stage's group of six).
pf::social::Params feedStory(int stageNumber);

// Tags of the popup's objects, for finding them.
inline constexpr const char* kGroupName = "popupWin";

}  // namespace game::popupWin
