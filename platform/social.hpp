#pragma once
// The social-network login layer: login, logout, graph requests and dialogs. Every answer comes as an
// event in the network phase of a later frame, on the frame thread:
//   type "session", phase "login", "loginFailed", "loginCancelled" or "logout";
//   type "request": the answer to a graph request, naming its id and path, with the answer text;
//   type "dialog": a dialog was shown and closed.
// Events go to the listener given with the call that caused them; a request or dialog goes to the
// listener of the last login.
//
// Nothing here reaches a real network. A login succeeds offline as the profile named by the setting
// "socialProfileName" (it fails when that is empty or no application id is given); "me" answers
// {"id": ..., "name": that name}; every post (a method other than GET) and every dialog is kept,
// one JSON line each, in the documents folder's file "socialPosts.jsonl" on the desktop. Tests script
// the next login's outcome and the answers of requests, and read every call back.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pf::social {

using Params = std::map<std::string, std::string>;

struct SocialEvent {
  std::string type;   // "session", "request", "dialog"
  std::string phase;  // session phases; "" for requests and dialogs
  bool isError = false;
  std::string response;    // request: the answer text
  uint64_t requestId = 0;  // request and dialog: the id their call returned
  std::string path;        // request: the graph path; dialog: its action
  std::string method;      // request: "GET", "POST", ...
};
using Listener = std::function<void(const SocialEvent&)>;

void login(const std::string& appId, const std::vector<std::string>& permissions, Listener listener);
// The "logout" event goes to listener when given, else to the last login's listener.
void logout(Listener listener = nullptr);
bool isLoggedIn();

// A graph request ("me", "me/feed", "me/achievements"); returns its id (never 0). Without a login it
// is answered with an error.
uint64_t request(const std::string& path, const std::string& method = "GET", const Params& params = {});
// A dialog such as "apprequests" with its fields; returns its id.
uint64_t showDialog(const std::string& action, const Params& params = {});

// Test hooks.
enum class Outcome { Success, Failed, Cancelled };
void queueLoginOutcome(Outcome outcome);  // used by the next login; Success when none is queued
// The next request to path is answered with this text (and error flag) instead of the default.
void queueAnswer(const std::string& path, std::string response, bool isError = false);
struct Call {
  std::string kind;  // "login", "logout", "request", "dialog"
  std::string appId;
  std::vector<std::string> permissions;
  std::string path;  // request path or dialog action
  std::string method;
  Params params;
  uint64_t id = 0;
};
const std::vector<Call>& calls();  // kept only while the runtime keeps its test logs

}  // namespace pf::social
