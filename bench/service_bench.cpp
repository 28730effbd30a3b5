// The local service over loopback with 100, 10,000 and 100,000 players, each with a result on every
// stage: an improving SentResult, a GetTopServer, and GetInfo's latency while other clients ask for
// the top lists without a pause, beside the same with no other client (what the machine itself adds).
// Each request is a signed GET on a new connection, as the game sends it, to the service listening on
// testsupport::loopbackAddress().
// BM_ServiceLogAfterManyResults sends 100,000 results to 100,000 players from 8 clients and gives the
// log's and the data file's sizes, and the requests' times then and after a fresh start.
//
// The players are written straight into the service's data file (one transaction) between two starts
// of the service, so filling 100,000 of them takes seconds rather than a request each.
#include "game/common.hpp"
#include "game/global1.hpp"
#include "platform/settings.hpp"
#include "testkit/loopback_server.hpp"
#include "testkit/scoped_env.hpp"
#include "tools/gameservice/LocalService.hpp"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kChk = "31245a8a16e3405c6e2302219a9c7a6c";
const std::string kSor =
    "8a2fa9ef3e292f47c21352a2fa9ba22b085f10e0e6e861c035654cdc7a1af77e"
    "c5d8970033510cb0a8cc1a762f86f46a42dc4c4463aa633bb89b4f4c47a95211";

std::string deviceName(int player) {
    char id[32];
    std::snprintf(id, sizeof id, "bench-%07d", player);
    return id;
}

class Client {
public:
    Client() : curl_(curl_easy_init()) {
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_PATH_AS_IS, 1L);
        curl_easy_setopt(curl_, CURLOPT_NOPROXY, "*");  // loopback only
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 30000L);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, +[](char* p, size_t size, size_t n, void* out) {
            static_cast<std::string*>(out)->append(p, size * n);
            return size * n;
        });
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &body_);
    }
    ~Client() { curl_easy_cleanup(curl_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The answer's status; 0 on a network error.
    long call(int port, const std::string& method, const std::string& text) {
        const std::string url = "http://" + address_ + ":" + std::to_string(port) + "/MiraluneService.svc/" + method + "/" +
                                game::common::cipherText(text);
        body_.clear();
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        long status = 0;
        if (curl_easy_perform(curl_) == CURLE_OK) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }
    const std::string& body() const { return body_; }

private:
    CURL* curl_;
    std::string body_;
    std::string address_ = testsupport::loopbackAddress();
};

// A running service holding `players` players; one at a time, the last one asked for.
class Population {
public:
    explicit Population(int players) : players_(players) {
        game::G.chkString = kChk;
        game::G.sorString = kSor;
        options_.dataDir = dir_.path();
        options_.bindAddress = testsupport::loopbackAddress();
        options_.keys = gs::Keys{kChk, kSor, pf::settings::hmacHexUpper()};
        // The first start makes the tables.
        if (!service_.start(options_)) return;
        service_.stop();
        if (!fill()) return;
        if (auto ports = service_.start(options_)) port_ = ports->game;
    }
    int players() const { return players_; }
    int port() const { return port_; }
    std::string file() const { return dir_.path() + "/miralune-service.sqlite"; }
    // Stops the service and starts it again on its file; the start's time in ms, or a negative number.
    double restart() {
        service_.stop();
        const auto start = std::chrono::steady_clock::now();
        const auto ports = service_.start(options_);
        port_ = ports ? ports->game : 0;
        return ports ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() : -1;
    }

private:
    bool fill() {
        sqlite3* db = nullptr;
        const std::string file = dir_.path() + "/miralune-service.sqlite";
        bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt* player = nullptr;
        sqlite3_stmt* result = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "INSERT INTO players(device, name) VALUES(?1, ?2)", -1, &player, nullptr) == SQLITE_OK;
        ok = ok && sqlite3_prepare_v2(db, "INSERT INTO results(device, stage, point, star, unlocked, seq) VALUES(?1, ?2, ?3, ?4, 1, ?5)",
                                      -1, &result, nullptr) == SQLITE_OK;
        // Points from a narrow range, so that every stage's best are many equal results.
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> point(1, 2000);
        std::uniform_int_distribution<int> star(1, 5);
        int seq = 0;
        for (int p = 0; ok && p < players_; ++p) {
            const std::string device = deviceName(p);
            const std::string name = "P" + std::to_string(p);
            sqlite3_bind_text(player, 1, device.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(player, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(player) == SQLITE_DONE;
            sqlite3_reset(player);
            for (int s = 1; ok && s <= game::kStageCount; ++s) {
                sqlite3_bind_text(result, 1, device.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(result, 2, s);
                sqlite3_bind_double(result, 3, point(random));
                sqlite3_bind_int(result, 4, star(random));
                sqlite3_bind_int(result, 5, ++seq);
                ok = sqlite3_step(result) == SQLITE_DONE;
                sqlite3_reset(result);
            }
        }
        sqlite3_finalize(player);
        sqlite3_finalize(result);
        ok = ok && sqlite3_exec(db, ("UPDATE counters SET value = " + std::to_string(seq) + " WHERE name = 'seq'; COMMIT;"
                                                   "PRAGMA wal_checkpoint(TRUNCATE)").c_str(),
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

    int players_;
    testsupport::TempDir dir_;
    gs::Options options_;
    gs::LocalService service_;
    int port_ = 0;
};

Population* population(benchmark::State& state) {
    static std::unique_ptr<Population> current;
    const int players = static_cast<int>(state.range(0));
    if (!current || current->players() != players) {
        current.reset();
        current = std::make_unique<Population>(players);
    }
    if (current->port() == 0) {
        state.SkipWithError("the service did not start");
        return nullptr;
    }
    return current.get();
}

// Each one beats the stored best (points reach 2000 at most) and goes to the top of stage 1.
void BM_ServiceSentResult(benchmark::State& state) {
    Population* pop = population(state);
    if (!pop) return;
    static int sent = 0;
    Client client;
    for (auto _ : state) {
        ++sent;
        const std::string text = deviceName(sent * 7919 % pop->players()) + "|1|" + std::to_string(3000 + sent) + "|3";
        if (client.call(pop->port(), "SentResult", text) != 200) state.SkipWithError("SentResult failed");
    }
}

void BM_ServiceGetTopServer(benchmark::State& state) {
    Population* pop = population(state);
    if (!pop) return;
    Client client;
    int k = 0;
    for (auto _ : state) {
        const std::string text = deviceName(++k * 7919 % pop->players()) + "|1|1";
        if (client.call(pop->port(), "GetTopServer", text) != 200) state.SkipWithError("GetTopServer failed");
    }
}

// GetInfo, one after another, while `topListClients` other clients keep asking for the top lists.
void getInfoLatency(benchmark::State& state, int topListClients) {
    Population* pop = population(state);
    if (!pop) return;
    std::atomic<bool> done{false};
    std::atomic<long> topLists{0};
    std::vector<std::thread> others;
    for (int c = 0; c < topListClients; ++c) {
        others.emplace_back([&, c] {
            Client client;
            for (int k = c; !done.load(); k += topListClients) {
                if (client.call(pop->port(), "GetTopServer", deviceName(k % pop->players()) + "|1|1") == 200) ++topLists;
            }
        });
    }
    Client client;
    std::vector<double> ms;
    int k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const long status = client.call(pop->port(), "GetInfo", deviceName(++k * 104729 % pop->players()));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (status != 200) state.SkipWithError("GetInfo failed");
    }
    done.store(true);
    for (auto& t : others) t.join();
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
    state.counters["top_lists"] = static_cast<double>(topLists.load());
}

double fileMiB(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0.0 : static_cast<double>(size) / (1 << 20);
}

double quantile(std::vector<double> ms, double q) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
}

// `count` requests of one kind in a row; their times in ms.
std::vector<double> timed(int port, int count, const std::function<std::pair<std::string, std::string>(int)>& request) {
    Client client;
    std::vector<double> ms;
    for (int k = 1; k <= count; ++k) {
        const auto [method, text] = request(k);
        const auto start = std::chrono::steady_clock::now();
        if (client.call(port, method, text) != 200) return {};
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return ms;
}

// 100,000 improving results sent by 8 clients at once to a service holding 100,000 players: the
// log's largest size, its size at the end and after a second at rest, the data file's, the requests'
// times meanwhile, and GetInfo and SentResult one at a time then (1,000 each), beside the same after
// the service is started again on the file.
void BM_ServiceLogAfterManyResults(benchmark::State& state) {
    constexpr int kClients = 8;
    const int results = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Population pop(100000);
        if (pop.port() == 0) {
            state.SkipWithError("the service did not start");
            return;
        }
        const std::string wal = pop.file() + "-wal";
        std::atomic<int> next{0};
        std::atomic<int> failed{0};
        std::vector<std::vector<double>> times(kClients);
        std::vector<double> largest(kClients, 0);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                Client client;
                for (int k; (k = next.fetch_add(1)) < results;) {
                    // Above every filled point (2000 at most), so each one is kept.
                    const std::string text = deviceName(k * 7919 % pop.players()) + "|" + std::to_string(k % game::kStageCount + 1) +
                                             "|" + std::to_string(3000 + k) + "|3";
                    const auto start = std::chrono::steady_clock::now();
                    if (client.call(pop.port(), "SentResult", text) != 200) ++failed;
                    times[c].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                    largest[c] = std::max(largest[c], fileMiB(wal));
                }
            });
        }
        for (auto& t : clients) t.join();
        if (failed.load() > 0) {
            state.SkipWithError("a SentResult failed");
            return;
        }
        std::vector<double> all;
        for (const auto& t : times) all.insert(all.end(), t.begin(), t.end());
        state.counters["wal_max_MiB"] = *std::max_element(largest.begin(), largest.end());
        state.counters["wal_end_MiB"] = fileMiB(wal);
        state.counters["data_MiB"] = fileMiB(pop.file());
        state.counters["load_p50_ms"] = quantile(all, 0.50);
        state.counters["load_p99_ms"] = quantile(all, 0.99);
        state.counters["load_max_ms"] = quantile(all, 1.0);
        // A second without requests: the log is emptied at rest.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["wal_idle_MiB"] = fileMiB(wal);
        auto getInfo = [&](int k) { return std::pair{std::string("GetInfo"), deviceName(k * 104729 % pop.players())}; };
        auto sentResult = [&](int k) {
            return std::pair{std::string("SentResult"), deviceName(k * 31 % pop.players()) + "|2|" + std::to_string(200000 + k) + "|3"};
        };
        const auto infoThen = timed(pop.port(), 1000, getInfo);
        const auto sentThen = timed(pop.port(), 1000, sentResult);
        state.counters["wal_rest_MiB"] = fileMiB(wal);
        state.counters["start_ms"] = pop.restart();
        const auto infoFresh = timed(pop.port(), 1000, getInfo);
        const auto sentFresh = timed(pop.port(), 1000, [&](int k) {
            return std::pair{std::string("SentResult"), deviceName(k * 31 % pop.players()) + "|2|" + std::to_string(300000 + k) + "|3"};
        });
        if (infoThen.empty() || sentThen.empty() || infoFresh.empty() || sentFresh.empty()) {
            state.SkipWithError("a request failed");
            return;
        }
        state.counters["info_then_p50_ms"] = quantile(infoThen, 0.50);
        state.counters["info_then_p99_ms"] = quantile(infoThen, 0.99);
        state.counters["info_fresh_p50_ms"] = quantile(infoFresh, 0.50);
        state.counters["info_fresh_p99_ms"] = quantile(infoFresh, 0.99);
        state.counters["sent_then_p50_ms"] = quantile(sentThen, 0.50);
        state.counters["sent_then_p99_ms"] = quantile(sentThen, 0.99);
        state.counters["sent_fresh_p50_ms"] = quantile(sentFresh, 0.50);
        state.counters["sent_fresh_p99_ms"] = quantile(sentFresh, 0.99);
    }
}

void BM_ServiceGetInfoAlone(benchmark::State& state) { getInfoLatency(state, 0); }
void BM_ServiceGetInfoWhileTopLists(benchmark::State& state) { getInfoLatency(state, 2); }

// Grouped by size, so that one population at a time is kept.
const bool kRegistered = [] {
    for (int players : {100, 10000, 100000}) {
        for (auto [name, fn] : {std::pair{"BM_ServiceSentResult", &BM_ServiceSentResult},
                                std::pair{"BM_ServiceGetTopServer", &BM_ServiceGetTopServer},
                                std::pair{"BM_ServiceGetInfoAlone", &BM_ServiceGetInfoAlone},
                                std::pair{"BM_ServiceGetInfoWhileTopLists", &BM_ServiceGetInfoWhileTopLists}}) {
            auto* b = benchmark::RegisterBenchmark(name, fn);
            b->Arg(players)->UseRealTime()->Unit(benchmark::kMillisecond);
            if (fn == &BM_ServiceGetInfoAlone || fn == &BM_ServiceGetInfoWhileTopLists) b->Iterations(1000);
        }
    }
    benchmark::RegisterBenchmark("BM_ServiceLogAfterManyResults", &BM_ServiceLogAfterManyResults)
        ->Arg(100000)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace
