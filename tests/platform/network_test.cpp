#include "platform/network.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <filesystem>
#include <thread>

#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/loopback_server.hpp"
#include "testkit/scoped_env.hpp"

namespace {

using testsupport::LoopbackServer;
namespace net = pf::network;

class Network : public HeadlessTest {
 protected:
  // Steps frames in real time until pred holds or ms pass.
  bool pumpUntil(const std::function<bool()>& pred, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      pf::headless::step();
      // Step before testing, so a completion delivered in this frame is seen at once.
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Gives the result when ms is zero or less and the loop never ran.
    return pred();
  }
  void pumpFor(int ms) {
    // A condition that never holds makes the pump run for its full time.
    pumpUntil([] { return false; }, ms);
  }
  std::vector<net::Response> got;
  net::Completion collect() {
    return [this](const net::Response& r) { got.push_back(r); };
  }
};

TEST_F(Network, AnswerArrivesWithPathSentByteForByte) {
  LoopbackServer srv([](const std::string& t) { return LoopbackServer::Answer{200, "answer:" + t}; });
  // The server echoes the path, so collapsing a double slash, resolving /./ or /../, or decoding
  // %2F would change the body and fail the check.
  const std::vector<std::string> paths = {
      "/MiraluneService.svc/GetInfo/q+7/Zx9==",
      "/ZethBankSv.svc/UserDevice/ab//cd/./e/../f+=",
      "/x/%2F+%20",
  };
  for (const auto& p : paths) ASSERT_TRUE(net::request(srv.base() + p, collect()));
  EXPECT_EQ(net::pending(), 3);
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 3; }, 5000));
  pumpFor(50);
  ASSERT_EQ(got.size(), 3u);
  // The three requests are in flight together and may finish in any order, so the bodies are
  // compared as a set.
  std::set<std::string> bodies;
  for (const auto& r : got) {
    EXPECT_FALSE(r.isError) << r.errorText;
    EXPECT_EQ(r.status, 200);
    bodies.insert(r.response);
  }
  for (const auto& p : paths) EXPECT_TRUE(bodies.count("answer:" + p)) << p;
  EXPECT_EQ(net::pending(), 0);
}

TEST_F(Network, ErrorStatusIsAnAnswer) {
  LoopbackServer srv([](const std::string&) { return LoopbackServer::Answer{500, "{\"isError\":true}"}; });
  ASSERT_TRUE(net::request(srv.base() + "/a", collect()));
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }, 5000));
  // An HTTP error status is still a complete answer to a plain request: isError stays false and
  // the body is passed on.
  EXPECT_FALSE(got[0].isError);
  EXPECT_EQ(got[0].status, 500);
  EXPECT_EQ(got[0].response, "{\"isError\":true}");
}

TEST_F(Network, ServiceNotRunningGivesOneNetworkError) {
  ASSERT_TRUE(net::request("http://" + testsupport::loopbackAddress() + ":" + std::to_string(LoopbackServer::closedPort()) + "/x", collect()));
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }, 5000));
  pumpFor(100);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].isError);
  EXPECT_EQ(got[0].status, 0);
  EXPECT_TRUE(got[0].response.empty());
}

TEST_F(Network, SilentServerGivesOneErrorAfterTheTimeOut) {
  LoopbackServer srv([](const std::string&) { return LoopbackServer::Answer{200, "", 0, true}; });
  // The second limit, 300 ms, is the one that ends this request; the check on the waited time
  // allows 10 ms of slack.
  net::setLimits({1000, 300, 4u << 20});
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(net::request(srv.base() + "/never", collect()));
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }, 5000));
  auto waited = std::chrono::steady_clock::now() - t0;
  pumpFor(100);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].isError);
  EXPECT_GE(waited, std::chrono::milliseconds(290));
}

TEST_F(Network, CompletionsComeInTheOrderAnswersArrive) {
  LoopbackServer srv([](const std::string& t) {
    // The third field delays the answer by 400 ms, so the request sent second is answered first.
    return LoopbackServer::Answer{200, t, t == "/slow" ? 400 : 0};
  });
  ASSERT_TRUE(net::request(srv.base() + "/slow", collect()));
  ASSERT_TRUE(net::request(srv.base() + "/fast", collect()));
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 2; }, 5000));
  EXPECT_EQ(got[0].response, "/fast");
  EXPECT_EQ(got[1].response, "/slow");
}

TEST_F(Network, AnswerAboveTheCapIsAnError) {
  LoopbackServer srv([](const std::string&) { return LoopbackServer::Answer{200, std::string(5000, 'x')}; });
  // The third limit caps the body at 1000 bytes, and the server sends 5000.
  net::setLimits({1000, 5000, 1000});
  ASSERT_TRUE(net::request(srv.base() + "/big", collect()));
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }, 5000));
  pumpFor(50);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].isError);
  // No part of the oversized body is handed over.
  EXPECT_TRUE(got[0].response.empty());
}

TEST_F(Network, RefusedUrlsNeverComplete) {
  // A refusal shows in the return value alone: nothing becomes pending and the completion is not
  // called. The list covers other schemes, a missing host, a space, and a line break that would
  // start a new header line.
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "not a url", "http://", "",
                          "http://127.0.0.1/a b", "http://127.0.0.1/a\r\nX: y", "javascript:alert(1)"}) {
    EXPECT_FALSE(net::request(url, collect())) << url;
    EXPECT_FALSE(net::download(url, "x.png", collect())) << url;
  }
  EXPECT_EQ(net::pending(), 0);
  pf::headless::step(3);
  EXPECT_TRUE(got.empty());
}

TEST_F(Network, DownloadRenamesWhenCompleteAndKeepsOldFileOnFailure) {
  testsupport::TempDir tmp;
  // Downloads land in the folder this variable names, so the files can be read and counted here.
  testsupport::ScopedEnv env("MIRALUNE_TEMP", tmp.path());
  LoopbackServer srv([](const std::string& t) {
    return t == "/icon.png" ? LoopbackServer::Answer{200, "PNGDATA"} : LoopbackServer::Answer{404, "nope"};
  });
  ASSERT_TRUE(net::download(srv.base() + "/icon.png", "1.png", collect()));
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 1; }, 5000));
  ASSERT_FALSE(got[0].isError) << got[0].errorText;
  EXPECT_EQ(got[0].path, tmp.file("1.png"));
  EXPECT_EQ(pf::files::readFile(tmp.file("1.png")), "PNGDATA");

  // The target name is the same as before, so the 404 must leave the first content in place.
  // Unlike a plain request, a download treats this status as an error.
  ASSERT_TRUE(net::download(srv.base() + "/missing.png", "1.png", collect()));
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 2; }, 5000));
  EXPECT_TRUE(got[1].isError);
  EXPECT_EQ(pf::files::readFile(tmp.file("1.png")), "PNGDATA");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(tmp.path())) ++entries;
  EXPECT_EQ(entries, 1);  // no part file left behind
}

TEST_F(Network, RuntimeGoneWithRequestsInFlightCallsNothing) {
  testsupport::TempDir tmp;
  testsupport::ScopedEnv env("MIRALUNE_TEMP", tmp.path());
  LoopbackServer srv([](const std::string&) { return LoopbackServer::Answer{200, "", 0, true}; });
  bool called = false;
  ASSERT_TRUE(net::request(srv.base() + "/a", [&](const net::Response&) { called = true; }));
  ASSERT_TRUE(net::download(srv.base() + "/b", "2.png", [&](const net::Response&) { called = true; }));
  // Gives both requests time to get under way before the runtime goes.
  pumpFor(50);
  // Destroying the runtime has to drop both completions, which refer to a local of this test, and
  // leave no unfinished download in the folder.
  rt.reset();
  EXPECT_FALSE(called);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST_F(Network, InterceptorScriptsAnswersWithoutAConnection) {
  // Scripted holds the error flag, the body, the status and the number of frames until delivery.
  // The error is due after one frame and the info after three, so the request made second
  // completes first.
  net::setInterceptor([](const std::string& url) -> std::optional<net::Scripted> {
    if (url.find("GetInfo") != std::string::npos) return net::Scripted{false, "{\"IsNew\":1}", 200, 3};
    if (url.find("GetTopServer") != std::string::npos) return net::Scripted{true, "", 0, 1};
    return std::nullopt;
  });
  ASSERT_TRUE(net::request("http://127.0.0.1:2400/S.svc/GetInfo/abc", collect()));
  ASSERT_TRUE(net::request("http://127.0.0.1:2400/S.svc/GetTopServer/abc", collect()));
  pf::headless::step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].isError);
  pf::headless::step(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].response, "{\"IsNew\":1}");
  EXPECT_EQ(net::requestLog().size(), 2u);
}

// The loopback servers keep to the address the caller chose, any of 127.0.0.0/8 and nothing else, and
// the game reaches them there directly even when the environment names a proxy.
TEST_F(Network, LoopbackServersKeepToTheChosenLoopbackAddress) {
  for (const char* refused : {"10.1.2.3", "0.0.0.0", "::1", "localhost", "127.0.0.1x"}) {
    testsupport::ScopedEnv address("MIRALUNE_LOOPBACK_ADDRESS", refused);
    EXPECT_THROW(testsupport::loopbackAddress(), std::invalid_argument) << refused;
  }
  testsupport::ScopedEnv address("MIRALUNE_LOOPBACK_ADDRESS", "127.0.0.9");
  testsupport::ScopedEnv proxy("http_proxy", "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()));
  LoopbackServer srv([](const std::string& t) { return LoopbackServer::Answer{200, "at " + t}; });
  EXPECT_EQ(srv.base(), "http://127.0.0.9:" + std::to_string(srv.port()));
  ASSERT_TRUE(net::request(srv.base() + "/here", collect()));
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }, 5000));
  EXPECT_FALSE(got[0].isError) << got[0].errorText;
  EXPECT_EQ(got[0].response, "at /here");
}

}  // namespace
