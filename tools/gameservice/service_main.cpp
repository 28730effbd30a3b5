// miralune-service: the local game service and maker's service on loopback.
//   miralune-service [--data DIR] [--game-port N] [--maker-port N] [--bind ADDRESS]
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "tools/gameservice/LocalService.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Takes the whole text as a decimal number and writes *port only on success, so a refused value
// leaves the default in place. "2400" passes; "", "24x" and "0x50" fail because strtol stops
// early, and 65536 or an overflowing number fails the range test. 0 is accepted.
bool parsePort(const char* text, int* port) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 65535) return false;
    *port = static_cast<int>(v);
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: miralune-service [--data DIR] [--game-port N] [--maker-port N] [--bind ADDRESS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef MIRALUNE_DEFAULT_ASSETS
    pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
#endif
    gs::Options options;
    options.gamePort = 2400;
    options.makerPort = 8899;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Each option takes a value, so a last argument standing alone is refused before its name
        // is looked at.
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--data") options.dataDir = value;
        else if (arg == "--bind") options.bindAddress = value;
        else if (arg == "--game-port") {
            if (!parsePort(value, &options.gamePort)) return usage();
        } else if (arg == "--maker-port") {
            if (!parsePort(value, &options.makerPort)) return usage();
        } else {
            return usage();
        }
    }

    // Without the signing keys nothing the game sends would decode: refuse to start, in one line.
    pf::setLogCapture(true);
    const gs::Keys keys = gs::Keys::fromSettings();
    // Whatever was logged while the keys were read is held back here: dropped if the keys are
    // invalid, so that only the message below shows, and logged again once they are valid.
    const std::vector<std::string> notes = pf::capturedLog();
    pf::clearCapturedLog();
    pf::setLogCapture(false);
    if (!keys.valid()) {
        std::fprintf(stderr,
                     "miralune-service: no valid signing keys: chkString and sorString come from settings.json in %s "
                     "(or MIRALUNE_CHKSTRING and MIRALUNE_SORSTRING)\n",
                     pf::files::resourceDir().c_str());
        return 1;
    }
    for (const std::string& note : notes) pf::log(note);
    options.keys = keys;

    // The signals are taken by sigwait below; block them before the service thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits this mask. Without it SIGINT or SIGTERM could end the process on any
    // thread before stop() runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    gs::LocalService service;
    const auto ports = service.start(options);
    if (!ports) return 1;
    pf::log("game service on " + options.bindAddress + ":" + std::to_string(ports->game) +
            ", maker's service on port " + std::to_string(ports->maker) +
            (options.dataDir.empty() ? std::string(", data in memory") : ", data in " + options.dataDir));
    int received = 0;
    // The main thread waits here for the life of the service, so stop() runs as ordinary code and
    // not inside a signal handler.
    sigwait(&stopSignals, &received);
    service.stop();
    pf::log("service stopped");
    return 0;
}
