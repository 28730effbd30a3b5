#include "tools/gameservice/LocalService.hpp"

#include "platform/crypto.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "tools/gameservice/IconPng.hpp"
#include "tools/gameservice/Store.hpp"

#include <openssl/crypto.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <span>
#include <string_view>
#include <tuple>

namespace gs {

using Json = pf::json::Json;

namespace {

constexpr std::string_view kSeparator = "@$@";
constexpr std::size_t kDigestLength = 64;
constexpr std::size_t kScrambledBytes = 128;
constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
constexpr std::string_view kGameRoot = "/MiraluneService.svc/";
constexpr std::string_view kMakerRoot = "/ZethBankSv.svc/";
constexpr std::string_view kIconRoot = "/icons/";
constexpr int kIconCount = 3;
constexpr std::string_view kPublisher = "815";
// Database connections of a service kept in a file, each with a worker; in memory there is one.
constexpr std::size_t kWorkers = 4;
constexpr std::chrono::milliseconds kCheckpointEvery{200};
// A log this long (about 4 MiB) is emptied at once rather than at the next look; one no commit has
// added to since the last look is emptied too.
constexpr int kLogPagesBeforeEmptying = 1000;
// A database failure of the same cause is told at most this often.
constexpr std::chrono::seconds kFailureLineEvery{60};

// Keeps empty fields: "a||b" gives "a", "" and "b". Empty text gives one empty field, so the
// result is never empty and f[0] can be read without a check.
std::vector<std::string> splitFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        fields.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return fields;
}

// The whole text must be the number: empty text, "5x", " 5" and "+5" are refused, as are values
// that overflow int or lie outside low to high.
std::optional<int> wholeNumber(std::string_view s, int low, int high) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return std::nullopt;
    return v;
}

std::optional<double> finiteNumber(std::string_view s) {
    if (s.empty() || s.size() > 64) return std::nullopt;
    // strtod needs a terminated string, which a view does not promise.
    const std::string copy(s);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    // Refuses trailing characters, and through ERANGE a value too large or too small for a double,
    // such as 1e999.
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    // Decimal notation only: no hexadecimal floats, no "inf" or "nan".
    for (char c : copy) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    }
    return v;
}

// Whole numbers go out without a fraction.
Json number(double v) {
    // Below 9.0e15 a double holds whole numbers exactly and the cast cannot overflow. So 12.0 goes
    // out as 12, and 12.5 stays as it is.
    if (std::trunc(v) == v && std::fabs(v) < 9.0e15) return Json(static_cast<long long>(v));
    return Json(v);
}

Json errorBody(std::string_view message) { return Json{{"isError", true}, {"Message", message}}; }

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 505: return "HTTP Version Not Supported";
        default: return "Error";
    }
}

std::string httpResponse(int status, std::string_view contentType, std::string_view body) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    out += "Content-Type: " + std::string(contentType) + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // One request per connection: run closes it once the whole answer is sent.
    out += "Connection: close\r\n\r\n";
    out += body;
    return out;
}

// The listening socket, or -1 with the system's reason in *error.
int listenOn(const std::string& address, int port, int* actualPort, std::string* error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
        *error = "not an IPv4 address";
        return -1;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::strerror(errno);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t length = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        *error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    *actualPort = ntohs(addr.sin_port);
    return fd;
}

// Makes the data folder when missing; the reason it cannot hold the data file otherwise.
std::optional<std::string> unusableFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return std::string("not a folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::string(std::strerror(errno));
    return std::nullopt;
}

enum class Service { Game, Maker };

constexpr std::string_view kGameMethods[] = {"GetInfo", "SetName", "SentResult", "GetTopServer"};
constexpr std::string_view kMakerMethods[] = {"UserDevice", "GetMoreGame"};

// The method a request's path names, "icon" for an icon, or "-" when it names nothing this service
// knows; always one of these constants.
std::string_view methodName(Service service, std::string_view path) {
    if (service == Service::Maker && path.substr(0, kIconRoot.size()) == kIconRoot) return "icon";
    const std::string_view root = service == Service::Game ? kGameRoot : kMakerRoot;
    if (path.substr(0, root.size()) != root) return "-";
    const std::string_view rest = path.substr(root.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return "-";
    const std::string_view method = rest.substr(0, slash);
    for (std::string_view known : service == Service::Game ? std::span<const std::string_view>(kGameMethods)
                                                            : std::span<const std::string_view>(kMakerMethods)) {
        if (method == known) return known;
    }
    return "-";
}

struct Connection {
    std::uint64_t id = 0;  // 0: answered in the caller's thread (answerBytes)
    int fd = -1;
    Service service = Service::Game;
    std::string in;
    std::string out;
    std::size_t sent = 0;
    bool held = false;  // request read, deliberately left unanswered
    bool busy = false;  // request read, its answer being made by a worker
    std::chrono::steady_clock::time_point accepted, lastActivity;
    std::chrono::steady_clock::time_point started;  // the request's first byte
};

// What a request's log line says besides its status.
struct LogEntry {
    Service service = Service::Game;
    std::string_view method = "-";  // one of methodName's constants
    std::chrono::steady_clock::time_point started;
};

struct Answer {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    bool hold = false;
    // When set, the answer is what this gives, run by a worker on its database connection.
    std::function<Answer(Store&)> work = nullptr;
};

// One database connection, used by one thread at a time.
struct Lane {
    std::mutex mutex;
    Store store;
};

}  // namespace

Keys Keys::fromSettings() {
    return Keys{pf::settings::chkString(), pf::settings::sorString(), pf::settings::hmacHexUpper()};
}

bool Keys::valid() const {
    auto hex = [](const std::string& s, std::size_t n) {
        // The cast matters: isxdigit is undefined for negative values, which a plain char above
        // 127 may have.
        return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    };
    return hex(chkString, 32) && hex(sorString, 128);
}

// Returns nothing when the payload has the wrong shape. With a wrong digest it still returns the
// text, with signatureOk false, so the caller can answer 403 instead of 400.
std::optional<DecodedPayload> decodePayload(const std::string& payload, const Keys& keys) {
    auto bytes = pf::crypto::base64Decode(payload);
    if (!bytes) return std::nullopt;
    // Short payloads are XORed in full: 90 bytes use the first 90 characters of the key.
    const std::size_t scrambled = std::min({bytes->size(), kScrambledBytes, keys.sorString.size()});
    // XOR undoes itself, so the step that scrambled the bytes restores them.
    for (std::size_t i = 0; i < scrambled; ++i) (*bytes)[i] = static_cast<char>((*bytes)[i] ^ keys.sorString[i]);
    // The digest has a fixed length, so the separator is found from the end: the text may hold "@$@".
    if (bytes->size() < kSeparator.size() + kDigestLength) return std::nullopt;
    // The size check above keeps this from wrapping below zero. For 77 bytes the text is 77 - 3 -
    // 64 = 10 long, the separator starts at 10 and the digest at 13.
    const std::size_t textLength = bytes->size() - kSeparator.size() - kDigestLength;
    if (std::string_view(*bytes).substr(textLength, kSeparator.size()) != kSeparator) return std::nullopt;
    DecodedPayload decoded;
    decoded.text = bytes->substr(0, textLength);
    const std::string given = bytes->substr(textLength + kSeparator.size());
    const std::string expected =
        pf::crypto::hmacSha256Hex(decoded.text + keys.chkString, decoded.text, keys.hexUpper);
    // Lengths are compared first, because CRYPTO_memcmp reads the same number of bytes from both
    // sides. Its time does not depend on where they differ. The match is byte for byte, so letter
    // case counts.
    decoded.signatureOk = expected.size() == given.size() &&
                          CRYPTO_memcmp(expected.data(), given.data(), given.size()) == 0;
    return decoded;
}

struct LocalService::Impl {
    Options options;
    Keys keys;
    Ports ports;
    std::string iconHost;
    int gameListener = -1;
    int makerListener = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::list<Connection> connections;
    std::uint64_t lastConnection = 0;

    std::mutex writeLock;  // shared by the lanes' stores
    std::vector<std::unique_ptr<Lane>> lanes;
    std::vector<std::thread> workers;
    struct Job {
        std::uint64_t connection = 0;
        LogEntry entry;
        std::function<Answer(Store&)> work;
    };
    struct Finished {
        std::uint64_t connection = 0;
        LogEntry entry;
        int status = 0;
        std::string bytes;
    };
    std::mutex jobMutex;  // guards jobs, workersStopping and finished
    std::condition_variable jobReady;
    std::deque<Job> jobs;
    bool workersStopping = false;
    std::vector<Finished> finished;
    // A file's log is copied into it, and emptied, by a thread of its own, off the requests' way.
    std::unique_ptr<Store> checkpointStore;
    std::thread checkpointer;
    std::mutex checkpointMutex;  // guards the three below
    std::condition_variable checkpointWake;
    bool checkpointerStopping = false;
    bool logLong = false;   // a commit left the log past kLogPagesBeforeEmptying
    bool emptying = false;  // the log is being copied into the file and emptied
    std::atomic<int> logPages{0};  // pages in the log after the last commit

    std::string dataFile;       // ":memory:" when in memory
    std::mutex failureMutex;  // guards the three below
    std::string lastFailure;
    std::chrono::steady_clock::time_point lastFailureLine;
    std::size_t untoldFailures = 0;

    mutable std::mutex mutex;  // guards everything below
    mutable std::condition_variable arrived;
    std::deque<ReceivedRequest> log;  // the newest options.logCapacity
    std::size_t firstLogged = 0;      // arrival number of log.front()
    std::size_t arrivals = 0;         // since the start
    std::size_t clearedAt = 0;        // arrivals at the last clear
    std::map<std::string, std::size_t> perMethod;
    bool silent = false;
    std::map<std::string, std::string> scripted;

    void closeAll();
    void run();
    void work(Lane& lane);
    void wake();
    // Gives the workers' finished answers to their connections.
    void collectFinished();
    void stopWorkers();
    void checkpoints();
    // One round of the checkpoints: copies the log into the file, and empties it when it is long or
    // nothing was committed since the last round (lastPages: the log's length then).
    void emptyLog(bool longLog, int& lastPages);
    // Called by a commit, with the pages its log then holds.
    void committed(int pages);
    // Before a request's work: waits while the log is twice too long and being emptied.
    void holdWhileLogIsLong();
    // One log line naming the data file, what failed and why, unless the same cause was told lately.
    void reportFailure(std::string_view what, const std::string& why);
    void accept(int listener, Service service);
    // Closes the connection idle longest among those not being answered; false when there is none.
    bool evictIdlest();
    // Handles a whole request; false when more bytes are needed.
    bool handle(Connection& c);
    Answer route(Service service, std::string_view path);
    // One line to options.requestLog: service, method, status and the time since the request's first byte.
    void logAnswer(const LogEntry& entry, std::string_view status) const;
    // Both services alike: log the request, hold it when silent, refuse an undecodable or badly signed
    // payload, answer a scripted text; otherwise the method's own answer.
    Answer serveSigned(Service service, std::string_view method, const std::string& payload);
    Answer answerGame(Store& store, std::string_view method, const std::string& text,
                      const std::vector<std::string>& f);
    Answer reportDevice(Store& store, const std::string& text, const std::vector<std::string>& f);
    Answer serveIcon(std::string_view file);
    std::size_t logRequest(ReceivedRequest request);
    void setStatus(std::size_t index, int status);

    Json playerRecord(Store& store, const std::string& device, bool isNew);
    Json topLists(Store& store, const std::string& device);
    Json moreGames();
};

// Resets each descriptor to -1, so a second call does nothing and a half-finished start can be
// undone too. Call it only when the thread is not running.
void LocalService::Impl::closeAll() {
    for (auto& c : connections) ::close(c.fd);
    connections.clear();
    for (int* fd : {&gameListener, &makerListener, &wakeRead, &wakeWrite}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::size_t LocalService::Impl::logRequest(ReceivedRequest request) {
    std::lock_guard lock(mutex);
    // Counts stay complete even when the log below drops old entries.
    ++perMethod[request.method];
    log.push_back(std::move(request));
    // Keeps at least the newest entry, even for a capacity of 0.
    while (log.size() > std::max<std::size_t>(options.logCapacity, 1)) {
        log.pop_front();
        ++firstLogged;
    }
    // Waiters wake here but need the mutex to look, so they see arrivals already raised by the
    // return below. The returned arrival number is what setStatus takes.
    arrived.notify_all();
    return arrivals++;
}

void LocalService::Impl::setStatus(std::size_t index, int status) {
    std::lock_guard lock(mutex);
    // The entry may have left the log meanwhile. With firstLogged 5, index 7 is log[2] and index 4
    // is ignored.
    if (index >= firstLogged && index - firstLogged < log.size()) log[index - firstLogged].status = status;
}

void LocalService::Impl::wake() {
    const char byte = 1;
    // A full pipe already wakes the loop.
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
}

void LocalService::Impl::work(Lane& lane) {
    while (true) {
        Job job;
        {
            std::unique_lock lock(jobMutex);
            jobReady.wait(lock, [&] { return workersStopping || !jobs.empty(); });
            if (workersStopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        holdWhileLogIsLong();
        Answer answer;
        {
            std::lock_guard lock(lane.mutex);
            answer = job.work(lane.store);
        }
        Finished done{job.connection, job.entry, answer.status,
                      httpResponse(answer.status, answer.contentType, answer.body)};
        {
            std::lock_guard lock(jobMutex);
            finished.push_back(std::move(done));
        }
        wake();
    }
}

void LocalService::Impl::collectFinished() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(jobMutex);
        ready.swap(finished);
    }
    const auto now = std::chrono::steady_clock::now();
    for (Finished& done : ready) {
        if (options.requestLog) logAnswer(done.entry, std::to_string(done.status));
        // The connection may have gone while its answer was made.
        auto it = std::find_if(connections.begin(), connections.end(),
                               [id = done.connection](const Connection& c) { return c.id == id; });
        if (it == connections.end()) continue;
        it->busy = false;
        it->out = std::move(done.bytes);
        it->lastActivity = now;
    }
}

void LocalService::Impl::stopWorkers() {
    {
        std::lock_guard lock(jobMutex);
        workersStopping = true;
    }
    jobReady.notify_all();
    {
        std::lock_guard lock(checkpointMutex);
        checkpointerStopping = true;
    }
    checkpointWake.notify_all();
    for (auto& t : workers) t.join();
    workers.clear();
    if (checkpointer.joinable()) checkpointer.join();
}

void LocalService::Impl::committed(int pages) {
    logPages.store(pages);
    if (pages < kLogPagesBeforeEmptying) return;
    {
        std::lock_guard lock(checkpointMutex);
        if (logLong) return;
        logLong = true;
    }
    checkpointWake.notify_all();
}

void LocalService::Impl::holdWhileLogIsLong() {
    if (logPages.load() < 2 * kLogPagesBeforeEmptying) return;
    std::unique_lock lock(checkpointMutex);
    checkpointWake.wait(lock, [&] {
        return !emptying || checkpointerStopping || logPages.load() < 2 * kLogPagesBeforeEmptying;
    });
}

// The log is copied into the file without holding up anyone, then emptied, which keeps the writers
// out only while the pages committed meanwhile are copied and the readers of older pages finish: so it
// stays within about kLogPagesBeforeEmptying pages, and is empty at rest. Should the writers outrun
// that, past twice the length, new requests wait for the copy to end.
void LocalService::Impl::checkpoints() {
    int lastPages = 0;
    while (true) {
        bool longLog = false;
        {
            std::unique_lock lock(checkpointMutex);
            checkpointWake.wait_for(lock, kCheckpointEvery, [&] { return checkpointerStopping || logLong; });
            if (checkpointerStopping) return;
            longLog = logLong;
            logLong = false;
            emptying = true;
        }
        emptyLog(longLog, lastPages);
        {
            std::lock_guard lock(checkpointMutex);
            emptying = false;
        }
        checkpointWake.notify_all();
    }
}

void LocalService::Impl::emptyLog(bool longLog, int& lastPages) {
    const Store::LogState copied = checkpointStore->checkpoint(Store::Checkpoint::Copy);
    if (copied.failed) {
        reportFailure("cannot copy its log into the file", checkpointStore->lastError());
        return;
    }
    if (copied.pages > 0 && (longLog || copied.pages >= kLogPagesBeforeEmptying || copied.pages == lastPages)) {
        const Store::LogState emptied = checkpointStore->checkpoint(Store::Checkpoint::Truncate);
        if (emptied.complete) logPages.store(0);
        if (emptied.failed) reportFailure("cannot empty its log", checkpointStore->lastError());
        lastPages = emptied.failed ? copied.pages : emptied.pages;
    } else {
        lastPages = copied.pages;
    }
}

void LocalService::Impl::reportFailure(std::string_view what, const std::string& why) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(failureMutex);
    if (why == lastFailure && now - lastFailureLine < kFailureLineEvery) {
        ++untoldFailures;
        return;
    }
    std::string line = "service database " + pf::escapeControls(dataFile) + " " + std::string(what) + ": " + why;
    if (untoldFailures > 0) line += " (" + std::to_string(untoldFailures) + " more failures since the last line)";
    pf::log(line);
    lastFailure = why;
    lastFailureLine = now;
    untoldFailures = 0;
}

void LocalService::Impl::run() {
    std::vector<pollfd> fds;
    char drained[64];
    while (!stopping.load()) {
        fds.clear();
        fds.push_back({wakeRead, POLLIN, 0});
        // The listeners are always heard: a full house makes room by closing its idlest connection.
        fds.push_back({gameListener, POLLIN, 0});
        fds.push_back({makerListener, POLLIN, 0});
        for (const auto& c : connections) {
            fds.push_back({c.fd, static_cast<short>(c.busy ? 0 : c.out.empty() ? POLLIN : POLLOUT), 0});
        }
        const int wait = static_cast<int>(std::clamp<long long>(options.idleTimeout.count() / 4, 10, 1000));
        if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) {
            pf::log("service poll failed");
            break;
        }
        if (fds[0].revents != 0) {
            while (::read(wakeRead, drained, sizeof drained) > 0) {
            }
            if (stopping.load()) break;
            collectFinished();
        }
        if (fds[1].revents & POLLIN) accept(gameListener, Service::Game);
        if (fds[2].revents & POLLIN) accept(makerListener, Service::Maker);

        const auto now = std::chrono::steady_clock::now();
        std::size_t i = 3;
        for (auto it = connections.begin(); it != connections.end(); ++i) {
            Connection& c = *it;
            bool drop = false;
            // Connections accepted in this round have no poll entry yet.
            const short revents = i < fds.size() && fds[i].fd == c.fd ? fds[i].revents : 0;
            if (revents & (POLLERR | POLLNVAL)) {
                drop = true;
            } else if (c.busy) {
                drop = (revents & POLLHUP) != 0;
            } else if (!c.out.empty()) {
                if (revents & (POLLOUT | POLLHUP)) {
                    const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
                    if (n > 0) {
                        c.sent += static_cast<std::size_t>(n);
                        c.lastActivity = now;
                    }
                    drop = (n < 0 && errno != EAGAIN && errno != EINTR) || c.sent == c.out.size();
                }
            } else if (revents & (POLLIN | POLLHUP)) {
                char buffer[4096];
                const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                    drop = true;  // the peer went away
                } else if (n > 0 && !c.held) {
                    if (c.in.empty()) c.started = now;
                    c.in.append(buffer, static_cast<std::size_t>(n));
                    c.lastActivity = now;
                    handle(c);
                }
                // Bytes after a held request are read and dropped.
            }
            // Idle either way past the time-out, or a request still not whole after three of them (a
            // peer trickling a byte at a time).
            if (!drop && !c.held && !c.busy &&
                (now - c.lastActivity > options.idleTimeout || (c.out.empty() && now - c.accepted > 3 * options.idleTimeout)))
                drop = true;
            if (drop) {
                ::close(c.fd);
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void LocalService::Impl::accept(int listener, Service service) {
    // A bounded batch per round, so that one listener flooded with connections does not starve the
    // other or the connections already open.
    for (std::size_t batch = 0; batch < 64; ++batch) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (connections.size() >= std::max<std::size_t>(options.maxConnections, 1) && !evictIdlest()) {
            ::close(fd);  // every connection is being answered: this one tries again
            continue;
        }
        Connection c;
        c.id = ++lastConnection;
        c.fd = fd;
        c.service = service;
        c.accepted = c.lastActivity = std::chrono::steady_clock::now();
        connections.push_back(std::move(c));
    }
}

bool LocalService::Impl::evictIdlest() {
    auto idlest = connections.end();
    for (auto it = connections.begin(); it != connections.end(); ++it) {
        if (!it->out.empty() || it->busy) continue;  // being answered: it ends by itself
        if (idlest == connections.end() || it->lastActivity < idlest->lastActivity) idlest = it;
    }
    if (idlest == connections.end()) return false;
    ::close(idlest->fd);
    connections.erase(idlest);
    return true;
}

bool LocalService::Impl::handle(Connection& c) {
    LogEntry entry{c.service, "-", c.started};
    std::size_t end = c.in.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (c.in.size() > kMaxHeaderBytes) {
            // Named by as much of the path as came.
            std::string_view target = std::string_view(c.in).substr(0, c.in.find("\r\n"));
            if (target.substr(0, 4) == "GET ") target = target.substr(4, target.find(' ', 4) - 4);
            else target = {};
            entry.method = methodName(c.service, target.substr(0, target.find('?')));
            if (options.requestLog) logAnswer(entry, "431");
            c.out = httpResponse(431, "text/plain", "request too large\n");
            return true;
        }
        return false;
    }
    const std::string_view head(c.in.data(), end);
    const std::string_view line = head.substr(0, head.find("\r\n"));
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    Answer answer;
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) {
        answer = {400, "text/plain", "bad request line\n"};
    } else if (line.substr(sp2 + 1).substr(0, 7) != "HTTP/1.") {
        answer = {505, "text/plain", "HTTP/1.x only\n"};
    } else if (line.substr(0, sp1) != "GET") {
        answer = {405, "text/plain", "GET only\n"};
    } else {
        std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        target = target.substr(0, target.find('?'));
        entry.method = methodName(c.service, target);
        answer = route(c.service, target);
    }
    if (answer.hold) {
        if (options.requestLog) logAnswer(entry, "held");
        c.held = true;
        c.in.clear();
        return true;
    }
    if (answer.work && c.id != 0) {
        // Logged when the worker has made the answer.
        c.busy = true;
        c.in.clear();
        {
            std::lock_guard lock(jobMutex);
            jobs.push_back({c.id, entry, std::move(answer.work)});
        }
        jobReady.notify_one();
        return true;
    }
    if (answer.work) {
        if (lanes.empty()) {
            answer = {500, "application/json", pf::json::dump(errorBody("not started"))};
        } else {
            std::lock_guard lock(lanes.front()->mutex);
            answer = answer.work(lanes.front()->store);
        }
    }
    if (options.requestLog) logAnswer(entry, std::to_string(answer.status));
    c.out = httpResponse(answer.status, answer.contentType, answer.body);
    return true;
}

void LocalService::Impl::logAnswer(const LogEntry& entry, std::string_view status) const {
    const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - entry.started;
    char time[32];
    std::snprintf(time, sizeof time, "%.1f ms", taken.count());
    // Only names of this service's own go into the line: never the payload, nor a path from outside.
    options.requestLog(std::string(entry.service == Service::Game ? "game " : "maker ") + std::string(entry.method) +
                       " " + std::string(status) + " " + time);
}

Answer LocalService::Impl::route(Service service, std::string_view path) {
    const std::string_view root = service == Service::Game ? kGameRoot : kMakerRoot;
    if (service == Service::Maker && path.substr(0, kIconRoot.size()) == kIconRoot) {
        return serveIcon(path.substr(kIconRoot.size()));
    }
    if (path.substr(0, root.size()) != root) return {404, "text/plain", "not found\n"};
    const std::string_view rest = path.substr(root.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {404, "text/plain", "not found\n"};
    // Everything after the method's "/" is the payload, further "/" included.
    const std::string_view method = rest.substr(0, slash);
    const std::string payload(rest.substr(slash + 1));
    if (methodName(service, path) == "-") return {404, "text/plain", "unknown method\n"};
    return serveSigned(service, method, payload);
}

Answer LocalService::Impl::serveSigned(Service service, std::string_view method, const std::string& payload) {
    ReceivedRequest request{service == Service::Game ? "game" : "maker", std::string(method), false, {}, 0};
    const auto decoded = decodePayload(payload, keys);
    if (decoded) {
        request.signatureOk = decoded->signatureOk;
        request.fields = splitFields(decoded->text);
    }
    const std::size_t index = logRequest(request);
    std::optional<std::string> script;
    {
        std::lock_guard lock(mutex);
        if (silent) return Answer{200, "", "", true};
        if (auto it = scripted.find(request.method); it != scripted.end()) script = it->second;
    }
    Answer answer;
    if (!decoded) {
        answer = {400, "application/json", pf::json::dump(errorBody("payload does not decode"))};
    } else if (!decoded->signatureOk) {
        answer = {403, "application/json", pf::json::dump(errorBody("bad signature"))};
    } else if (script) {
        answer.body = *script;
    } else if (method == "GetMoreGame") {
        answer.body = pf::json::dump(decoded->text == kPublisher ? moreGames() : Json::array());
    } else {
        // The rest reads or writes the database.
        answer.work = [this, service, index, method = std::string(method), text = decoded->text,
                       fields = std::move(request.fields)](Store& store) {
            Answer a = service == Service::Game ? answerGame(store, method, text, fields)
                                                : reportDevice(store, text, fields);
            if (a.status == 500) reportFailure("failed a request", store.lastError());
            setStatus(index, a.status);
            return a;
        };
        return answer;
    }
    setStatus(index, answer.status);
    return answer;
}

Answer LocalService::Impl::answerGame(Store& store, std::string_view method, const std::string& text,
                                      const std::vector<std::string>& f) {
    Answer answer;
    const std::string& device = f[0];
    auto bad = [](std::string_view why) { return Answer{400, "application/json", pf::json::dump(errorBody(why))}; };
    if (device.empty()) {
        answer = bad("no device identifier");
    } else if (method == "GetInfo") {
        // The whole text is the device identifier.
        if (const auto isNew = store.registerDevice(text)) {
            answer.body = pf::json::dump(playerRecord(store, text, *isNew));
        } else {
            answer = {500, "application/json", pf::json::dump(errorBody("not stored"))};
        }
    } else if (method == "SetName") {
        if (f.size() < 2) {
            answer = bad("no name");
        } else {
            // A name may hold "|": it is all of the text after the device identifier.
            const std::string name = text.substr(device.size() + 1);
            answer = store.setName(device, name) ? Answer{200, answer.contentType,
                                                          pf::json::dump(Json{{"isError", false}})}
                                                 : Answer{500, "application/json",
                                                          pf::json::dump(errorBody("not stored"))};
        }
    } else if (method == "SentResult") {
        // Result form: device, stage, value, stars. Restore form: device, then stage, stars,
        // value for each open stage (two stages at least, as stages 1 to 4 are always open).
        std::vector<Store::Result> results;
        bool valid = true;
        const bool restore = f.size() >= 7 && (f.size() - 1) % 3 == 0;
        if (f.size() == 4) {
            auto stage = wholeNumber(f[1], 1, kStageCount);
            auto value = finiteNumber(f[2]);
            auto stars = wholeNumber(f[3], 0, 5);
            valid = stage && value && stars;
            if (valid) results.push_back({*stage, *value, *stars});
        } else if (restore) {
            for (std::size_t k = 1; k + 2 < f.size() && valid; k += 3) {
                auto stage = wholeNumber(f[k], 1, kStageCount);
                auto stars = wholeNumber(f[k + 1], 0, 5);
                auto value = finiteNumber(f[k + 2]);
                valid = stage && value && stars;
                if (valid) results.push_back({*stage, *value, *stars});
            }
        } else {
            valid = false;
        }
        if (!valid) {
            answer = bad("bad result fields");
        } else if (!store.recordResults(device, results, restore)) {
            answer = {500, "application/json", pf::json::dump(errorBody("not stored"))};
        } else {
            answer.body = pf::json::dump(Json{{"isError", false}});
        }
    } else {  // GetTopServer: all 18 lists whatever stage is asked for
        answer.body = pf::json::dump(topLists(store, device));
    }
    return answer;
}

Answer LocalService::Impl::reportDevice(Store& store, const std::string& text, const std::vector<std::string>& f) {
    if (f.size() < 4 || f[0].empty()) {
        return {400, "application/json", pf::json::dump(errorBody("bad device report"))};
    }
    // The model is the rest of the text after the third field.
    const std::size_t modelAt = f[0].size() + f[1].size() + f[2].size() + 3;
    if (!store.reportDevice(f[0], f[1], f[2], text.substr(modelAt))) {
        return {500, "application/json", pf::json::dump(errorBody("not stored"))};
    }
    Answer answer;
    answer.body = pf::json::dump(Json{{"isError", false}});
    return answer;
}

Answer LocalService::Impl::serveIcon(std::string_view file) {
    const std::size_t index = logRequest({"icon", std::string(file), false, {}, 0});
    {
        std::lock_guard lock(mutex);
        if (silent) return Answer{200, "", "", true};
    }
    Answer answer{404, "text/plain", "not found\n"};
    if (file.size() > 4 && file.substr(file.size() - 4) == ".png") {
        // "1.png" to "3.png" exist; "0.png", "4.png" and "x.png" keep the 404 set above.
        if (auto n = wholeNumber(file.substr(0, file.size() - 4), 1, kIconCount)) {
            answer = {200, "image/png", makeIconPng(*n)};
        }
    }
    setStatus(index, answer.status);
    return answer;
}

Json LocalService::Impl::playerRecord(Store& store, const std::string& device, bool isNew) {
    // A device seen for the first time gets an empty name rather than "*", so that the game restores
    // a record it has saved; a known device without a name gets "*" and signs up.
    const auto name = store.name(device);
    const auto stages = store.stages(device);
    Json list = Json::array();
    for (int n = 1; n <= kStageCount; ++n) {
        const auto& s = stages[n - 1];
        // Stages 1 to 4 are open for everyone; any other only once the game has said so (restore form).
        const bool open = n <= 4 || s.unlocked;
        list.push_back(Json{{"StateId", n}, {"UnLock", open ? 1 : 0}, {"Point", number(s.point)}, {"Star", s.star}});
    }
    return Json{{"UserName", name ? *name : (isNew ? "" : "*")},
                {"UUID", device},
                {"Error", 0},
                {"IsNew", isNew},
                {"ClickRemain", 0},
                {"LstState", std::move(list)}};
}

Json LocalService::Impl::topLists(Store& store, const std::string& device) {
    Json lists = Json::array();
    const auto tops = store.tops(3);
    for (int n = 1; n <= kStageCount; ++n) {
        Json entries = Json::array();
        for (const auto& row : tops[n - 1]) {
            entries.push_back(Json{{"UserName", row.name ? *row.name : "*"},
                                   {"Point", number(row.point)},
                                   {"Star", row.star},
                                   {"IsMe", row.device == device ? 1 : 0}});
        }
        lists.push_back(Json{{"StateId", n}, {"Lst", std::move(entries)}});
    }
    return lists;
}

Json LocalService::Impl::moreGames() {
    struct Game {
        const char* name;
        const char* description;
        const char* slug;
    };
    static constexpr Game kGames[kIconCount] = {
        {"Bubble Garden", "Pop the bubbles before the flowers close. Forty calm levels.", "bubble-garden"},
        {"Night Bakery", "Bake, decorate and deliver before sunrise.", "night-bakery"},
        {"Paper Kites", "Fly a kite through the wind over the rooftops.", "paper-kites"},
    };
    // ports.maker is the port really bound, so the links also work when the system chose it.
    const std::string base = "http://" + iconHost + ":" + std::to_string(ports.maker);
    Json items = Json::array();
    for (int i = 0; i < kIconCount; ++i) {
        const std::string page = std::string("https://example.com/games/") + kGames[i].slug;
        items.push_back(Json{{"Name", kGames[i].name},
                             {"Description", kGames[i].description},
                             {"Icon", base + "/icons/" + std::to_string(i + 1) + ".png"},
                             {"UrlDownloadIos", page + "/ios"},
                             {"UrlDownloadAndroid", page + "/android"}});
    }
    return items;
}

// An Impl exists from the beginning, so the other methods need no null check before start.
LocalService::LocalService() : impl_(std::make_unique<Impl>()) {}

LocalService::~LocalService() { stop(); }

std::optional<Ports> LocalService::start(const Options& options) {
    if (running()) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->keys = options.keys ? *options.keys : Keys::fromSettings();
    if (!impl->keys.valid()) {
        pf::log("service: no valid signing keys (chkString of 32 and sorString of 128 hexadecimal characters from "
                "settings.json in " + pf::files::resourceDir() + ", or MIRALUNE_CHKSTRING and MIRALUNE_SORSTRING)");
        return std::nullopt;
    }
    std::string file;
    if (!options.dataDir.empty()) {
        file = options.dataDir + "/miralune-service.sqlite";
        if (const auto why = unusableFolder(options.dataDir)) {
            pf::log("service data folder " + pf::escapeControls(options.dataDir) + " cannot be used: " + *why);
            return std::nullopt;
        }
        if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), R_OK | W_OK) != 0) {
            pf::log("service database " + pf::escapeControls(file) + " cannot be opened: " + std::strerror(errno));
            return std::nullopt;
        }
    }
    impl->dataFile = file.empty() ? std::string(":memory:") : file;
    // The first connection brings the file up to date before the others open it. A file's log is
    // copied into it by the checkpoint thread, not by the commit that fills it.
    const bool inFile = !file.empty();
    Impl* const raw = impl.get();
    for (std::size_t i = 0; i < (inFile ? kWorkers : 1); ++i) {
        auto lane = std::make_unique<Lane>();
        std::function<void(int)> onCommit;
        if (inFile) onCommit = [raw](int pages) { raw->committed(pages); };
        if (!lane->store.open(file, &impl->writeLock, std::move(onCommit)) || (i == 0 && !lane->store.prepare()))
            return std::nullopt;
        impl->lanes.push_back(std::move(lane));
    }
    if (inFile) {
        impl->checkpointStore = std::make_unique<Store>();
        if (!impl->checkpointStore->open(file, &impl->writeLock)) return std::nullopt;
        // A log a kill left behind is copied in at once.
        const Store::LogState emptied = impl->checkpointStore->checkpoint(Store::Checkpoint::Truncate);
        if (emptied.failed) impl->reportFailure("cannot empty its log", impl->checkpointStore->lastError());
    }
    for (auto [listener, port, actual, name] :
         {std::tuple{&impl->gameListener, options.gamePort, &impl->ports.game, "game service"},
          std::tuple{&impl->makerListener, options.makerPort, &impl->ports.maker, "maker's service"}}) {
        std::string error;
        *listener = listenOn(options.bindAddress, port, actual, &error);
        if (*listener < 0) {
            pf::log("cannot listen on " + options.bindAddress + ":" + std::to_string(port) + " for the " + name +
                    ": " + error);
            impl->lanes.clear();
            impl->checkpointStore.reset();
            impl->closeAll();
            return std::nullopt;
        }
    }
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        pf::log(std::string("service cannot start: ") + std::strerror(errno));
        impl->closeAll();
        return std::nullopt;
    }
    impl->wakeRead = wake[0];
    impl->wakeWrite = wake[1];
    impl->iconHost = options.bindAddress == "0.0.0.0" ? std::string("127.0.0.1") : options.bindAddress;
    impl_ = std::move(impl);
    for (auto& lane : impl_->lanes) impl_->workers.emplace_back([raw, l = lane.get()] { raw->work(*l); });
    if (impl_->checkpointStore) impl_->checkpointer = std::thread([raw] { raw->checkpoints(); });
    impl_->thread = std::thread([raw] { raw->run(); });
    return impl_->ports;
}

void LocalService::stop() {
    if (!impl_->thread.joinable()) return;
    impl_->stopping.store(true);
    impl_->wake();
    impl_->thread.join();
    impl_->stopWorkers();
    impl_->lanes.clear();  // closes the database
    impl_->checkpointStore.reset();
    impl_->closeAll();
    impl_->stopping.store(false);
}

std::string LocalService::answerBytes(const std::string& request) {
    Connection c;
    c.in = request;
    c.started = std::chrono::steady_clock::now();
    impl_->handle(c);
    return c.out;
}

// Joinable until stop has joined it, so this stays true even if the polling loop has ended by
// itself.
bool LocalService::running() const { return impl_->thread.joinable(); }

std::vector<ReceivedRequest> LocalService::requests() const {
    std::lock_guard lock(impl_->mutex);
    return {impl_->log.begin(), impl_->log.end()};
}

// Counts since the last clear, including requests already dropped from the log.
std::size_t LocalService::count(const std::string& method) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->perMethod.find(method);
    return it == impl_->perMethod.end() ? 0 : it->second;
}

void LocalService::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
    impl_->perMethod.clear();
    // arrivals is not reset, so numbers handed out earlier stay unique and a late setStatus for a
    // cleared request is ignored.
    impl_->firstLogged = impl_->clearedAt = impl_->arrivals;
}

bool LocalService::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    // Counts from the last clear and returns at once if n have already arrived; false means the
    // time ran out.
    return impl_->arrived.wait_for(lock, timeout, [&] { return impl_->arrivals - impl_->clearedAt >= n; });
}

// Applies to requests that arrive from now on. Turning silence off does not answer those already
// held.
void LocalService::setSilent(bool silent) {
    std::lock_guard lock(impl_->mutex);
    impl_->silent = silent;
}

// No body removes the script, so the method gives its own answer again.
void LocalService::setScriptedAnswer(const std::string& method, std::optional<std::string> body) {
    std::lock_guard lock(impl_->mutex);
    if (body) impl_->scripted[method] = std::move(*body);
    else impl_->scripted.erase(method);
}

}  // namespace gs
