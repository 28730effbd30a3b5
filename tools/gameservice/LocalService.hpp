#pragma once
// A local stand-in for the game service and the maker's service: HTTP/1.1 on loopback, one thread,
// players and results kept in SQLite.
#include <chrono>
#include <condition_variable>
#include <cstdint>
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

    // Requests received so far, in arrival order.
    std::vector<ReceivedRequest> requests() const;
    std::size_t count(const std::string& method) const;
    void clearRequests();
    // Waits until at least n requests have arrived.
    bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;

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
