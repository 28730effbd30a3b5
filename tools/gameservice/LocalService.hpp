#pragma once
// A local stand-in for the game service and the maker's service: HTTP/1.1 on loopback, one thread for
// the sockets and a few workers for the requests that read or write the players and results (SQLite).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gs {

struct Keys {
    std::string chkString;
    std::string sorString;
    bool hexUpper = false;
    static Keys fromSettings();
    // chkString of 32 and sorString of 128 hexadecimal characters: without them nothing decodes.
    bool valid() const;
};

struct Options {
    std::string bindAddress = "127.0.0.1";
    int gamePort = 0;     // 0: any free port
    int makerPort = 0;    // 0: any free port
    std::string dataDir;  // folder of the SQLite file; empty: in memory
    std::optional<Keys> keys;  // default: from pf::settings
    // A connection that has not sent a whole request, or taken its answer, this long after its last
    // byte either way is closed; held connections (see setSilent) are exempt.
    std::chrono::milliseconds idleTimeout{10000};
    // Connections open at once; one more arriving closes the longest idle of those not being answered,
    // so no number of idle clients keeps a new one out.
    std::size_t maxConnections = 256;
    // Requests the log keeps (the newest); the counts cover every request.
    std::size_t logCapacity = 512;
    // When set, one line per request read whole, as it is answered: "game GetInfo 200 0.4 ms"; the
    // method is one this service knows ("icon" for an icon, "-" for anything else), never the payload.
    // Called on the service's thread.
    std::function<void(const std::string&)> requestLog;
};

struct Ports {
    int game = 0;
    int maker = 0;
};

// One request as the service understood it.
struct ReceivedRequest {
    std::string service;  // "game", "maker" or "icon"
    std::string method;   // "GetInfo", …; the file name for icons
    bool signatureOk = false;
    std::vector<std::string> fields;  // the payload's text split at "|"
    int status = 0;                   // HTTP status answered; 0 while not answered
};

class LocalService {
public:
    LocalService();
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Opens the database and both listening sockets and starts the thread. Nothing on failure, also
    // when the keys are not valid (one log line says so).
    // The request log and the silent and scripted switches start empty at every start.
    std::optional<Ports> start(const Options& options);
    void stop();
    bool running() const;

    // The newest requests received (at most logCapacity), in arrival order.
    std::vector<ReceivedRequest> requests() const;
    // Requests of the method received since the start or the last clearRequests.
    std::size_t count(const std::string& method) const;
    void clearRequests();
    // Waits until at least n requests have arrived since the start or the last clearRequests.
    bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;

    // The answer the service gives one request read whole from a connection (nothing more comes on
    // it), as the bytes it would send; empty when it would wait for more or hold the request. For the
    // request fuzzer: the same handling as a connection's, without a socket.
    std::string answerBytes(const std::string& request);

    // While silent, requests are read and logged but never answered; their connections stay open.
    void setSilent(bool silent);
    // Answers a method with this text (status 200) instead of its own answer; nothing restores it.
    void setScriptedAnswer(const std::string& method, std::optional<std::string> body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Decodes a signed payload: base64, the XOR with sorString over the first 128 bytes, then
// text "@$@" digest. Nothing when it does not decode; signatureOk tells whether the digest matches.
struct DecodedPayload {
    std::string text;
    bool signatureOk = false;
};
std::optional<DecodedPayload> decodePayload(const std::string& payload, const Keys& keys);

}  // namespace gs
