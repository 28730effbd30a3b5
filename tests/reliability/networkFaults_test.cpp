// Network faults against a loopback server: refused, never answering, a byte a second, garbage, a
// 100 MB body with and without a length, a close mid-body, a 500 with a JSON body. Every request ends
// in exactly one completion within its time-out, no answer kept is larger than the cap, and start-up
// reaches its next screen whatever the service does.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/network.hpp"
#include "support/fault_server.hpp"
#include "testkit/loopback_server.hpp"
#include "support/startup.hpp"

namespace {

using testsupport::Fault;
using testsupport::FaultServer;
namespace net = pf::network;
namespace hl = pf::headless;

constexpr double kTotalMs = 1500;

struct Mode {
  const char* what;
  std::optional<Fault> fault;  // nothing: refused
};
const Mode kModes[] = {
    {"refused", std::nullopt},
    {"never answering", Fault::Never},
    {"a byte a second", Fault::ByteASecond},
    {"garbage", Fault::Garbage},
    {"100 MB with a length", Fault::HugeWithLength},
    {"100 MB without a length", Fault::HugeWithoutLength},
    {"closed mid-body", Fault::CloseMidBody},
    {"500 with a JSON body", Fault::Error500},
};

void shortLimits() {
  net::Limits l;
  l.connectTimeoutMs = 1000;
  l.totalTimeoutMs = kTotalMs;
  net::setLimits(l);
}

// Steps frames in real time until pred holds or ms pass.
bool pump(const std::function<bool()>& pred, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    hl::step();
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

class NetworkFaults : public HeadlessTest {};

TEST_F(NetworkFaults, EveryRequestEndsInExactlyOneCompletionWithinItsTimeOut) {
  shortLimits();
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.what);
    std::unique_ptr<FaultServer> server;
    if (m.fault) server = std::make_unique<FaultServer>(*m.fault);
    const std::string base = server ? server->base() : "http://" + testsupport::loopbackAddress() + ":" + std::to_string(testsupport::LoopbackServer::closedPort());
    std::vector<net::Response> got;
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(net::request(base + "/MiraluneService.svc/GetInfo/x" + std::to_string(i),
                               [&](const net::Response& r) { got.push_back(r); }));
    const auto started = std::chrono::steady_clock::now();
    // The time-out and a margin for a loaded machine.
    EXPECT_TRUE(pump([&] { return got.size() >= 3; }, static_cast<int>(kTotalMs) + 3000));
    const auto took = std::chrono::steady_clock::now() - started;
    pump([] { return false; }, 200);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(net::pending(), 0);
    EXPECT_LT(took, std::chrono::milliseconds(static_cast<int>(kTotalMs) + 3000));
    for (const auto& r : got) {
      EXPECT_LE(r.response.size(), net::limits().maxBytes);
      if (m.fault == Fault::Error500) {
        EXPECT_FALSE(r.isError);
        EXPECT_EQ(r.status, 500);
        EXPECT_NE(r.response.find("isError"), std::string::npos);
      } else if (m.fault != Fault::CloseMidBody && m.fault != Fault::Garbage) {
        EXPECT_TRUE(r.isError) << r.status << " " << r.response.size();
      }
    }
  }
}

class StartupUnderFaults : public startup::StartupTest {};

TEST_F(StartupUnderFaults, StartUpReachesItsNextScreenWhateverTheServiceDoes) {
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.what);
    fresh();
    shortLimits();
    useRealNetwork = true;
    std::unique_ptr<FaultServer> server;
    if (m.fault) server = std::make_unique<FaultServer>(*m.fault);
    const int port = server ? server->port() : testsupport::LoopbackServer::closedPort();
    pf::settings::setOverride("ip", testsupport::loopbackAddress());
    pf::settings::setOverride("zethBank", "http://" + testsupport::loopbackAddress() + ":" + std::to_string(port) + "/");
    game::setPortOverride(std::to_string(port));
    start();
    EXPECT_TRUE(pump([&] { return signUps > 0 || (pf::scene::getCurrentSceneName() == "Home.Home" && !pf::scene::isChanging()); },
                     15000));
    // The first start on a device the service did not answer for asks for a name.
    EXPECT_EQ(signUps, 1);
  }
}

}  // namespace
