// The programs' command lines, the service's request log and the start script, run as built.
#include "tools/gameservice/LocalService.hpp"

#include "testkit/scoped_env.hpp"
#include "support/shell_command.hpp"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct Finished {
    int status = -1;  // exit status, or -1 when it did not exit by itself
    std::string out, err;
};

// Runs a shell command with its standard output and error in files of the folder; bounded in time.
Finished runCommand(const testsupport::TempDir& folder, const std::string& command) {
    const std::string full = "timeout 60 " + command + " >'" + folder.file("out") + "' 2>'" + folder.file("err") + "'";
    const int status = std::system(full.c_str());
    Finished run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(folder.file("out"));
    run.err = readFile(folder.file("err"));
    return run;
}

// A port held open on 127.0.0.1 by this process, as another program would hold it.
class TakenPort {
public:
    TakenPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
            port_ = ntohs(addr.sin_port);
        }
    }
    ~TakenPort() { ::close(fd_); }
    TakenPort(const TakenPort&) = delete;
    TakenPort& operator=(const TakenPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

#if defined(MIRALUNE_SERVICE_PROGRAM) && defined(MIRALUNE_GAME_PROGRAM)

struct FlagCase {
    const char* name;
    const char* program;
    const char* args;
    int status;
    const char* stdoutHas;  // nullptr: standard output stays empty
    const char* stderrHas;  // nullptr: standard error stays empty
};

class ProgramFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(ProgramFlags, AnswerOnTheRightStreamWithTheRightStatus) {
    const FlagCase& c = GetParam();
    testsupport::TempDir folder;
    // SDL's dummy drivers: a game that wrongly started would find no display and fail the case, never
    // open a window.
    const Finished run = runCommand(folder, std::string("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy MIRALUNE_DOCUMENTS='") +
                                           folder.path() + "' " + c.program + " " + c.args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    if (c.stdoutHas) EXPECT_THAT(run.out, HasSubstr(c.stdoutHas));
    else EXPECT_EQ(run.out, "");
    if (c.stderrHas) EXPECT_THAT(run.err, HasSubstr(c.stderrHas));
    else EXPECT_EQ(run.err, "");
}

constexpr const char* kService = MIRALUNE_SERVICE_PROGRAM;
constexpr const char* kGame = MIRALUNE_GAME_PROGRAM;

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ProgramFlags,
    ::testing::Values(
        FlagCase{"ServiceHelp", kService, "--help", 0, "usage: miralune-service [--data DIR]", nullptr},
        FlagCase{"ServiceVersion", kService, "--version", 0, "miralune-service 1.", nullptr},
        FlagCase{"ServiceUnknownFlag", kService, "--verbose", 2, nullptr, "unknown argument \"--verbose\"\nusage:"},
        FlagCase{"ServiceFlagWithoutValue", kService, "--data", 2, nullptr, "--data needs a value"},
        FlagCase{"ServicePortOutOfRange", kService, "--game-port 65536", 2, nullptr, "--game-port takes a number"},
        FlagCase{"ServiceHelpAfterOtherFlags", kService, "--bind 127.0.0.1 --help", 0, "--ready-fd FD", nullptr},
        FlagCase{"GameHelp", kGame, "--help", 0, "usage: miralune [--game-port N]", nullptr},
        FlagCase{"GameVersion", kGame, "--version", 0, "miralune 1.", nullptr},
        FlagCase{"GameUnknownFlag", kGame, "--fullscreen", 2, nullptr, "unknown argument \"--fullscreen\""},
        FlagCase{"GamePortZero", kGame, "--game-port 0", 2, nullptr, "from 1 to 65535"},
        // A resource folder it cannot use stops the game before any window, naming the folder.
        FlagCase{"GameMissingResourceFolder", "MIRALUNE_ASSETS=/nonexistent/assets " MIRALUNE_GAME_PROGRAM, "", 1,
                 nullptr, "[miralune] resource folder /nonexistent/assets (MIRALUNE_ASSETS) does not exist: it should "
                          "hold the game's pictures, sounds and settings.json"},
        FlagCase{"GameResourceFolderWithoutSettings", "MIRALUNE_ASSETS=/ " MIRALUNE_GAME_PROGRAM, "", 1, nullptr,
                 "resource folder / (MIRALUNE_ASSETS) holds no settings.json"},
        FlagCase{"GameHelpWithAMissingResourceFolder", "MIRALUNE_ASSETS=/nonexistent/assets " MIRALUNE_GAME_PROGRAM,
                 "--help", 0, "usage: miralune", nullptr}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

#if defined(MIRALUNE_START_SCRIPT) && defined(MIRALUNE_RUN_SCRIPT)

// The run command answers its own usage and refuses the flags it sets itself before it builds or starts
// anything: its output is then only that.
constexpr const char* kRun = "bash " MIRALUNE_RUN_SCRIPT;
constexpr const char* kStart = "bash " MIRALUNE_START_SCRIPT;

INSTANTIATE_TEST_SUITE_P(
    RunCommand, ProgramFlags,
    ::testing::Values(
        FlagCase{"RunHelp", kRun, "--help", 0,
                 "usage: " MIRALUNE_RUN_SCRIPT " [GAME ARGUMENT...]\nInstalls what is missing and builds", nullptr},
        FlagCase{"RunHelpNamesItsVariables", kRun, "--from-notification -h", 0,
                 "  MIRALUNE_IP          the address the service listens on and the game talks to (default 127.0.0.1)\n"
                 "  MIRALUNE_GAME_PORT   the game service's port (default 2400; 0: any free port)\n"
                 "  MIRALUNE_MAKER_PORT  the maker's service's port (default 8899; 0: any free port)\n"
                 "  XDG_DATA_HOME ",
                 nullptr},
        FlagCase{"StartHelp", kStart, "--help", 0,
                 "usage: " MIRALUNE_START_SCRIPT " [GAME ARGUMENT...]\nStarts the local game service", nullptr},
        FlagCase{"RunGamePort", kRun, "--game-port 2500", 2, nullptr,
                 MIRALUNE_RUN_SCRIPT ": --game-port is set by the run command itself; use MIRALUNE_GAME_PORT=N "
                 MIRALUNE_RUN_SCRIPT " instead\n"},
        FlagCase{"RunGamePortAfterAGameFlag", kRun, "--from-notification --game-port=2500", 2, nullptr,
                 ": --game-port is set by the run command itself; use MIRALUNE_GAME_PORT=N"},
        FlagCase{"RunMakerPort", kRun, "--maker-port 8900", 2, nullptr, "use MIRALUNE_MAKER_PORT=N"},
        FlagCase{"StartAddress", kStart, "--bind 127.0.0.2", 2, nullptr, ": --bind is set by the run command itself; use MIRALUNE_IP=ADDRESS"},
        FlagCase{"StartData", kStart, "--data /tmp", 2, nullptr, "use XDG_DATA_HOME=DIR"}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

#endif

TEST(ServiceStart, ATakenPortStopsItWithOneLineNamingAddressPortAndReason) {
    TakenPort taken;
    ASSERT_GT(taken.port(), 0);
    testsupport::TempDir folder;
    const std::string port = std::to_string(taken.port());
    const Finished run = runCommand(folder, std::string(kService) + " --data '" + folder.path() + "' --game-port " + port +
                                           " --maker-port 0");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "[miralune-service] cannot listen on 127.0.0.1:" + port +
                           " for the game service: Address already in use\n");
}

TEST(ServiceStart, WithoutADataFolderItSaysTheDataLivesInMemoryOnly) {
    testsupport::TempDir folder;
    // Ready, it writes its line to fd 3 and closes it; the shell's read then ends and stops the service.
    const std::string fifo = folder.file("ready");
    const Finished run = runCommand(folder, "sh -c 'mkfifo " + fifo + "; " + kService +
                                           " --game-port 0 --maker-port 0 --ready-fd 3 3>" + fifo +
                                           " & pid=$!; read -r line <" + fifo + "; echo \"$line\"; kill $pid; wait $pid'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::regex_match(run.out, std::regex("listening 127\\.0\\.0\\.1 [1-9][0-9]* [1-9][0-9]*\n"))) << run.out;
    const auto err = lines(run.err);
    ASSERT_GE(err.size(), 2u) << run.err;
    EXPECT_THAT(err[0], HasSubstr("[miralune-service] game service on 127.0.0.1:"));
    EXPECT_EQ(err[1], "[miralune-service] no --data folder: players and results live in memory only and are lost "
                      "when the service stops");
}

struct DataFolderCase {
    const char* name;
    const char* prepare;  // shell commands run in the test's folder first
    const char* data;     // --data, below the test's folder
    const char* around;   // how the service (PROGRAM) is run, on the folder (FOLDER)
    const char* line;     // the one line; "@" stands for the test's folder
};

class ServiceDataFolder : public ::testing::TestWithParam<DataFolderCase> {};

TEST_P(ServiceDataFolder, AFolderItCannotUseStopsItWithOneLineNamingPathAndReason) {
    const DataFolderCase& c = GetParam();
    if (std::string(c.around).find("unshare") != std::string::npos && std::system("unshare -rm true 2>/dev/null") != 0)
        GTEST_SKIP() << "no user namespaces here for a read-only volume of its own";
    testsupport::TempDir folder;
    // Unquoted: the command goes inside quotes of its own, and the test's folder holds no space.
    const std::string program = std::string(kService) + " --data " + folder.file(c.data) + " --game-port 0 --maker-port 0";
    std::string around = c.around;
    around.replace(around.find("PROGRAM"), 7, program);
    if (const std::size_t at = around.find("FOLDER"); at != std::string::npos) around.replace(at, 6, folder.file("ro"));
    const Finished run = runCommand(folder, "sh -c \"cd '" + folder.path() + "' && " + c.prepare + " && " + around + "\"");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    std::string line = c.line;
    line.replace(line.find('@'), 1, folder.path() + "/");
    EXPECT_EQ(run.err, "[miralune-service] " + line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    ServiceStart, ServiceDataFolder,
    ::testing::Values(
        DataFolderCase{"OnAFile", "touch plain", "plain", "PROGRAM",
                       "service data folder @plain cannot be used: Not a directory"},
        DataFolderCase{"BelowAFile", "touch plain", "plain/data", "PROGRAM",
                       "service data folder @plain/data cannot be used: Not a directory"},
        // A read-only volume of its own, mounted in a namespace of the test's, so that it holds for
        // every user, the superuser too.
        DataFolderCase{"ReadOnlyFolder", "mkdir ro", "ro", "unshare -rm sh -c 'mount -t tmpfs -o ro tmpfs FOLDER && PROGRAM'",
                       "service data folder @ro cannot be used: Read-only file system"},
        DataFolderCase{"BelowAReadOnlyFolder", "mkdir ro", "ro/data",
                       "unshare -rm sh -c 'mount -t tmpfs -o ro tmpfs FOLDER && PROGRAM'",
                       "service data folder @ro/data cannot be used: Read-only file system"},
        DataFolderCase{"NotADatabase", "mkdir data && echo text > data/miralune-service.sqlite", "data", "PROGRAM",
                       "service database @data/miralune-service.sqlite cannot be opened: file is not a database"}),
    [](const ::testing::TestParamInfo<DataFolderCase>& info) { return std::string(info.param.name); });

#endif

// ---- the request log ----

long fetchStatus(const std::string& url) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return status;
}

// A local service whose request log lines are kept; `logged` is read once the service has stopped.
class ServiceRequestLog : public testing::Test {
protected:
    void SetUp() override {
        gs::Options options;
        options.keys = gs::Keys{std::string(32, 'a'), std::string(128, 'b'), false};
        options.requestLog = [this](const std::string& line) {
            std::lock_guard lock(mutex);
            logged.push_back(line);
        };
        ports = service.start(options);
        ASSERT_TRUE(ports);
    }
    std::mutex mutex;
    std::vector<std::string> logged;
    gs::LocalService service;
    std::optional<gs::Ports> ports;
};

TEST_F(ServiceRequestLog, OneLinePerRequestWithMethodStatusAndTimeButNeitherPayloadNorPath) {
    const std::string game = "http://127.0.0.1:" + std::to_string(ports->game);
    const std::string maker = "http://127.0.0.1:" + std::to_string(ports->maker);
    const std::string secret = "U2VjcmV0UGF5bG9hZA==";
    const std::string longName(3000, 'M');
    struct Case {
        std::string url;
        long status;
        std::string line;  // before the time
    };
    const std::vector<Case> cases = {
        {game + "/MiraluneService.svc/GetInfo/" + secret, 400, "game GetInfo 400 "},
        {game + "/MiraluneService.svc/" + longName + "/" + secret, 404, "game - 404 "},
        {game + "/elsewhere/" + secret, 404, "game - 404 "},
        {maker + "/ZethBankSv.svc/GetMoreGame/" + secret, 400, "maker GetMoreGame 400 "},
        {maker + "/icons/1.png", 200, "maker icon 200 "},
    };
    for (const Case& c : cases) EXPECT_EQ(fetchStatus(c.url), c.status) << c.url;
    service.stop();
    std::lock_guard lock(mutex);
    ASSERT_EQ(logged.size(), cases.size()) << testing::PrintToString(logged);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(std::regex_match(logged[i], std::regex(cases[i].line + "[0-9]+\\.[0-9] ms"))) << logged[i];
        EXPECT_THAT(logged[i], Not(HasSubstr(secret)));
    }
}

// A loopback connection that sends its bytes after a pause; the whole answer, up to the service's close.
std::string exchange(int port, const std::string& bytes, std::chrono::milliseconds pause) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        std::this_thread::sleep_for(pause);
        if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
            char buffer[4096];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return answer;
}

TEST_F(ServiceRequestLog, TimedFromTheRequestsFirstByteAndTooLargeOnesLoggedToo) {
    // Connected well before it asks: the time is the answer's, not the connection's.
    constexpr auto kPause = std::chrono::milliseconds(500);
    EXPECT_EQ(exchange(ports->maker, "GET /icons/1.png HTTP/1.1\r\nHost: x\r\n\r\n", kPause).substr(0, 12), "HTTP/1.1 200");
    // One byte past the headers' bound, all of it read before the answer.
    std::string large = "GET /MiraluneService.svc/GetInfo/abc HTTP/1.1\r\nX-Long: ";
    large.resize(16 * 1024 + 1, 'x');
    EXPECT_EQ(exchange(ports->game, large, std::chrono::milliseconds(0)).substr(0, 12), "HTTP/1.1 431");
    service.stop();
    std::lock_guard lock(mutex);
    ASSERT_EQ(logged.size(), 2u) << testing::PrintToString(logged);
    std::smatch time;
    ASSERT_TRUE(std::regex_match(logged[0], time, std::regex("maker icon 200 ([0-9]+\\.[0-9]) ms"))) << logged[0];
    const double pauseMs = std::chrono::duration<double, std::milli>(kPause).count();
    EXPECT_LT(std::stod(time[1]), pauseMs) << logged[0];
    EXPECT_TRUE(std::regex_match(logged[1], std::regex("game GetInfo 431 [0-9]+\\.[0-9] ms"))) << logged[1];
}

// ---- the start script ----

#if defined(MIRALUNE_START_SCRIPT) && defined(MIRALUNE_BUILD_DIR)

// The script run by a shell (in this process group); its output is stdout and stderr.
// prelude: shell commands run before the script replaces the shell (same pid).
testsupport::ShellCommand startScript(const std::string& env, const std::string& prelude) {
    return testsupport::ShellCommand(prelude + "; exec env BUILD_DIR='" + std::string(MIRALUNE_BUILD_DIR) +
                                     "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " bash " +
                                     MIRALUNE_START_SCRIPT + " 2>&1");
}

// The pids of the processes whose parent is pid, by their command's name.
std::vector<int> childrenNamed(int pid, const std::set<std::string>& names) {
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string comm = readFile(entry.path() / "comm");
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        if (!names.count(comm)) continue;
        for (const std::string& l : lines(readFile(entry.path() / "status"))) {
            if (l.rfind("PPid:", 0) == 0 && std::atoi(l.c_str() + 5) == pid) found.push_back(std::stoi(name));
        }
    }
    return found;
}

bool alive(int pid) {
    const std::string state = readFile("/proc/" + std::to_string(pid) + "/status");
    return !state.empty() && state.find("State:\tZ") == std::string::npos;
}

TEST(StartScriptRun, ATakenGamePortStopsItBeforeTheGameWithOneLineNamingThePort) {
    TakenPort taken;
    ASSERT_GT(taken.port(), 0);
    testsupport::TempDir home;
    const std::string port = std::to_string(taken.port());
    // The port is taken on 127.0.0.1: the service is started there, whatever the caller's MIRALUNE_IP.
    auto script = startScript("XDG_DATA_HOME='" + home.path() + "' MIRALUNE_IP=127.0.0.1 MIRALUNE_GAME_PORT=" + port +
                                  " MIRALUNE_MAKER_PORT=0",
                              "true");
    std::vector<std::string> output;
    const int status = script.wait(&output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    // The service's line only: no line of the game's, which never started.
    ASSERT_EQ(output.size(), 1u) << testing::PrintToString(output);
    EXPECT_EQ(output[0], "[miralune-service] cannot listen on 127.0.0.1:" + port +
                             " for the game service: Address already in use\n");
}

// An X server of its own on a free display number, for the game's window; empty name when none starts.
class VirtualDisplay {
public:
    testsupport::ShellCommand server{"exec Xvfb -displayfd 1 -nolisten tcp -screen 0 480x800x24 2>/dev/null"};
    std::string name() {
        if (name_.empty()) {
            if (auto number = server.line()) name_ = ":" + std::to_string(std::atoi(number->c_str()));
        }
        return name_;
    }

private:
    std::string name_;
};

struct SignalCase {
    const char* name;
    const char* prelude;  // how the script is started
};

class StartScriptSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(StartScriptSignal, SigintEndsTheGameTheServiceAndTheScript) {
    const SignalCase& c = GetParam();
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no X server (Xvfb) for the game's window";
    testsupport::TempDir home, temp;
    auto script = startScript("SDL_VIDEODRIVER=x11 DISPLAY=" + display.name() + " XDG_DATA_HOME='" + home.path() +
                                  "' TMPDIR='" + temp.path() + "' MIRALUNE_GAME_PORT=0 MIRALUNE_MAKER_PORT=0",
                              c.prelude);
    ASSERT_GT(script.pid(), 0);
    // The game's first request reaches the service: both run.
    bool served = false;
    while (auto l = script.line()) {
        if (l->find("[miralune-service] game GetInfo 200") != std::string::npos) {
            served = true;
            break;
        }
    }
    ASSERT_TRUE(served);
    const std::vector<int> children = childrenNamed(script.pid(), {"miralune", "miralune-servic"});
    ASSERT_EQ(children.size(), 2u);
    // The game's own temporary folder, made at its start, goes with it.
    const std::string gameTemp = temp.file("miralune-" + std::to_string(::getuid()));
    auto folders = [&] {
        std::size_t n = 0;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(gameTemp, ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    };
    EXPECT_EQ(folders(), 1u);
    ASSERT_EQ(::kill(script.pid(), SIGINT), 0);
    // A bound, so that a script deaf to the signal fails here rather than hanging (it is then stopped).
    for (int i = 0; i < 300 && alive(script.pid()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_FALSE(alive(script.pid())) << "the script still runs after SIGINT";
    const int status = script.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    for (int child : children) EXPECT_FALSE(alive(child)) << child;
    EXPECT_EQ(folders(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    StartScript, StartScriptSignal,
    ::testing::Values(SignalCase{"FromAnotherProgram", "true"},
                      // As a background job of a non-interactive shell starts it: SIGINT ignored on entry.
                      SignalCase{"StartedWithSigintIgnored", "trap '' INT"}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

#endif

}  // namespace
