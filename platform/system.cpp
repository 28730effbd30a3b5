#include "platform/system.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <openssl/rand.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/network.hpp"
#include "platform/notifications.hpp"
#include "platform/runtime.hpp"
#include "platform/settings.hpp"

// Handed to posix_spawnp so that the opener inherits this process's environment.
extern char** environ;

namespace pf::system {
namespace {

struct PendingAnswer {
  AlertCallback fn;
  int index = -1;
};

struct SystemState {
  bool desktop = false;
  SDL_Window* window = nullptr;
  bool hooked = false;
  std::string deviceId;
  bool deviceIdUnkept = false;  // made by deviceId(), not yet written by keepDeviceId()
  LaunchArgs launch;
  bool statusBarHidden = false;
  Record record;
  int lastAlert = 0;
  std::map<int, AlertCallback> unanswered;  // callbacks of the alerts not yet answered, by id
  std::deque<PendingAnswer> answers;          // run in the next frame
  std::vector<pid_t> children;                // openers not yet reaped
};

void serviceFrame();

bool keepLogs() { return Runtime::current().options().keepTestLogs; }

SystemState& state() {
  auto& rt = Runtime::current();
  auto& s = rt.service<SystemState>();
  if (!s.hooked) {
    s.hooked = true;
    rt.addHook(Hook::Network, [] { serviceFrame(); });
  }
  return s;
}

void serviceFrame() {
  auto& s = Runtime::current().service<SystemState>();
  for (auto it = s.children.begin(); it != s.children.end();) {
    int st = 0;
    // WNOHANG keeps the frame from waiting. 0 means the child still runs; its pid or an error
    // removes it from the list. Without this call finished openers would stay as zombies.
    pid_t r = ::waitpid(*it, &st, WNOHANG);
    it = (r == 0) ? it + 1 : s.children.erase(it);
  }
  // Taken out first, because a callback may show another alert and add an answer; that one runs in
  // the next pass.
  auto answers = std::move(s.answers);
  s.answers.clear();
  for (auto& a : answers)
    if (a.fn) a.fn(a.index);
}

std::string randomUuid() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) {
    std::random_device rd;
    for (auto& c : b) c = static_cast<unsigned char>(rd());
  }
  // These two lines set the version 4 and variant bits of a random UUID: 0xAB in byte 6 becomes
  // 0x4B, and 0xFF in byte 8 becomes 0xBF.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, 36 characters in total.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 15];
  }
  return out;
}

// Accepts 1 to 128 bytes without spaces, control characters or DEL. The unsigned type matters: as
// negative chars, UTF-8 bytes would fail the first comparison.
bool usableId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (unsigned char c : id)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool spawnOpener(SystemState& s, const std::string& url) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Gives the child an empty standard input, so it cannot read from this process's terminal.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  // argv needs writable strings, hence the local copies.
  std::string prog = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, "xdg-open", &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  // posix_spawnp returns the error number itself. Zero means only that the program was started,
  // not that a page opened.
  if (rc != 0) {
    log("openURL: xdg-open could not be started");
    return false;
  }
  s.children.push_back(pid);
  return true;
}

}  // namespace

void enableDesktop(SDL_Window* window) {
  auto& s = state();
  s.desktop = true;
  // Kept as a plain pointer, so the window must outlive any alert shown over it.
  s.window = window;
  notifications::useFileStore();
}

bool isDesktop() { return state().desktop; }

std::string deviceId() {
  auto& s = state();
  if (!s.deviceId.empty()) return s.deviceId;
  if (const char* env = std::getenv("MIRALUNE_DEVICE_ID"); env && usableId(env)) return s.deviceId = env;
  if (auto v = settings::find("deviceId"); v && usableId(*v)) return s.deviceId = *v;
  auto path = files::pathFor(files::Base::Documents, "deviceId");
  if (path) {
    if (auto text = files::readFile(*path)) {
      std::string id = *text;
      while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
      if (usableId(id)) return s.deviceId = id;
    }
  }
  s.deviceId = randomUuid();
  s.deviceIdUnkept = true;
  return s.deviceId;
}

bool keepDeviceId() {
  auto& s = state();
  if (!s.deviceIdUnkept) return true;
  s.deviceIdUnkept = false;
  auto path = files::pathFor(files::Base::Documents, "deviceId");
  if (path && files::writeFileAtomic(*path, s.deviceId + "\n")) return true;
  log("device identifier could not be kept in the documents folder");
  return false;
}

std::string deviceModel() { return settings::deviceModel(); }
std::string platformName() { return settings::platformName(); }

LaunchArgs parseLaunchArgs(int argc, const char* const* argv) {
  LaunchArgs a;
  static const std::string flag = "--from-notification";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i] ? argv[i] : "";
    if (arg == flag) {
      a.fromNotification = true;
    } else if (arg.rfind(flag + "=", 0) == 0) {
      // "--from-notification=Hi" gives the alert text "Hi", while "--from-notificationX" matches
      // neither form and stays an ordinary argument.
      a.fromNotification = true;
      a.notificationAlert = arg.substr(flag.size() + 1);
    } else {
      a.args.push_back(arg);
    }
  }
  return a;
}

void setLaunchArgs(LaunchArgs args) { state().launch = std::move(args); }
const LaunchArgs& launchArgs() { return state().launch; }

void vibrate() { ++state().record.vibrations; }

bool openURL(const std::string& url) {
  auto& s = state();
  if (!network::isWebUrl(url)) {
    log("openURL: refused an address that is not http or https");
    return false;
  }
  if (keepLogs()) s.record.openedUrls.push_back(url);
  if (!s.desktop) return true;
  return spawnOpener(s, url);
}

int showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              AlertCallback done) {
  auto& s = state();
  int id = ++s.lastAlert;
  if (keepLogs()) s.record.alerts.push_back({id, title, message, buttons, false});
  s.unanswered[id] = std::move(done);
  if (!s.desktop) return id;  // a test answers it

  int chosen = -1;
  if (s.window) {
    std::vector<SDL_MessageBoxButtonData> bd;
    for (size_t i = 0; i < buttons.size(); ++i) {
      Uint32 flags = 0;
      if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      bd.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = s.window;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(bd.size());
    box.buttons = bd.data();
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
      log("alert: " + title + ": " + message);
      chosen = buttons.empty() ? -1 : 0;
    }
  } else {
    log("alert: " + title + ": " + message);
    chosen = buttons.empty() ? -1 : 0;
  }
  answerAlert(id, chosen);
  return id;
}

bool answerAlert(int id, int index) {
  auto& s = state();
  auto it = s.unanswered.find(id);
  if (it == s.unanswered.end()) return false;
  if (id <= static_cast<int>(s.record.alerts.size())) s.record.alerts[static_cast<size_t>(id - 1)].answered = true;
  s.answers.push_back({std::move(it->second), index});
  s.unanswered.erase(it);
  return true;
}

void setStatusBarHidden(bool hidden) {
  auto& s = state();
  s.statusBarHidden = hidden;
  ++s.record.statusBarCalls;
}
bool statusBarHidden() { return state().statusBarHidden; }

void print(const std::string& line) { log(line); }

const Record& record() { return state().record; }

}  // namespace pf::system
