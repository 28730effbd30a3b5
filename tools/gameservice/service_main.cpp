// miralune-service: the local game service and maker's service on loopback.
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "tools/gameservice/LocalService.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: miralune-service [--data DIR] [--bind ADDRESS] [--game-port N] [--maker-port N] [--ready-fd FD]\n"
    "The local game service and maker's service, over HTTP on one IPv4 address.\n"
    "  --data DIR        keep players and results in DIR/miralune-service.sqlite; without it they live in\n"
    "                    memory only and are lost when the service stops\n"
    "  --bind ADDRESS    the address both services listen on (default 127.0.0.1)\n"
    "  --game-port N     the game service's port (default 2400; 0: any free port)\n"
    "  --maker-port N    the maker's service's port (default 8899; 0: any free port)\n"
    "  --ready-fd FD     once both listen, write \"listening ADDRESS GAME-PORT MAKER-PORT\" and a newline to\n"
    "                    the open file descriptor FD, then close it\n"
    "  --help, --version\n"
    "The signing keys come from settings.json in the resource folder (MIRALUNE_ASSETS), or from\n"
    "MIRALUNE_CHKSTRING and MIRALUNE_SORSTRING. One line per request goes to standard error, and one\n"
    "naming the cause when the data file fails (at most one a minute for the same cause). SIGINT or\n"
    "SIGTERM stops the service.\n";

bool parseNumber(const char* text, long max, int* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || v < 0 || v > max) return false;
    *out = static_cast<int>(v);
    return true;
}

int badUsage(const std::string& why) {
    std::fprintf(stderr, "miralune-service: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Writes the whole line to fd and closes it.
bool announceReady(int fd, const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef MIRALUNE_DEFAULT_ASSETS
    pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
#endif
    gs::Options options;
    options.gamePort = 2400;
    options.makerPort = 8899;
    int readyFd = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("miralune-service %s\n", MIRALUNE_VERSION);
            return 0;
        }
        if (arg != "--data" && arg != "--bind" && arg != "--game-port" && arg != "--maker-port" && arg != "--ready-fd") {
            return badUsage("unknown argument \"" + pf::escapeControls(arg) + "\"");
        }
        if (i + 1 >= argc) return badUsage(std::string(arg) + " needs a value");
        const char* value = argv[++i];
        bool valid = true;
        if (arg == "--data") options.dataDir = value;
        else if (arg == "--bind") options.bindAddress = value;
        else if (arg == "--game-port") valid = parseNumber(value, 65535, &options.gamePort);
        else if (arg == "--maker-port") valid = parseNumber(value, 65535, &options.makerPort);
        else valid = parseNumber(value, 1 << 20, &readyFd);
        if (!valid) return badUsage(std::string(arg) + " takes a number, not \"" + pf::escapeControls(value) + "\"");
    }
    pf::setLogPrefix("miralune-service");

    // Without the signing keys nothing the game sends would decode: refuse to start, in one line.
    pf::setLogCapture(true);
    const gs::Keys keys = gs::Keys::fromSettings();
    const std::vector<std::string> notes = pf::capturedLog();
    pf::clearCapturedLog();
    pf::setLogCapture(false);
    if (!keys.valid()) {
        pf::log("no valid signing keys: chkString and sorString come from settings.json in " +
                pf::files::resourceDir() + " (or MIRALUNE_CHKSTRING and MIRALUNE_SORSTRING)");
        return 1;
    }
    for (const std::string& note : notes) pf::log(note);
    options.keys = keys;
    options.requestLog = [](const std::string& line) { pf::log(line); };

    // The signals are taken by sigwait below; block them before the service thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    gs::LocalService service;
    const auto ports = service.start(options);
    if (!ports) return 1;  // start said why, in one line
    pf::log("game service on " + options.bindAddress + ":" + std::to_string(ports->game) +
            ", maker's service on port " + std::to_string(ports->maker) +
            (options.dataDir.empty() ? std::string() : ", data in " + options.dataDir));
    if (options.dataDir.empty()) {
        pf::log("no --data folder: players and results live in memory only and are lost when the service stops");
    }
    if (readyFd >= 0 &&
        !announceReady(readyFd, "listening " + options.bindAddress + " " + std::to_string(ports->game) + " " +
                                    std::to_string(ports->maker) + "\n")) {
        pf::log("cannot write to --ready-fd " + std::to_string(readyFd) + ": " + std::strerror(errno));
        service.stop();
        return 1;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    service.stop();
    pf::log("service stopped");
    return 0;
}
