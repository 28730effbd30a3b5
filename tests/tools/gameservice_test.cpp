#include "tools/gameservice/LocalService.hpp"

#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/stageFacts.hpp"
#include "platform/log.hpp"
#include "tools/gameservice/Store.hpp"
#include "platform/settings.hpp"

#include "testkit/scoped_env.hpp"
#include "support/shell_command.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>

namespace {

using nlohmann::json;

const std::string kChk = "31245a8a16e3405c6e2302219a9c7a6c";
const std::string kSor =
    "8a2fa9ef3e292f47c21352a2fa9ba22b085f10e0e6e861c035654cdc7a1af77e"
    "c5d8970033510cb0a8cc1a762f86f46a42dc4c4463aa633bb89b4f4c47a95211";

// Signs like the game does, written apart from the service's decoder.
std::string sign(const std::string& text, const std::string& chk = kChk) {
    // The text itself is part of the HMAC key, so the key differs from message to message.
    const std::string key = text + chk;
    unsigned char digest[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    std::string s = text + "@$@";
    char hex[3];
    for (unsigned int i = 0; i < length; ++i) {
        // The digits are lower case, matching the false passed as the last key field in the
        // fixture; the buffer holds two digits and the terminator.
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        s += hex;
    }
    // Only as many bytes as the second key has, 128, are scrambled; the rest of a longer payload
    // stays as it is.
    for (std::size_t i = 0; i < s.size() && i < kSor.size(); ++i) s[i] = static_cast<char>(s[i] ^ kSor[i]);
    // Base64 needs four characters for every three bytes begun, and EVP_EncodeBlock also writes a
    // terminating zero. The text "815" becomes 3 + 3 + 64 = 70 bytes, so 96 characters plus one,
    // and the resize below drops that last one.
    std::string out(4 * ((s.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// code tells whether the transfer worked and status is the HTTP answer; when no answer arrives,
// status stays 0.
struct Reply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

Reply get(const std::string& url, long timeoutMs = 5000) {
    Reply reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals for its time-outs, which is unsuitable in a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    // The plus sign turns the lambda into a plain function pointer, which a variadic function like
    // curl_easy_setopt needs. Returning anything but the full byte count would abort the transfer.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* p, size_t size, size_t n, void* out) {
        static_cast<std::string*>(out)->append(p, size * n);
        return size * n;
    });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    reply.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_cleanup(curl);
    return reply;
}

class GameService : public ::testing::Test {
protected:
    void SetUp() override { startService(""); }

    void startService(const std::string& dataDir) {
        gs::Options options;
        options.dataDir = dataDir;
        options.keys = gs::Keys{kChk, kSor, false};
        auto started = service.start(options);
        // A failed assertion leaves only this helper, so ports would keep its earlier values while
        // the calling test went on.
        ASSERT_TRUE(started);
        ports = *started;
    }

    // The payload goes into the path without percent-encoding, so a "/" in its base64 reaches the
    // service as a path separator.
    Reply call(const std::string& method, const std::string& text, long timeoutMs = 5000) {
        return get("http://127.0.0.1:" + std::to_string(ports.game) + "/MiraluneService.svc/" + method + "/" +
                       sign(text),
                   timeoutMs);
    }
    json callJson(const std::string& method, const std::string& text) {
        const Reply r = call(method, text);
        EXPECT_EQ(r.status, 200) << method << " " << r.body;
        // Parsing is told not to throw; a body that is not JSON gives a discarded value, and the
        // checks that follow fail on it.
        return json::parse(r.body, nullptr, false);
    }
    Reply maker(const std::string& path) { return get("http://127.0.0.1:" + std::to_string(ports.maker) + path); }

    gs::LocalService service;
    gs::Ports ports;
};

TEST_F(GameService, SignedRequestAcceptedOthersRefused) {
    // A payload whose base64 holds "/", so the path has separators after the method's.
    std::string device;
    // Candidate names are tried until one signs to a payload with a slash. The product wraps
    // around, which is well defined for unsigned numbers, and the bound ends the search if nothing
    // fits.
    for (unsigned i = 1; device.empty() && i < 100000; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "%08X-%04X", i * 2654435761u, i);
        if (sign(id).find('/') != std::string::npos) device = id;
    }
    ASSERT_FALSE(device.empty());
    const json info = callJson("GetInfo", device);
    EXPECT_EQ(info["UUID"], device);

    EXPECT_EQ(call("GetInfo", "dev-x").status, 200);
    std::string tampered = sign("dev-x");
    // Whichever letter stands here, it is replaced by a different one. The third base64 character
    // carries bits of the second and third bytes, so the device name changes while the signature
    // stays.
    tampered[2] = tampered[2] == 'A' ? 'B' : 'A';
    const std::string base = "http://127.0.0.1:" + std::to_string(ports.game) + "/MiraluneService.svc/";
    const Reply refused = get(base + "GetInfo/" + tampered);
    EXPECT_TRUE(refused.status == 403 || refused.status == 400) << refused.status;
    EXPECT_EQ(json::parse(refused.body, nullptr, false).value("isError", false), true);
    EXPECT_EQ(get(base + "GetInfo/" + sign("dev-x", std::string(32, '0'))).status, 403);
    EXPECT_EQ(get(base + "GetInfo/%%%%").status, 400);
    // The signature is valid here, so the refusal is due to the method name alone.
    EXPECT_EQ(get(base + "Unknown/" + sign("dev-x")).status, 404);

    const auto log = service.requests();
    // Six requests were sent and five are logged, so one of the last two is absent. Index 3 is the
    // request signed with the other key; its fields are decoded although it was refused.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_TRUE(log[0].signatureOk);
    EXPECT_EQ(log[0].fields, std::vector<std::string>{device});
    EXPECT_FALSE(log[3].signatureOk);
    EXPECT_EQ(log[3].fields, std::vector<std::string>{"dev-x"});
    EXPECT_EQ(log[3].status, 403);
}

TEST_F(GameService, NewDeviceThenNamedPlayer) {
    json info = callJson("GetInfo", "device-1");
    EXPECT_EQ(info["IsNew"], true);
    EXPECT_EQ(info["UserName"], "");  // not "*": the game restores a saved record
    EXPECT_EQ(info["Error"], 0);
    EXPECT_TRUE(info["ClickRemain"].is_number());
    ASSERT_EQ(info["LstState"].size(), 18u);
    for (int n = 1; n <= 18; ++n) {
        const json& s = info["LstState"][n - 1];
        EXPECT_EQ(s["StateId"], n);
        EXPECT_EQ(s["UnLock"], n <= 4 ? 1 : 0);
        EXPECT_EQ(s["Point"], 0);
        EXPECT_EQ(s["Star"], 0);
    }
    // The first GetInfo alone registered the device, so the second one finds it known but still
    // without a name.
    info = callJson("GetInfo", "device-1");
    EXPECT_EQ(info["IsNew"], false);
    EXPECT_EQ(info["UserName"], "*");

    // A name holding "|" reaches the service as more fields; it is kept whole.
    EXPECT_EQ(callJson("SetName", "device-1|Ann|ie")["isError"], false);
    EXPECT_EQ(service.requests().back().fields, (std::vector<std::string>{"device-1", "Ann", "ie"}));
    info = callJson("GetInfo", "device-1");
    EXPECT_EQ(info["UserName"], "Ann|ie");
    EXPECT_EQ(info["IsNew"], false);
}

TEST_F(GameService, ResultsKeepTheBestAndRankTopThree) {
    const std::pair<std::string, std::string> players[] = {{"d1", "Ann"}, {"d2", "Bob"}, {"d3", "Cy"}, {"d4", "Di"}};
    for (const auto& [device, name] : players) callJson("SetName", device + "|" + name);
    // Result form: device, stage, value, stars. Stage 1 counts points, stage 4 is timed.
    const char* results[] = {
        "d1|1|50|2", "d2|1|90|4", "d3|1|70|3", "d4|1|20|1", "d1|1|40|5",  // 40 does not beat 50
        "d1|4|5200|3", "d2|4|9000|1", "d3|4|3100|5", "d4|4|6000|2", "d2|4|8000|2",
    };
    // A result that does not beat the stored one is accepted without an error; it just changes
    // nothing.
    for (const char* r : results) EXPECT_EQ(callJson("SentResult", r)["isError"], false) << r;
    // Each of these breaks one limit: stages end at 18, stars end at 5, and the value has to be a
    // real number.
    EXPECT_EQ(call("SentResult", "d1|19|5|1").status, 400);
    EXPECT_EQ(call("SentResult", "d1|1|5|6").status, 400);
    EXPECT_EQ(call("SentResult", "d1|1|nan|1").status, 400);

    const json top = callJson("GetTopServer", "d1|1|1");
    ASSERT_TRUE(top.is_array());
    ASSERT_EQ(top.size(), 18u);
    auto names = [&](int stage) {
        std::vector<std::string> out;
        for (const auto& e : top[stage - 1]["Lst"]) out.push_back(e["UserName"]);
        return out;
    };
    EXPECT_EQ(top[0]["StateId"], 1);
    // Points rank from high to low: 90, 70, 50. Di's 20 falls outside the three places.
    EXPECT_EQ(names(1), (std::vector<std::string>{"Bob", "Cy", "Ann"}));
    // Times rank from low to high: 3100, 5200, 6000. Bob's second try improves 9000 to 8000, which
    // is still fourth.
    EXPECT_EQ(names(4), (std::vector<std::string>{"Cy", "Ann", "Di"}));
    // The stars belong to the best result: Ann keeps the 2 from her 50 points, not the 5 from the
    // later 40. IsMe is 1 because d1 asked.
    EXPECT_EQ(top[0]["Lst"][2], (json{{"UserName", "Ann"}, {"Point", 50}, {"Star", 2}, {"IsMe", 1}}));
    EXPECT_EQ(top[0]["Lst"][0]["IsMe"], 0);
    EXPECT_TRUE(top[1]["Lst"].empty());

    // Restore form: device, then stage, stars, value for each open stage.
    callJson("SentResult", "d5|1|0|0|2|0|0|3|0|0|4|3|4100|5|2|700");
    const json info = callJson("GetInfo", "d5");
    EXPECT_EQ(info["LstState"][3]["Point"], 4100);
    EXPECT_EQ(info["LstState"][3]["Star"], 3);
    EXPECT_EQ(info["LstState"][4]["UnLock"], 1);
    EXPECT_EQ(info["LstState"][4]["Point"], 700);
    // The service opens no stage by itself: not the one after a win, not one with a result.
    EXPECT_EQ(info["LstState"][5]["UnLock"], 0);
    callJson("SentResult", "d5|9|3000|2");
    EXPECT_EQ(callJson("GetInfo", "d5")["LstState"][8], (json{{"StateId", 9}, {"UnLock", 0}, {"Point", 3000}, {"Star", 2}}));
}

TEST_F(GameService, EqualResultsRankByWhoReachedThemFirst) {
    struct Case {
        int stage;
        std::vector<std::string> sent;  // "player|value", in order, 1 star each
        std::vector<std::string> top;   // the players answered, best first
    };
    const Case cases[] = {
        // Point stage: a later improvement to an equal value goes behind; a value sent again is not
        // better and keeps its place.
        {1, {"a|50", "b|70", "c|50", "d|70", "e|30", "a|70", "b|70"}, {"b", "d", "a"}},
        // Time stage: lower first, the same rule among equals.
        {4, {"a|300", "b|200", "c|300", "d|200", "c|200", "b|200"}, {"b", "d", "c"}},
        // Fewer than three results: only those; 0 is no result.
        {6, {"a|0", "b|5"}, {"b"}},
    };
    for (const char* player : {"a", "b", "c", "d", "e", "z"}) callJson("SetName", std::string(player) + "|" + player);
    for (const Case& k : cases) {
        for (const auto& r : k.sent) {
            const std::size_t bar = r.find('|');
            callJson("SentResult", r.substr(0, bar) + "|" + std::to_string(k.stage) + r.substr(bar) + "|1");
        }
    }
    // Restore form: stage 6 opened by "z" with a 0 result stays out of the list.
    callJson("SentResult", "z|1|0|0|6|0|0");
    const json top = callJson("GetTopServer", "z|1|1");
    for (const Case& k : cases) {
        std::vector<std::string> players;
        for (const auto& e : top[k.stage - 1]["Lst"]) players.push_back(e["UserName"]);
        EXPECT_EQ(players, k.top) << "stage " << k.stage;
    }
}

TEST_F(GameService, DataSurvivesRestart) {
    testsupport::TempDir dir;
    // The service from SetUp runs without this folder, so it has to be stopped before one that
    // stores its data there can start.
    service.stop();
    startService(dir.path());
    callJson("SetName", "keep|Kim");
    callJson("SentResult", "keep|7|1234|4");
    service.stop();
    startService(dir.path());
    const json info = callJson("GetInfo", "keep");
    EXPECT_EQ(info["UserName"], "Kim");
    EXPECT_EQ(info["IsNew"], false);
    EXPECT_EQ(info["LstState"][6]["Point"], 1234);
    EXPECT_EQ(callJson("GetTopServer", "keep|1|7")[6]["Lst"][0]["IsMe"], 1);
}

// Runs SQL on a service's data file while the service is stopped; the rows of a query, fields joined by "|".
std::vector<std::string> sqlRows(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    auto collect = +[](void* out, int n, char** values, char**) {
        std::string row;
        for (int i = 0; i < n; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), collect, &rows, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return rows;
}

TEST_F(GameService, OlderDataFileKeepsItsPlayersAndOneReportPerDevice) {
    testsupport::TempDir dir;
    const std::string file = dir.file("miralune-service.sqlite");
    // The file as services before the indexes wrote it: a report row for every hub entry.
    sqlRows(file,
            "CREATE TABLE players(device TEXT PRIMARY KEY, name TEXT, created INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE results(device TEXT NOT NULL, stage INTEGER NOT NULL, point REAL NOT NULL DEFAULT 0,"
            "  star INTEGER NOT NULL DEFAULT 0, unlocked INTEGER NOT NULL DEFAULT 0, seq INTEGER NOT NULL DEFAULT 0,"
            "  PRIMARY KEY(device, stage));"
            "CREATE TABLE device_reports(id INTEGER PRIMARY KEY AUTOINCREMENT, device TEXT, game TEXT,"
            "  publisher TEXT, model TEXT, at INTEGER NOT NULL DEFAULT 0);"
            "INSERT INTO players(device, name) VALUES('old1', 'Ann'), ('old2', 'Bob'), ('old3', NULL);"
            "INSERT INTO results VALUES('old1', 1, 60, 3, 0, 7), ('old2', 1, 60, 2, 0, 4), ('old1', 5, 900, 1, 1, 9),"
            "  ('old3', 2, 0, 0, 1, 0);"
            "INSERT INTO device_reports(device, game, publisher, model) VALUES('1dlo', '7', '815', 'm1'),"
            "  ('2dlo', '7', '815', 'p1'), ('1dlo', '7', '815', 'm2'), ('1dlo', '7', '815', 'm3');");
    service.stop();
    startService(dir.path());
    json info = callJson("GetInfo", "old1");
    EXPECT_EQ(info["IsNew"], false);
    EXPECT_EQ(info["UserName"], "Ann");
    EXPECT_EQ(info["LstState"][0], (json{{"StateId", 1}, {"UnLock", 1}, {"Point", 60}, {"Star", 3}}));
    EXPECT_EQ(info["LstState"][4], (json{{"StateId", 5}, {"UnLock", 1}, {"Point", 900}, {"Star", 1}}));
    EXPECT_EQ(callJson("GetInfo", "old3")["LstState"][1]["UnLock"], 1);
    // A new equal result ranks after the older ones, whose order stays.
    callJson("SetName", "new1|Cy");
    callJson("SentResult", "new1|1|60|1");
    callJson("SentResult", "new1|5|900|5");
    const json top = callJson("GetTopServer", "old1|1|1");
    EXPECT_EQ(top[0]["Lst"], (json{{{"UserName", "Bob"}, {"Point", 60}, {"Star", 2}, {"IsMe", 0}},
                                   {{"UserName", "Ann"}, {"Point", 60}, {"Star", 3}, {"IsMe", 1}},
                                   {{"UserName", "Cy"}, {"Point", 60}, {"Star", 1}, {"IsMe", 0}}}));
    EXPECT_EQ(top[4]["Lst"][1]["UserName"], "Cy");
    EXPECT_EQ(maker("/ZethBankSv.svc/UserDevice/" + sign("2dlo|7|815|p2")).status, 200);
    EXPECT_EQ(maker("/ZethBankSv.svc/UserDevice/" + sign("3wen|7|815|n1")).status, 200);
    service.stop();
    EXPECT_EQ(sqlRows(file, "SELECT device, game, publisher, model FROM device_reports ORDER BY device"),
              (std::vector<std::string>{"1dlo|7|815|m3", "2dlo|7|815|p2", "3wen|7|815|n1"}));
    // Opened again, nothing moves.
    startService(dir.path());
    EXPECT_EQ(callJson("GetTopServer", "old1|1|1"), top);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(GameService, NewerDataFileIsRefusedUnchangedInOneLineNamingIt) {
    testsupport::TempDir dir;
    const std::string file = dir.file("miralune-service.sqlite");
    service.stop();
    startService(dir.path());
    callJson("SetName", "kept|Kim");
    service.stop();
    // Left in either journal mode by a newer service; the rollback journal is what the service's own
    // first step (into its log mode) would rewrite.
    for (const char* mode : {"DELETE", "WAL"}) {
        sqlRows(file, std::string("PRAGMA journal_mode = ") + mode + "; PRAGMA user_version = 7");
        const std::string before = fileBytes(file);
        ASSERT_FALSE(before.empty());
        pf::setLogCapture(true);
        gs::Options options;
        options.dataDir = dir.path();
        options.keys = gs::Keys{kChk, kSor, false};
        EXPECT_FALSE(service.start(options)) << mode;
        const auto lines = pf::capturedLog();
        pf::clearCapturedLog();
        pf::setLogCapture(false);
        EXPECT_TRUE(fileBytes(file) == before) << mode << ": the file changed";
        std::vector<std::string> beside;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) beside.push_back(entry.path().filename());
        EXPECT_EQ(beside, std::vector<std::string>{"miralune-service.sqlite"}) << mode;
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("newer service (data version 7"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("run the newer service on it, or this one on another data folder"), std::string::npos)
            << lines[0];
    }
    EXPECT_EQ(sqlRows(file, "SELECT name FROM players"), std::vector<std::string>{"Kim"});
}

TEST_F(GameService, LogStaysBoundedUnderSteadyWritesAndIsEmptiedAtRest) {
    testsupport::TempDir dir;
    const std::string wal = dir.file("miralune-service.sqlite-wal");
    service.stop();
    startService(dir.path());
    // Writers and readers at once, as the readers' snapshots are what keeps a log from being emptied.
    constexpr int kClients = 8;
    constexpr int kWrites = 250;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::atomic<std::uintmax_t> largest{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 1; i <= kWrites; ++i) {
                const std::string device = "steady" + std::to_string(c * kWrites + i);
                if (call("SentResult", device + "|" + std::to_string(i % 18 + 1) + "|" + std::to_string(i) + "|2").status != 200)
                    ++failed;
                if (i % 4 == 0 && call("GetTopServer", device + "|1|1").status != 200) ++failed;
                std::error_code ec;
                const std::uintmax_t size = std::filesystem::file_size(wal, ec);
                if (!ec) {
                    std::uintmax_t seen = largest.load();
                    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
                    }
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(failed.load(), 0);
    // About 4 MiB before it is emptied; far more without (some 15 KiB a write).
    EXPECT_LT(largest.load(), 12u << 20);
    EXPECT_GT(largest.load(), 0u);
    // At rest it is emptied, so a kill leaves nothing to read back at the next start.
    std::error_code ec;
    for (int i = 0; i < 100 && std::filesystem::file_size(wal, ec) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(std::filesystem::file_size(wal, ec), 0u);
    EXPECT_EQ(callJson("GetInfo", "steady1")["LstState"][1]["Point"], 1);
}

TEST_F(GameService, ClientsAtOnceAreEachAnsweredAndStored) {
    testsupport::TempDir dir;
    service.stop();
    startService(dir.path());
    constexpr int kClients = 8;
    constexpr int kRounds = 10;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::vector<std::thread> clients;
    std::vector<int> wrong(kClients, 0);
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            const std::string device = "multi" + std::to_string(c);
            for (int i = 1; i <= kRounds; ++i) {
                const Reply sent = call("SentResult", device + "|3|" + std::to_string(100 * c + i) + "|2");
                const Reply info = call("GetInfo", device);
                const json record = json::parse(info.body, nullptr, false);
                if (sent.status != 200 || info.status != 200 || record["LstState"][2]["Point"] != 100 * c + i) ++wrong[c];
                if (call("GetTopServer", device + "|1|3").status != 200) ++wrong[c];
                if (maker("/ZethBankSv.svc/UserDevice/" + sign(device + "|7|815|m")).status != 200) ++wrong[c];
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(wrong, std::vector<int>(kClients, 0));
    const json top = callJson("GetTopServer", "multi0|1|3");
    std::vector<json> points;
    for (const auto& e : top[2]["Lst"]) points.push_back(e["Point"]);
    EXPECT_EQ(points, (std::vector<json>{710, 610, 510}));
    EXPECT_EQ(service.count("UserDevice"), static_cast<std::size_t>(kClients * kRounds));
}

TEST_F(GameService, SilentAndScriptedAnswers) {
    service.setSilent(true);
    // The short limit keeps the test from waiting the usual five seconds for an answer that is
    // being held back.
    const Reply held = call("GetInfo", "quiet", 300);
    EXPECT_EQ(held.code, CURLE_OPERATION_TIMEDOUT);
    // The client may give up before the service has logged the request, so the log is read only
    // after this wait. Status 0 marks a request without an answer.
    ASSERT_TRUE(service.waitForRequests(1, std::chrono::seconds(2)));
    EXPECT_EQ(service.requests()[0].status, 0);
    service.setSilent(false);

    service.setScriptedAnswer("GetTopServer", "not json at all");
    EXPECT_EQ(call("GetTopServer", "quiet|1|1").body, "not json at all");
    // Passing no value removes the script, and the real list of 18 stages comes back.
    service.setScriptedAnswer("GetTopServer", std::nullopt);
    EXPECT_EQ(callJson("GetTopServer", "quiet|1|1").size(), 18u);
}

// A plain TCP connection to the service that sends what it is told and nothing else.
int openIdle(int port) {
    // The caller owns the returned descriptor and must close it; -1 means that the connection
    // failed.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when the service closed the connection within the time.
bool closedWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    // A time-out and a failed poll both count as not closed.
    if (::poll(&p, 1, ms) <= 0) return false;
    char b[64];
    // Zero is an orderly close and a negative result a reset, and both count as closed. If the
    // service sent data instead, it is read and the answer is false.
    return ::recv(fd, b, sizeof b, 0) <= 0;
}

TEST_F(GameService, RequestLogIsBoundedAndCountsStayWhole) {
    service.stop();
    gs::Options options;
    options.keys = gs::Keys{kChk, kSor, false};
    options.logCapacity = 8;
    ports = *service.start(options);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(call("GetInfo", "dev-" + std::to_string(i)).status, 200);
    EXPECT_EQ(call("GetTopServer", "dev-19|1|1").status, 200);
    const auto log = service.requests();
    // Of 21 requests the log keeps the last eight: GetInfo for dev-13 to dev-19, then
    // GetTopServer.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log.back().method, "GetTopServer");
    EXPECT_EQ(log.back().status, 200);
    EXPECT_EQ(log.front().fields, std::vector<std::string>{"dev-13"});
    // The count per method covers dropped entries too, and waiting below also counts all 21
    // requests, so the zero time limit is enough.
    EXPECT_EQ(service.count("GetInfo"), 20u);
    EXPECT_TRUE(service.waitForRequests(21, std::chrono::milliseconds(0)));
    // Clearing resets the counts together with the log, so waiting starts again from zero.
    service.clearRequests();
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(service.count("GetInfo"), 0u);
    EXPECT_FALSE(service.waitForRequests(1, std::chrono::milliseconds(0)));
    EXPECT_EQ(call("GetInfo", "dev-x").status, 200);
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].status, 200);
}

TEST_F(GameService, IdleConnectionsNeitherStayNorKeepARealRequestOut) {
    service.stop();
    gs::Options options;
    options.keys = gs::Keys{kChk, kSor, false};
    options.idleTimeout = std::chrono::milliseconds(300);
    ports = *service.start(options);

    // Silent, and trickling a byte at a time: both closed after the time-out.
    const int silent = openIdle(ports.game);
    const int trickle = openIdle(ports.game);
    ASSERT_GE(silent, 0);
    ASSERT_GE(trickle, 0);
    EXPECT_TRUE(closedWithin(silent, 2000));
    bool closed = false;
    // A byte every 100 ms would keep a timer alive that restarts on each read, so the limit must
    // cover the connection as a whole. Thirty rounds give about three seconds, ten times the
    // limit. MSG_NOSIGNAL stops a send to a closed connection from ending the test process.
    for (int i = 0; i < 30 && !closed; ++i) {
        ::send(trickle, "G", 1, MSG_NOSIGNAL);
        closed = closedWithin(trickle, 100);
    }
    EXPECT_TRUE(closed);
    ::close(silent);
    ::close(trickle);

    // More idle clients than the service holds at once: a real request still gets its answer at once.
    service.stop();
    // With a minute's limit no idle connection times out during the test, so that cannot be what
    // makes room for the real request.
    options.idleTimeout = std::chrono::seconds(60);
    ports = *service.start(options);
    std::vector<int> idle;
    // This opens 44 connections more than the default limit allows, and the check below wants
    // every connect to succeed.
    for (std::size_t i = 0; i < options.maxConnections + 44; ++i) {
        const int fd = openIdle(ports.game);
        if (fd >= 0) idle.push_back(fd);
    }
    EXPECT_EQ(idle.size(), options.maxConnections + 44);
    const Reply r = call("GetInfo", "dev-real", 3000);
    EXPECT_EQ(r.status, 200) << r.code;
    for (int fd : idle) ::close(fd);
}

TEST_F(GameService, MakerServiceReportsDevicesAndListsGames) {
    EXPECT_EQ(maker("/ZethBankSv.svc/UserDevice/" + sign("4321|7|815|Desktop")).status, 200);
    const Reply list = maker("/ZethBankSv.svc/GetMoreGame/" + sign("815"));
    ASSERT_EQ(list.status, 200);
    const json games = json::parse(list.body, nullptr, false);
    ASSERT_TRUE(games.is_array());
    ASSERT_FALSE(games.empty());
    for (const char* key : {"Name", "Description", "Icon", "UrlDownloadIos", "UrlDownloadAndroid"}) {
        EXPECT_TRUE(games[0][key].is_string()) << key;
    }
    // The icon address is fetched just as the list gives it, so it has to be complete and
    // reachable from here.
    const Reply icon = get(games[0]["Icon"].get<std::string>());
    EXPECT_EQ(icon.status, 200);
    // The length is given explicitly, and the eight bytes are the fixed start of a PNG file.
    EXPECT_EQ(icon.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(maker("/ZethBankSv.svc/GetMoreGame/" + sign("815", std::string(32, 'f'))).status, 403);
    // Requests to the maker port land in the same log and counts as those to the game port.
    EXPECT_EQ(service.count("UserDevice"), 1u);
    EXPECT_EQ(service.requests()[0].fields, (std::vector<std::string>{"4321", "7", "815", "Desktop"}));
}

TEST_F(GameService, AcceptsTheGamesOwnPayloads) {
    game::resetGlobal();
    // The game's global state gets the test keys after the reset, so that its own cipher code
    // signs for this service.
    game::G.chkString = kChk;
    game::G.sorString = kSor;
    const gs::Keys keys{kChk, kSor, pf::settings::hmacHexUpper()};
    // Short, past the 128 scrambled bytes, and holding the separator itself.
    for (const std::string& text : {std::string("abc"), std::string(200, 'x') + "|1|2", std::string("n@$@m|x")}) {
        const auto decoded = gs::decodePayload(game::common::cipherText(text), keys);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(decoded->text, text);
        EXPECT_TRUE(decoded->signatureOk);
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(ports.game) + "/MiraluneService.svc/GetInfo/" +
                            game::common::cipherText("peer-device");
    EXPECT_EQ(json::parse(get(url).body, nullptr, false)["UUID"], "peer-device");
    // Puts the global state back so that later tests do not run with these keys.
    game::resetGlobal();
}

}  // namespace

#ifdef MIRALUNE_SERVICE_PROGRAM
namespace {

// The service program run by a shell in another folder, its output (stdout and stderr) read line by line.
class ServiceProgram : public testsupport::ShellCommand {
public:
    ServiceProgram(const std::string& folder, const std::string& env)
        : ShellCommand("cd '" + folder + "' && exec env -u MIRALUNE_CHKSTRING -u MIRALUNE_SORSTRING " + env +
                       " timeout 20 " + MIRALUNE_SERVICE_PROGRAM + " --data '" + folder +
                       "/data' --game-port 0 --maker-port 0 2>&1") {}
    // Stops it when it still runs; the exit status.
    int finish() { return stop(); }
};

// The service ranks each stage's results the way the game's stage table reads them.
TEST(ServiceStore, RanksEveryStageAsTheStageTableDoes) {
  for (int n = 1; n <= gs::kStageCount; ++n) EXPECT_EQ(gs::isTimeStage(n), game::isTimeStage(n)) << "stage " << n;
}

TEST(ServiceProgramRun, StartedFromAnotherFolderFindsItsKeysAndAnswersSignedRequests) {
    testsupport::TempDir folder;
    // The default resource folder, as the README starts it: no MIRALUNE_ASSETS.
    ServiceProgram program(folder.path(), "-u MIRALUNE_ASSETS");
    ASSERT_GT(program.pid(), 0);
    auto started = program.line();
    ASSERT_TRUE(started);
    const std::size_t at = started->find("127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << *started;
    const int port = std::atoi(started->c_str() + at + 10);
    // sign uses this file's keys, so the program's default settings have to hold the same pair.
    const Reply r = get("http://127.0.0.1:" + std::to_string(port) + "/MiraluneService.svc/GetInfo/" + sign("from-afar"));
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(json::parse(r.body, nullptr, false)["UUID"], "from-afar");
    const int status = program.finish();
    // Exit status 0 after SIGTERM means that the service handles the signal and shuts down by
    // itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ServiceProgramRun, WithoutItsSettingsFileItRefusesToStartInOneLine) {
    testsupport::TempDir folder;
    ServiceProgram program(folder.path(), "MIRALUNE_ASSETS='" + folder.path() + "/no-such-folder'");
    std::vector<std::string> lines;
    while (auto l = program.line()) lines.push_back(*l);
    const int status = program.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    // Both output streams share the pipe, so this allows one line in total, with no second message
    // on either.
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("no valid signing keys"), std::string::npos) << lines[0];
}

struct FullDiskCase {
    const char* name;
    const char* around;  // runs the service (PROGRAM) on the data folder (DATA), which it makes small
    const char* cause;   // what the one line says
};

class ServiceOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.replace(at, what.size(), with);
    return text;
}

TEST_P(ServiceOnAFullDisk, WritesAnswer500AndOneLineNamesTheCause) {
    const FullDiskCase& k = GetParam();
    if (std::string(k.name) == "FullVolume" && std::system("unshare -rm true 2>/dev/null") != 0)
        GTEST_SKIP() << "no user namespaces here for a small volume of its own";
    testsupport::TempDir folder;
    const std::string data = folder.file("data");
    std::filesystem::create_directory(data);
    const std::string program = std::string("exec env -u MIRALUNE_CHKSTRING -u MIRALUNE_SORSTRING -u MIRALUNE_ASSETS ") +
                                MIRALUNE_SERVICE_PROGRAM + " --data '" + data + "' --game-port 0 --maker-port 0";
    testsupport::ShellCommand run("exec 2>&1; " + replaced(replaced(k.around, "DATA", "'" + data + "'"), "PROGRAM", program));
    auto started = run.line();
    ASSERT_TRUE(started);
    const std::size_t at = started->find("127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << *started;
    const int port = std::atoi(started->c_str() + at + 10);
    // The request lines are read as they come, so that the service never waits on a full pipe.
    std::vector<std::string> lines;
    std::thread reader([&] {
        while (auto l = run.line()) lines.push_back(*l);
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/MiraluneService.svc/";
    int refused = 0;
    for (int i = 0; i < 3000 && refused < 8; ++i) {
        const std::string name(3000, static_cast<char>('a' + i % 26));
        const Reply r = get(base + "SetName/" + sign("full" + std::to_string(i) + "|" + name + std::to_string(i)));
        if (r.status == 500) {
            ++refused;
        } else if (r.status != 200) {
            ADD_FAILURE() << "status " << r.status << ", curl " << r.code;
            break;
        }
    }
    EXPECT_EQ(refused, 8);
    ::kill(run.pid(), SIGTERM);
    reader.join();
    run.wait();
    std::vector<std::string> causes;
    int refusedLines = 0;
    for (const auto& l : lines) {
        if (l.find("service database") != std::string::npos) causes.push_back(l);
        if (l.find("game SetName 500 ") != std::string::npos) ++refusedLines;
    }
    EXPECT_EQ(refusedLines, 8);
    ASSERT_EQ(causes.size(), 1u) << testing::PrintToString(causes);
    EXPECT_NE(causes[0].find(data + "/miralune-service.sqlite "), std::string::npos) << causes[0];
    EXPECT_NE(causes[0].find(k.cause), std::string::npos) << causes[0];
}

INSTANTIATE_TEST_SUITE_P(
    Service, ServiceOnAFullDisk,
    ::testing::Values(
        // A volume of 1 MiB of its own, mounted in a namespace of the test's.
        FullDiskCase{"FullVolume", "exec unshare -rm sh -c \"mount -t tmpfs -o size=1m tmpfs DATA && PROGRAM\"",
                     "database or disk is full"},
        // A limit on the size of the files it writes (1 MiB in blocks of 512 bytes).
        FullDiskCase{"FileSizeLimit", "trap '' XFSZ; ulimit -f 2048; PROGRAM", "disk I/O error"}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

}  // namespace
#endif
