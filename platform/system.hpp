#pragma once
// System services: device identity, launch arguments, vibration, opening web pages, native alerts,
// the status bar and console lines. Each has a desktop form and a recording headless form; a runtime
// is headless until the desktop backend calls enableDesktop().
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace pf::system {

// Switches the current runtime's services to their desktop forms: alerts in SDL message boxes over
// `window` (log lines when null), URLs opened by xdg-open, reminders kept in the documents folder.
void enableDesktop(SDL_Window* window);
bool isDesktop();

// A text stable per user and machine: $MIRALUNE_DEVICE_ID, else the setting "deviceId", else the one
// kept in the documents folder's file "deviceId", else one made (random, UUID form) on first use and
// kept in that file by keepDeviceId.
std::string deviceId();
// Writes the identifier deviceId made, if it has not been kept yet, to the documents folder's file
// "deviceId" (atomically and durably); one try. The desktop app calls it just after its first
// presented frame, and every game request calls it before it goes out, so no request carries an
// identifier that is not on disk. False when the file could not be written.
bool keepDeviceId();
std::string deviceModel();   // the setting "deviceModel"
std::string platformName();  // the setting "platformName" ("Android", "iPhone OS", "Win", ...)

struct LaunchArgs {
  bool fromNotification = false;  // the app was started by tapping one of its notifications
  std::string notificationAlert;  // that notification's text, when known
  std::vector<std::string> args;  // the other arguments, in order
};
// "--from-notification" (optionally "--from-notification=<alert text>") marks a start from a notification.
LaunchArgs parseLaunchArgs(int argc, const char* const* argv);
void setLaunchArgs(LaunchArgs args);
const LaunchArgs& launchArgs();

void vibrate();

// Opens an http or https address in the desktop's browser: xdg-open is started directly (no shell)
// with the address as its one argument. Anything else is refused with one log line. Returns whether
// the address was accepted.
bool openURL(const std::string& url);

// A native alert. The callback runs in a later frame with the index of the button chosen (0 for the
// first), or -1 when the alert was closed without one. Returns the alert's id.
using AlertCallback = std::function<void(int index)>;
int showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              AlertCallback done = nullptr);

void setStatusBarHidden(bool hidden);
bool statusBarHidden();

// A console line (pf::log).
void print(const std::string& line);

// What the headless form records, for tests: the lists only while the runtime keeps its test logs.
struct Alert {
  int id = 0;
  std::string title, message;
  std::vector<std::string> buttons;
  bool answered = false;
};
struct Record {
  int vibrations = 0;
  std::vector<std::string> openedUrls;  // accepted addresses, in order
  std::vector<Alert> alerts;
  int statusBarCalls = 0;
};
const Record& record();
// Answers an alert shown by showAlert; its callback runs in the next frame. False when no such
// unanswered alert.
bool answerAlert(int id, int index);

}  // namespace pf::system
