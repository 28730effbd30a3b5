#include "platform/social.hpp"

#include <chrono>
#include <deque>

#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/settings.hpp"
#include "platform/system.hpp"

namespace pf::social {
namespace {

constexpr const char* kPostsFile = "socialPosts.jsonl";

// Carries its own copy of the listener, so a later login does not redirect events already queued.
struct Pending {
  Listener to;
  SocialEvent ev;
};

struct ScriptedAnswer {
  std::string path, response;
  bool isError = false;
};

struct SocialState {
  bool hooked = false;
  bool loggedIn = false;
  Listener current;  // the last login's listener
  uint64_t nextId = 1;
  std::deque<Outcome> outcomes;
  std::vector<ScriptedAnswer> answers;
  std::vector<Pending> pending;
  std::vector<Call> calls;
};

void serviceFrame();

SocialState& state() {
  auto& rt = Runtime::current();
  auto& s = rt.service<SocialState>();
  // The first use in a runtime registers the frame hook; the flag keeps later calls from adding a
  // second one, which would run the service twice a frame.
  if (!s.hooked) {
    s.hooked = true;
    rt.addHook(Hook::Network, [] { serviceFrame(); });
  }
  return s;
}

void serviceFrame() {
  auto& s = Runtime::current().service<SocialState>();
  // The batch is taken out before any listener runs. A listener may make new requests, which would
  // otherwise grow the vector being walked; their events wait for the next network phase.
  auto due = std::move(s.pending);
  s.pending.clear();
  for (auto& p : due)
    if (p.to) p.to(p.ev);
}

void recordCall(SocialState& s, Call c) {
  if (Runtime::current().options().keepTestLogs) s.calls.push_back(std::move(c));
}

void post(SocialState& s, Listener to, SocialEvent ev) { s.pending.push_back({std::move(to), std::move(ev)}); }

// Writes only on the desktop, so headless runs leave no file. A failed write is logged and does
// not change the answer the caller gets.
void keep(const std::string& kind, const std::string& path, const std::string& method, const Params& params) {
  if (!system::isDesktop()) return;
  auto file = files::pathFor(files::Base::Documents, kPostsFile);
  if (!file) return;
  json::Json fields = json::Json::object();
  for (const auto& [k, v] : params) fields[k] = v;
  using namespace std::chrono;
  json::Json line = {{"time", duration_cast<seconds>(system_clock::now().time_since_epoch()).count()},
                     {"kind", kind},
                     {"path", path},
                     {"params", fields}};
  // Dialogs pass an empty method and so get no "method" field.
  if (!method.empty()) line["method"] = method;
  if (!files::appendFile(*file, json::dump(line) + "\n")) log("social: a post could not be kept");
}

std::string profileId() { return "local-" + system::deviceId(); }

}  // namespace

void login(const std::string& appId, const std::vector<std::string>& permissions, Listener listener) {
  auto& s = state();
  recordCall(s, {"login", appId, permissions, "", "", {}, 0});
  s.current = listener;
  Outcome o = Outcome::Success;
  if (!s.outcomes.empty()) {
    o = s.outcomes.front();
    s.outcomes.pop_front();
  }
  if (o == Outcome::Success && (appId.empty() || settings::socialProfileName().empty())) {
    log("social: login failed: no application id or no profile name");
    o = Outcome::Failed;
  }
  SocialEvent ev;
  ev.type = "session";
  if (o == Outcome::Success) {
    s.loggedIn = true;
    ev.phase = "login";
  } else {
    ev.isError = o == Outcome::Failed;
    ev.phase = o == Outcome::Failed ? "loginFailed" : "loginCancelled";
  }
  post(s, std::move(listener), std::move(ev));
}

void logout(Listener listener) {
  auto& s = state();
  recordCall(s, {"logout", "", {}, "", "", {}, 0});
  s.loggedIn = false;
  SocialEvent ev;
  ev.type = "session";
  ev.phase = "logout";
  post(s, listener ? std::move(listener) : s.current, std::move(ev));
}

bool isLoggedIn() { return state().loggedIn; }

uint64_t request(const std::string& path, const std::string& method, const Params& params) {
  auto& s = state();
  uint64_t id = s.nextId++;
  recordCall(s, {"request", "", {}, path, method, params, id});
  SocialEvent ev;
  ev.type = "request";
  ev.requestId = id;
  ev.path = path;
  ev.method = method;
  bool scripted = false;
  for (auto it = s.answers.begin(); it != s.answers.end(); ++it) {
    if (it->path != path) continue;
    ev.response = it->response;
    ev.isError = it->isError;
    s.answers.erase(it);
    scripted = true;
    break;
  }
  if (!scripted) {
    if (!s.loggedIn) {
      ev.isError = true;
      ev.response = R"({"error":"not logged in"})";
    } else if (method == "GET" && path == "me") {
      ev.response = json::dump({{"id", profileId()}, {"name", settings::socialProfileName()}});
    } else if (method == "GET") {
      ev.response = "{}";
    } else {
      keep("post", path, method, params);
      ev.response = json::dump({{"id", std::to_string(id)}});
    }
  }
  post(s, s.current, std::move(ev));
  return id;
}

uint64_t showDialog(const std::string& action, const Params& params) {
  auto& s = state();
  uint64_t id = s.nextId++;
  recordCall(s, {"dialog", "", {}, action, "", params, id});
  SocialEvent ev;
  ev.type = "dialog";
  ev.requestId = id;
  ev.path = action;
  if (s.loggedIn) {
    keep("dialog", action, "", params);
  } else {
    ev.isError = true;
  }
  post(s, s.current, std::move(ev));
  return id;
}

void queueLoginOutcome(Outcome outcome) { state().outcomes.push_back(outcome); }

void queueAnswer(const std::string& path, std::string response, bool isError) {
  state().answers.push_back({path, std::move(response), isError});
}

const std::vector<Call>& calls() { return state().calls; }

}  // namespace pf::social
